#pragma once
#include <QPoint>
#include <QSize>
#include <functional>

class QObject;

// The pointer and the screen, both in Qt's logical pixels so that they agree
// at any scale factor. Tests put their own readers in place.
namespace toolkit {

// Where the pointer is on the screen. A read that fails leaves (0, 0).
QPoint pointerPosition();
// The primary screen's size; (0, 0) when there is no screen.
QSize screenSize();

// Calls back once, from the event loop, when the pointer's place may have
// changed: it moved over one of our windows, or left or entered them. False,
// and no call, while our windows' events do not tell its place (it is
// elsewhere on the screen, or a test reads it): then only asking tells.
bool whenPointerMoves(QObject *context, std::function<void()> callback);

// A reader gets a point set to (0, 0) and returns whether it could read;
// an empty function brings back the real one.
using PointerReader = std::function<bool(QPoint *position)>;
void setPointerReader(PointerReader reader);
void setScreenSizeReader(std::function<QSize()> reader);

} // namespace toolkit
