#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/platform/Replaceable.h"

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

Replaceable<void(int)> &endHandler()
{
    static Replaceable<void(int)> handler(endNow);
    return handler;
}
} // namespace

void endProgram(int status)
{
    endHandler()(status);
}

EndHandler setEndHandler(EndHandler handler)
{
    return endHandler().replace(std::move(handler));
}

} // namespace toolkit
