#include "toolkit/Screen.h"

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

PointerReader &pointerReader()
{
    static PointerReader reader;
    return reader;
}

std::function<QSize()> &screenSizeReader()
{
    static std::function<QSize()> reader;
    return reader;
}

} // namespace

QPoint pointerPosition()
{
    QPoint position(0, 0);
    const PointerReader &reader = pointerReader();
    if (!(reader ? reader(&position) : readRealPointer(&position)))
        return QPoint(0, 0);
    return position;
}

QSize screenSize()
{
    const auto &reader = screenSizeReader();
    return reader ? reader() : readRealScreenSize();
}

void setPointerReader(PointerReader reader)
{
    pointerReader() = std::move(reader);
}

void setScreenSizeReader(std::function<QSize()> reader)
{
    screenSizeReader() = std::move(reader);
}

} // namespace toolkit
