#pragma once
#include <functional>

namespace toolkit {

// Ends the program at once with the given exit status: the event loop stops
// without asking any window to close, so no window can hold the end up and no
// closing handler runs. Tests replace the handler to see the end happen
// without ending themselves.
using EndHandler = std::function<void(int status)>;

void endProgram(int status);
// Returns the previous handler; an empty handler puts the real end back.
EndHandler setEndHandler(EndHandler handler);

} // namespace toolkit
