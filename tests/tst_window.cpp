// The main window under a real X server, with and without a window manager:
// what the offscreen platform can't show. The screen is smaller than the
// window's restored size on purpose.
#include "BoardFixture.h"
#include "XServer.h"
#include "board/frmPlonkies.h"

#include <QtTest>
#include <memory>

class WindowTest : public QObject
{
    Q_OBJECT
public:
    explicit WindowTest(XServer &x) : m_x(x) {}

private slots:
    void initTestCase();
    void underAWindowManager();
    void followsTheAvailableArea();
    void withoutAWindowManager();

private:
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
    // The user can neither resize nor maximise it.
    QTRY_VERIFY(m_x.allowedActions(id).contains("_NET_WM_ACTION_CLOSE"));
    const QStringList actions = m_x.allowedActions(id);
    QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), qPrintable(actions.join(' ')));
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
