// The main window under a real X server, with and without a window manager:
// what the offscreen platform can't show. The screen is smaller than the
// window's restored size on purpose.
#include "BoardFixture.h"
#include "XServer.h"
#include "board/frmPlonkies.h"
#include "screens/Programma.h"
#include "screens/frmGebruik.h"
#include "toolkit/controls/Image.h"

#include <QtTest>
#include <memory>

using namespace board;
using namespace screens;

class WindowTest : public QObject
{
    Q_OBJECT
public:
    explicit WindowTest(XServer &x)
        : m_x(x)
    {
    }

private slots:
    void initTestCase();
    void underAWindowManager();
    void followsTheAvailableArea();
    void noWindowIsLost_data();
    void noWindowIsLost();
    void helpWindowsCanBeMovedByHand();
    void withoutAWindowManager();

private:
    // The game as the child has it: the board, with this many help windows.
    void openBoard(Programma &programma, int helpWindows);
    // Where the window manager shows each window, to compare with later.
    QHash<WId, QRect> placesOf(const QList<WId> &windows);
    bool isAbove(WId upper, WId lower);
    QPoint middleOfTitleBar(WId window);
    // An empty spot of the board, clear of the help windows.
    QPoint emptySpotOf(frmPlonkies *w);
    bool dragWith(const QPoint &from, const QPoint &to, bool alt);

    XServer &m_x;
};

void WindowTest::initTestCase()
{
    if (!m_x.isRunning())
        QSKIP(qPrintable("no X server to test on: " + m_x.whyNot()));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Qt's X platform plugin did not start");
    if (!m_x.startWindowManager())
        QSKIP("openbox did not start (is it installed?)");
}

void WindowTest::underAWindowManager()
{
    BoardFixture fixture;
    frmPlonkies w;
    w.showBoard();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const WId id = w.winId();
    // The frame with its title bar covers the area the window manager leaves free.
    QTRY_COMPARE(m_x.outerGeometry(id), m_x.workArea());
    QVERIFY(m_x.innerGeometry(id).top() > m_x.workArea().top());
    // The user can neither move, resize nor maximise it.
    QTRY_VERIFY(m_x.allowedActions(id).contains("_NET_WM_ACTION_CLOSE"));
    const QStringList actions = m_x.allowedActions(id);
    QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), qPrintable(actions.join(' ')));
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MOVE"), qPrintable(actions.join(' ')));
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"), qPrintable(actions.join(' ')));
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT"), qPrintable(actions.join(' ')));
    // The close button the window manager keeps asks for the exit; the window stays.
    QSignalSpy exit(&w, &frmPlonkies::exitRequested);
    m_x.pressCloseButton(id);
    QTRY_COMPARE(exit.size(), 1);
    QVERIFY(w.isVisible());
}

void WindowTest::followsTheAvailableArea()
{
    BoardFixture fixture;
    frmPlonkies w;
    w.showBoard();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const WId id = w.winId();
    const QRect whole = m_x.workArea();
    QTRY_COMPARE(m_x.outerGeometry(id), whole);

    const unsigned long dock = m_x.addBottomDock(60);
    QTRY_COMPARE(m_x.workArea(), whole.adjusted(0, 0, 0, -60));
    QTRY_COMPARE(m_x.outerGeometry(id), whole.adjusted(0, 0, 0, -60));
    m_x.destroyWindow(dock);
    QTRY_COMPARE(m_x.outerGeometry(id), whole);
}

void WindowTest::openBoard(Programma &programma, int helpWindows)
{
    frmPlonkies *w = programma.openMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int i = 0; i < helpWindows; ++i)
        QTest::mouseClick(w->ui().imgHelp, Qt::LeftButton);
    QCOMPARE(programma.helpWindows().size(), helpWindows);
    for (toolkit::Form *help : programma.helpWindows())
        QVERIFY(QTest::qWaitForWindowExposed(help));
    // Every window framed and placed by the window manager.
    QList<WId> all{w->winId()};
    for (toolkit::Form *help : programma.helpWindows())
        all << help->winId();
    for (WId id : all) {
        QTRY_VERIFY_WITH_TIMEOUT(m_x.stacking().contains(id), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.outerGeometry(id) != m_x.innerGeometry(id), 10000);
    }
    QTRY_COMPARE(m_x.outerGeometry(w->winId()), m_x.workArea());
    QVERIFY(m_x.waitForWindowManager());
}

