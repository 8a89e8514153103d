/*
 * Answers where the pointer is and how large the primary screen is, each through a replaceable
 * reader that starts out as the real Qt query. The getters call whichever reader is current, and a
 * reader given to a setter takes the place of the Qt one.
 */
#include "toolkit/Screen.h"
#include "toolkit/Replaceable.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace toolkit {

namespace {

bool readRealPointer(QPoint *position)
{
    // Without a screen Qt has no pointer to ask about.
    if (!QGuiApplication::primaryScreen())
        return false;
    *position = QCursor::pos();
    return true;
}

QSize readRealScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

Replaceable<bool(QPoint *)> &pointerReader()
{
    static Replaceable<bool(QPoint *)> reader(readRealPointer);
    return reader;
}

Replaceable<QSize()> &screenSizeReader()
{
    static Replaceable<QSize()> reader(readRealScreenSize);
    return reader;
}

} // namespace

QPoint pointerPosition()
{
    QPoint position(0, 0);
    // A reader that returns false may already have written to position, so the origin is given
    // afresh.
    if (!pointerReader()(&position))
        return QPoint(0, 0);
    return position;
}

QSize screenSize()
{
    return screenSizeReader()();
}

void setPointerReader(PointerReader reader)
{
    pointerReader().replace(std::move(reader));
}

void setScreenSizeReader(std::function<QSize()> reader)
{
    screenSizeReader().replace(std::move(reader));
}

} // namespace toolkit
