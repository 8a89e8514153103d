// The real executable, as a user starts it: signals end it, a silent game
// says why, and it ends with a message where it can't show its windows.
#include "XServer.h"

#include <QtTest>

#include <csignal>

namespace {
QString gamePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plonkies");
}

// The game started in its own process, with what it writes to standard error.
class Game
{
public:
    explicit Game(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  const QString &program = gamePath(), const QString &directory = QString())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(directory.isEmpty() ? QFileInfo(program).path() : directory);
        // A test started in the background may inherit SIGINT ignored.
        m_process.setChildProcessModifier([] {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        });
        m_process.start(program, {});
    }
    ~Game()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool started() { return m_process.waitForStarted(); }
    QProcess &process() { return m_process; }
    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    bool audioModuleLoaded() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_process.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("plonkies_audio");
    }

private:
    QProcess m_process;
    QString m_errors;
};

// A program directory with a copy of the game and, if asked, links to the
// real data, but no audio module beside it.
bool copyGame(const QTemporaryDir &dir, bool withData)
{
    if (!QFile::copy(gamePath(), dir.filePath("plonkies")))
        return false;
    if (withData) {
        for (const char *folder : {"Data", "Beeld", "Geluid"}) {
            const QString real = QCoreApplication::applicationDirPath() + "/" + folder;
            if (!QFile::link(QFileInfo(real).canonicalFilePath(), dir.filePath(folder)))
                return false;
        }
    }
    return true;
}

// A display number no X server listens on.
QString unusedDisplay()
{
    for (int n = 640;; ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}
} // namespace

class ProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheGame_data();
    void signalEndsTheGame();
    void silentAudioSaysWhyOnce_data();
    void silentAudioSaysWhyOnce();
    void noDesktop_data();
    void noDesktop();
    void fatalMessageWithNobodyToSee_data();
    void fatalMessageWithNobodyToSee();
    void platformInAWaylandSession_data();
    void platformInAWaylandSession();
};

void ProgramTest::signalEndsTheGame_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (kill, logging out)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
}

void ProgramTest::signalEndsTheGame()
{
    QFETCH(int, signal);
    Game game;
    QVERIFY(game.started());
    // The audio module loads just before the main window and the name prompt open.
    QTRY_VERIFY_WITH_TIMEOUT(game.audioModuleLoaded(), 20000);
    QTest::qWait(300);
    QCOMPARE(game.process().state(), QProcess::Running);
    ::kill(pid_t(game.process().processId()), signal);
    QVERIFY2(game.process().waitForFinished(5000), "the game ignored the signal");
    QCOMPARE(game.process().exitStatus(), QProcess::CrashExit);
    QCOMPARE(game.process().exitCode(), signal);
}

void ProgramTest::silentAudioSaysWhyOnce_data()
{
    QTest::addColumn<bool>("withModule");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("why");
    QTest::newRow("no audio module") << false << "dummy"
                                     << "the audio module does not load: ";
    QTest::newRow("no audio device") << true << "no-such-driver"
                                     << "no audio device: ";
}

void ProgramTest::silentAudioSaysWhyOnce()
{
    QFETCH(bool, withModule);
    QFETCH(QString, driver);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QString program = gamePath();
    if (!withModule) {
        QVERIFY(copyGame(dir, true));
        program = dir.filePath("plonkies");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", driver);
    environment.remove("QT_LOGGING_RULES");
    Game game(environment, program);
    QVERIFY(game.started());
    QTRY_VERIFY_WITH_TIMEOUT(game.errors().contains("plonkies.audio: "), 20000);
    // The game plays on, silently.
    QTest::qWait(300);
    QCOMPARE(game.process().state(), QProcess::Running);
    ::kill(pid_t(game.process().processId()), SIGTERM);
    QVERIFY(game.process().waitForFinished(5000));
    const QString errors = game.errors();
    QCOMPARE(errors.count(why), 1);
    // The reason follows, in the library's own words.
    const QString line = errors.section(why, 0, 0).section('\n', -1) + why + errors.section(why, 1).section('\n', 0, 0);
    QVERIFY2(line.contains(why), qPrintable(line));
    QVERIFY2(line.section(why, 1).trimmed().size() > 3, qPrintable(line));
}

void ProgramTest::noDesktop_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY unset") << QString();
    QTest::newRow("no X server on DISPLAY") << unusedDisplay();
}

void ProgramTest::noDesktop()
{
    QFETCH(QString, display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt picks its own platform, as on a desktop.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    Game game(environment);
    QVERIFY(game.started());
    QVERIFY(game.process().waitForFinished(10000));
    const QString errors = game.errors();
    QCOMPARE(game.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process().exitCode(), 1);
    QVERIFY2(errors.contains("Plonkies heeft een grafisch bureaublad nodig"), qPrintable(errors));
    QVERIFY2(!errors.contains("platform plugin"), qPrintable(errors));
}

void ProgramTest::fatalMessageWithNobodyToSee_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("offscreen") << "offscreen";
    QTest::newRow("minimal") << "minimal";
}

void ProgramTest::fatalMessageWithNobodyToSee()
{
    QFETCH(QString, platform);
    // No pictures beside this copy: the intro can't show its logo.
    QTemporaryDir dir;
    QVERIFY(copyGame(dir, false));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    Game game(environment, dir.filePath("plonkies"));
    QVERIFY(game.started());
    QVERIFY2(game.process().waitForFinished(10000), "the message waits for someone to press OK");
    const QString errors = game.errors();
    QCOMPARE(game.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process().exitCode(), 1);
    QVERIFY2(errors.contains("Plonkies kan deze afbeelding niet laden"), qPrintable(errors));
    QVERIFY2(errors.contains(dir.filePath("Beeld/")), qPrintable(errors));
}

void ProgramTest::platformInAWaylandSession_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("said");
    // A Wayland session with XWayland: the game takes X, where the window
    // manager keeps its windows as they belong.
    QTest::newRow("none chosen: X") << QString() << "platform: xcb";
    QTest::newRow("the user's choice holds") << "wayland"
                                             << "het gekozen platform \"wayland\" start niet";
}

void ProgramTest::platformInAWaylandSession()
{
    QFETCH(QString, platform);
    QFETCH(QString, said);
    XServer x(QSize(1280, 1024));
    if (!x.isRunning())
        QSKIP(qPrintable("no X server to test on: " + x.whyNot()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("DISPLAY", QString::fromLatin1(x.displayName()));
    // No compositor listens there: only X can start the game.
    environment.insert("WAYLAND_DISPLAY", "plonkies-no-compositor");
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("QT_LOGGING_RULES", "plonkies.desktop.info=true");
    Game game(environment);
    QVERIFY(game.started());
    QTRY_VERIFY2_WITH_TIMEOUT(game.errors().contains(said), qPrintable(game.errors()), 20000);
    // Straight to X: Qt did not try Wayland first and complain of it.
    if (platform.isEmpty())
        QVERIFY2(!game.errors().contains("wayland", Qt::CaseInsensitive), qPrintable(game.errors()));
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
