#include "toolkit/platform/Errors.h"
#include "toolkit/platform/Replaceable.h"
#include "toolkit/platform/WindowManager.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {
// A message minimised for good would leave the game waiting for it.
void showMessage(QMessageBox::Icon icon, const QString &message)
{
    QMessageBox box(icon, QStringLiteral("Plonkies"), message, QMessageBox::Ok);
    windowmanager::withoutMinimiseButton(&box);
    box.exec();
}

void showAndExit(const QString &message)
{
    std::fprintf(stderr, "plonkies: %s\n", qPrintable(message));
    // A box on a platform nobody looks at would wait for ever.
    const QString platform = QGuiApplication::platformName();
    if (qApp && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        showMessage(QMessageBox::Critical, message);
    // The game keeps no data and writes no file: nothing to save or flush.
    std::fflush(nullptr);
    std::_Exit(1);
}

Replaceable<void(const QString &)> &fatalHandler()
{
    static Replaceable<void(const QString &)> handler(showAndExit);
    return handler;
}
} // namespace

void reportFatal(const QString &message)
{
    fatalHandler()(message);
}

FatalHandler setFatalHandler(FatalHandler handler)
{
    return fatalHandler().replace(std::move(handler));
}

namespace {
void showAndGoOn(const QString &message)
{
    std::fprintf(stderr, "plonkies: %s\n", qPrintable(message));
    showMessage(QMessageBox::Warning, message);
}

Replaceable<void(const QString &)> &problemHandler()
{
    static Replaceable<void(const QString &)> handler(showAndGoOn);
    return handler;
}
} // namespace

void reportProblem(const QString &message)
{
    problemHandler()(message);
}

ProblemHandler setProblemHandler(ProblemHandler handler)
{
    return problemHandler().replace(std::move(handler));
}

} // namespace toolkit