QHash<WId, QRect> WindowTest::placesOf(const QList<WId> &windows)
{
    QHash<WId, QRect> places;
    for (WId id : windows)
        places.insert(id, m_x.outerGeometry(id));
    return places;
}

bool WindowTest::isAbove(WId upper, WId lower)
{
    const QList<unsigned long> order = m_x.stacking();
    return order.indexOf(upper) > order.indexOf(lower) && order.indexOf(lower) >= 0;
}

QPoint WindowTest::middleOfTitleBar(WId window)
{
    const QRect outer = m_x.outerGeometry(window);
    const QRect inner = m_x.innerGeometry(window);
    return QPoint(outer.center().x(), (outer.top() + inner.top()) / 2);
}

QPoint WindowTest::emptySpotOf(frmPlonkies *w)
{
    // Right of the board's laid-out area and below the help windows.
    const QRect inner = m_x.innerGeometry(w->winId());
    return inner.bottomRight() - QPoint(30, 30);
}

bool WindowTest::dragWith(const QPoint &from, const QPoint &to, bool alt)
{
    const QPoint middle = (from + to) / 2;
    const QString modifier = alt ? QStringLiteral("alt") : QString();
    // Step by step, each once the window manager has taken the one before:
    // a press that also focuses the window is not yet a drag to it.
    return m_x.xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())})
           && (!alt || m_x.xdotool({"keydown", modifier})) && m_x.xdotool({"mousedown", "1"})
           && m_x.waitForWindowManager()
           && m_x.xdotool({"mousemove", QString::number(middle.x()), QString::number(middle.y())})
           && m_x.waitForWindowManager() && m_x.xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())})
           && m_x.waitForWindowManager() && m_x.xdotool({"mouseup", "1"}) && (!alt || m_x.xdotool({"keyup", modifier}));
}

void WindowTest::noWindowIsLost_data()
{
    QTest::addColumn<int>("helpWindows");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("on");

    QTest::newRow("minimise the board") << 0 << "minimise"
                                        << "board";
    QTest::newRow("minimise the board under a help window") << 1 << "minimise"
                                                            << "board";
    QTest::newRow("minimise a help window") << 1 << "minimise"
                                            << "help";
    QTest::newRow("drag the board by its title bar") << 1 << "title-bar drag"
                                                     << "board";
    QTest::newRow("Alt+drag the board") << 1 << "Alt+drag"
                                        << "board";
    QTest::newRow("wheel over the board's title bar") << 1 << "wheel"
                                                      << "board";
    QTest::newRow("wheel over a help window's title bar") << 1 << "wheel"
                                                          << "help";
    QTest::newRow("click on the board, one help window") << 1 << "click"
                                                         << "board";
    QTest::newRow("click on the board, two help windows") << 2 << "click"
                                                          << "board";
    QTest::newRow("about page, back by Alt+A, click on the board") << 1 << "about"
                                                                   << "board";
    QTest::newRow("minimise the about page") << 0 << "minimise"
                                             << "page";
    QTest::newRow("drag the about page by its title bar") << 0 << "title-bar drag"
                                                          << "page";
    QTest::newRow("wheel over the about page's title bar") << 0 << "wheel"
                                                           << "page";
}

