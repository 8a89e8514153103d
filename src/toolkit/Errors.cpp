/*
 * Passes fatal errors and lesser problems each to a replaceable handler. The default handlers
 * print to standard error and show a message box; the fatal one then ends the process, while the
 * other returns to its caller.
 */
#include "toolkit/Errors.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {
void showAndExit(const QString &message)
{
    std::fprintf(stderr, "plonkies: %s\n", qPrintable(message));
    // A box on a platform nobody looks at would wait for ever.
    const QString platform = QGuiApplication::platformName();
    // Without an application object a message box cannot be made, so an early error only reaches
    // standard error.
    if (qApp && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Plonkies"), message);
    // The game keeps no data and writes no file: nothing to save or flush.
    std::fflush(nullptr);
    // Ends at once with status 1, without running destructors or exit handlers.
    std::_Exit(1);
}

FatalHandler &currentFatalHandler()
{
    // Built at the first call, so it is ready however early an error is reported.
    static FatalHandler handler = showAndExit;
    return handler;
}
} // namespace

void reportFatal(const QString &message)
{
    currentFatalHandler()(message);
}

FatalHandler setFatalHandler(FatalHandler handler)
{
    FatalHandler previous = currentFatalHandler();
    // An empty handler brings back the default, so reportFatal() always has something to call.
    currentFatalHandler() = handler ? std::move(handler) : FatalHandler(showAndExit);
    return previous;
}

namespace {
void showAndGoOn(const QString &message)
{
    std::fprintf(stderr, "plonkies: %s\n", qPrintable(message));
    QMessageBox::warning(nullptr, QStringLiteral("Plonkies"), message);
}

ProblemHandler &currentProblemHandler()
{
    static ProblemHandler handler = showAndGoOn;
    return handler;
}
} // namespace

void reportProblem(const QString &message)
{
    currentProblemHandler()(message);
}

ProblemHandler setProblemHandler(ProblemHandler handler)
{
    ProblemHandler previous = currentProblemHandler();
    currentProblemHandler() = handler ? std::move(handler) : ProblemHandler(showAndGoOn);
    return previous;
}

} // namespace toolkit
