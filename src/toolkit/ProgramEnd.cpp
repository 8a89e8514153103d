#include "toolkit/ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace toolkit {

namespace {
void endNow(int status)
{
    // Hidden first, so nothing lingers on the screen while the objects are freed.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(status);
}

EndHandler &currentEndHandler()
{
    static EndHandler handler = endNow;
    return handler;
}
} // namespace

void endProgram(int status)
{
    currentEndHandler()(status);
}

EndHandler setEndHandler(EndHandler handler)
{
    EndHandler previous = currentEndHandler();
    currentEndHandler() = handler ? std::move(handler) : EndHandler(endNow);
    return previous;
}

} // namespace toolkit