// What a child can do by accident to the windows through the window
// manager: afterwards every window is where it was and shows, and the help
// windows stand above the board.
void WindowTest::noWindowIsLost()
{
    QFETCH(int, helpWindows);
    QFETCH(QString, gesture);
    QFETCH(QString, on);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/deps)");
    BoardFixture fixture;
    Programma programma;
    openBoard(programma, helpWindows);
    if (QTest::currentTestFailed())
        return;
    frmPlonkies *w = programma.hoofdvenster();
    QList<WId> helps;
    for (toolkit::Form *help : programma.helpWindows())
        helps << help->winId();
    QList<WId> shown = QList<WId>{w->winId()} + helps;

    WId target = on == "help" ? helps.last() : w->winId();
    if (on == "page") {
        QTest::mouseClick(w->ui().imgInfo, Qt::LeftButton);
        frmGebruik *page = programma.gebruik();
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(page));
        target = page->winId();
        shown = {target};
        QTRY_COMPARE(m_x.outerGeometry(target), m_x.workArea());
        QVERIFY(m_x.waitForWindowManager());
    }
    const QHash<WId, QRect> before = placesOf(shown);

    if (gesture == "minimise") {
        QVERIFY(m_x.xdotool({"windowminimize", QString::number(target)}));
    } else if (gesture == "title-bar drag") {
        QVERIFY(dragWith(middleOfTitleBar(target), middleOfTitleBar(target) + QPoint(160, 390), false));
    } else if (gesture == "Alt+drag") {
        QVERIFY(dragWith(emptySpotOf(w), emptySpotOf(w) - QPoint(300, 300), true));
    } else if (gesture == "wheel") {
        const QPoint title = middleOfTitleBar(target);
        QVERIFY(m_x.xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "click", "4"}));
    } else if (gesture == "click") {
        const QPoint spot = emptySpotOf(w);
        QVERIFY(m_x.xdotool({"mousemove", QString::number(spot.x()), QString::number(spot.y()), "click", "1"}));
    } else if (gesture == "about") {
        const QPoint info = w->ui().imgInfo->mapToGlobal(w->ui().imgInfo->rect().center());
        QVERIFY(m_x.xdotool({"mousemove", QString::number(info.x()), QString::number(info.y()), "click", "1"}));
        QTRY_VERIFY(programma.gebruik());
        frmGebruik *page = programma.gebruik();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QTRY_VERIFY(!m_x.isMapped(w->winId()));
        QTRY_VERIFY_WITH_TIMEOUT(page->isActiveWindow(), 10000);
        QVERIFY(m_x.xdotool({"key", "alt+a"}));
        QTRY_VERIFY(m_x.isMapped(w->winId()));
        QTRY_VERIFY(!programma.gebruik());
        QVERIFY(m_x.waitForWindowManager());
        const QPoint spot = emptySpotOf(w);
        QVERIFY(m_x.xdotool({"mousemove", QString::number(spot.x()), QString::number(spot.y()), "click", "1"}));
    }
    // Whatever the window manager does about the gesture, it has done it.
    QVERIFY(m_x.waitForWindowManager());

    for (WId id : shown) {
        QTRY_VERIFY2(m_x.isMapped(id), qPrintable(QString::number(id)));
        QTRY_COMPARE(m_x.outerGeometry(id), before.value(id));
        QTRY_VERIFY2(!m_x.states(id).contains("_NET_WM_STATE_SHADED"), qPrintable(m_x.states(id).join(' ')));
        QTRY_VERIFY2(!m_x.states(id).contains("_NET_WM_STATE_HIDDEN"), qPrintable(m_x.states(id).join(' ')));
    }
    for (WId help : helps)
        QTRY_VERIFY(isAbove(help, w->winId()));
}

// The help windows stay movable, as they always were: the same drag that
// can't move the board moves a help window.
void WindowTest::helpWindowsCanBeMovedByHand()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/deps)");
    BoardFixture fixture;
    Programma programma;
    openBoard(programma, 1);
    if (QTest::currentTestFailed())
        return;
    frmPlonkies *w = programma.hoofdvenster();
    const WId help = programma.helpWindows().constFirst()->winId();
    const QRect before = m_x.outerGeometry(help);
    QVERIFY(dragWith(middleOfTitleBar(help), middleOfTitleBar(help) + QPoint(160, 390), false));
    QTRY_COMPARE(m_x.outerGeometry(help), before.translated(160, 390));
    QVERIFY(isAbove(help, w->winId()));
}

void WindowTest::withoutAWindowManager()
{
    m_x.stopWindowManager();
    BoardFixture fixture;
    frmPlonkies w;
    w.showBoard();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Nobody maximises it: the window itself covers the screen from its corner.
    QTRY_COMPARE(m_x.outerGeometry(w.winId()), QRect(0, 0, 1280, 800));
    QCOMPARE(m_x.innerGeometry(w.winId()), QRect(0, 0, 1280, 800));
}

int main(int argc, char *argv[])
{
    // The server must run before Qt connects to it.
    XServer x(QSize(1280, 800));
    if (x.isRunning()) {
        qputenv("DISPLAY", x.displayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowTest test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
