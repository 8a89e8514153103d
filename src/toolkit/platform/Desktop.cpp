#include "toolkit/platform/Desktop.h"

#include <QApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {
// What Qt says while it looks for a platform: its complaints about a platform
// it could not reach are only worth showing when it found another one.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

void holdOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages().append({type, context.category, text});
        return;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    QString where;
    if (!platform.isEmpty())
        where = QStringLiteral("het gekozen platform \"%1\" start niet").arg(QString::fromLocal8Bit(platform));
    else if (display.isEmpty())
        where = QStringLiteral("er is geen beeldscherm ingesteld (DISPLAY is leeg)");
    else
        where = QStringLiteral("het beeldscherm \"%1\" is niet bereikbaar").arg(QString::fromLocal8Bit(display));
    std::fprintf(stderr, "plonkies: Plonkies heeft een grafisch bureaublad nodig om te spelen, en %s.\n",
                 qPrintable(where));
    std::fflush(nullptr);
    // Inside Qt's start-up nothing can be cleaned up safely; there is nothing to save.
    std::_Exit(1);
}
} // namespace

std::unique_ptr<QApplication> startOnDesktop(int &argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(holdOrGiveUp);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : heldMessages()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
    heldMessages().clear();
    return app;
}

} // namespace toolkit
