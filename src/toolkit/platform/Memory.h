#pragma once

namespace toolkit {

// Hands the heap's free pages back to the system. Call it where much was just
// freed (a window gone, a start-up over): the allocator keeps freed memory for
// later otherwise, and a game left running for hours would look as large as
// its busiest moment.
void releaseFreedMemory();

} // namespace toolkit
