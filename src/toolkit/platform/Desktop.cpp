#include "toolkit/platform/Desktop.h"
#include "toolkit/platform/Logging.h"

#include <QApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <wayland-client.h>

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

// Set when the program, not the user, filled in QT_QPA_PLATFORM.
bool platformChosenHere = false;

void holdOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages().append({type, context.category, text});
        return;
    }
    const QByteArray platform = platformChosenHere ? QByteArray() : qgetenv("QT_QPA_PLATFORM");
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

bool platformOnCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform"))
            return true;
    }
    return false;
}

// Qt takes its Wayland plugin whenever WAYLAND_DISPLAY is set and the plugin
// is installed. There xdg-shell neither tells a program that it was
// minimised nor lets it undo that, nor place its windows; through XWayland
// the window manager lets the game keep the board and its help windows as
// they belong. So with an X display at hand too, X comes first, and Wayland
// still serves when X does not start. The user's own choice holds.
void preferX11(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformOnCommandLine(argc, argv))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    platformChosenHere = true;
}

// What a Wayland compositor offers to type with.
struct TypingOffer
{
    QList<wl_seat *> seats;
    bool keyboard = false;
    bool textInput = false;
};

void seatCapabilities(void *data, wl_seat *, uint32_t capabilities)
{
    if (capabilities & WL_SEAT_CAPABILITY_KEYBOARD)
        static_cast<TypingOffer *>(data)->keyboard = true;
}

void seatName(void *, wl_seat *, const char *)
{
}

const wl_seat_listener SeatListener = {seatCapabilities, seatName};

void registryGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *offer = static_cast<TypingOffer *>(data);
    const QByteArray which(interface);
    if (which == wl_seat_interface.name) {
        auto *seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(seat, &SeatListener, offer);
        offer->seats.append(seat);
    } else if (which.startsWith("zwp_text_input_manager_") || which == "qt_text_input_method_manager_v1") {
        offer->textInput = true;
    }
}

void registryGlobalRemove(void *, wl_registry *, uint32_t)
{
}

const wl_registry_listener RegistryListener = {registryGlobal, registryGlobalRemove};

// Whether the compositor offers a seat to type with, by a keyboard or by a
// text input (an on-screen keyboard); empty when it can't be asked.
std::optional<bool> compositorOffersTyping()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    TypingOffer offer;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &offer);
    // The first round trip lists the globals, the second the seats' capabilities.
    const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    for (wl_seat *seat : std::as_const(offer.seats))
        wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return !offer.seats.isEmpty() && (offer.keyboard || offer.textInput);
}
} // namespace

void guardInputMethod()
{
    if (qEnvironmentVariableIsSet("QT_IM_MODULE"))
        return;
    // WAYLAND_SOCKET is a connection handed over once: asking on it would take it from Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool mayBeWayland = platform.isEmpty() ? !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                                 : platform.contains("wayland");
    if (!mayBeWayland)
        return;
    // Qt 6.4's Wayland input method asks the first seat for its text input
    // without looking whether there is a seat: on a compositor without one
    // (a headless one, a kiosk whose touch screen is not there yet) the first
    // line edit that paints crashes the program. Qt's compose module takes
    // typed keys as well; only an on-screen keyboard needs the compositor's
    // text input, and that comes with a seat.
    const std::optional<bool> typing = compositorOffersTyping();
    if (typing && !*typing) {
        qputenv("QT_IM_MODULE", "compose");
        qCInfo(lcDesktop, "input method: compose (the compositor offers no seat with a keyboard or text input)");
    }
}

std::unique_ptr<QApplication> startOnDesktop(int &argc, char **argv)
{
    preferX11(argc, argv);
    guardInputMethod();
    const QtMessageHandler previous = qInstallMessageHandler(holdOrGiveUp);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : heldMessages()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
    heldMessages().clear();
    // Programs started from the game (a link's browser) choose their own.
    if (platformChosenHere)
        qunsetenv("QT_QPA_PLATFORM");
    qCInfo(lcDesktop, "platform: %s", qPrintable(QGuiApplication::platformName()));
    return app;
}

} // namespace toolkit
