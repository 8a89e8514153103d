// The installed game: `cmake --install` into a temporary prefix, the files a
// desktop and a Debian system look for, and the installed program started as
// its launcher says, from a working directory of its own.
#include "BuildConfig.h"

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Installs the built program once into a temporary prefix and then judges the result from outside:
// files present, icons readable, launchers accepted by their validators, programs running.
// initTestCase does the install and the tests after it read that one prefix, so when it fails Qt
// Test runs none of them. The runs of the game go through dealFrom, which takes its command from
// launcherCommand, starts it in a folder below m_scratch and reads the dealt exercise from its
// log. Those runs differ only in what the folder holds.
const QString AppId = QStringLiteral(PLONKIES_APP_ID);
const QString MakerId = AppId + QStringLiteral(".maker");

// Makes the missing folders of path first, since QFile::open does not create them. If that fails,
// the open fails too and false comes back; a short write also gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the game logs once an exercise is dealt (category plonkies.data).
struct Deal
{
    QString pairsFile;
    QStringList pictures; // the four cards, then the four partners
};

} // namespace

class tst_install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void icons_data();
    void icons();
    void launcherAndMetainfoValidate_data();
    void launcherAndMetainfoValidate();
    void startsFromHome();
    void makerAnswers_data();
    void makerAnswers();
    void teachersOwnFolder();

private:
    QString installed(const QString &relative) const { return m_prefix.path() + "/" + relative; }
    QString launcherCommand() const;
    Deal dealFrom(const QString &workingDirectory);

    // Both folders are deleted with their contents when the test object is destroyed. Files the
    // tests make themselves go below m_scratch, so that the install in m_prefix stays as cmake
    // left it.
    QTemporaryDir m_prefix;
    QTemporaryDir m_scratch;
};

void tst_install::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QVERIFY(m_scratch.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                  {"--install", QStringLiteral(PLONKIES_BUILD_DIR), "--prefix", m_prefix.path()});
    QVERIFY(install.waitForFinished(30000));
    // exitCode means something only after a normal exit, so exitStatus is asked first. The failure
    // text holds both of cmake's channels, which were merged before the start.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());
}

void tst_install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    // A game's programs lie in games/ (Debian's /usr/games); ../share/plonkies
    // from there is still the data.
    QTest::newRow("game") << "games/plonkies";
    QTest::newRow("checker") << "games/plonkies-controle";
    QTest::newRow("audio module") << QStringLiteral(PLONKIES_LIBDIR "/plonkies/plonkies_audio.so");
    QTest::newRow("pairs file") << "share/plonkies/Data/plonkies.txt";
    QTest::newRow("a card") << "share/plonkies/Beeld/koe.svg";
    QTest::newRow("an effect") << "share/plonkies/Geluid/blip.wav";
    QTest::newRow("a tune") << "share/plonkies/Geluid/ballet.mid";
    QTest::newRow("picture library index") << "share/plonkies/Bibliotheek/bibliotheek.txt";
    QTest::newRow("a library picture") << "share/plonkies/Bibliotheek/olifant.svg";
    QTest::newRow("a theme's pairs file") << "share/plonkies/Themas/boerderij/Data/plonkies.txt";
    QTest::newRow("a theme's picture") << "share/plonkies/Themas/boerderij/Beeld/koe.svg";
    QTest::newRow("a theme's name") << "share/plonkies/Themas/boerderij/thema.txt";
    QTest::newRow("the game's own theme's name") << "share/plonkies/thema.txt";
    QTest::newRow("the tunes' SoundFont") << "share/plonkies/plonkies-muziek.sf2";
    QTest::newRow("launcher") << "share/applications/" + AppId + ".desktop";
    QTest::newRow("metainfo") << "share/metainfo/" + AppId + ".metainfo.xml";
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + AppId + ".svg";
    QTest::newRow("teachers' guide") << "share/doc/plonkies/eigen-paren.md";
    QTest::newRow("copyright") << "share/doc/plonkies/copyright";
    QTest::newRow("changelog") << "share/doc/plonkies/changelog.gz";
    QTest::newRow("manual page") << "share/man/man6/plonkies.6.gz";
    QTest::newRow("Dutch manual page") << "share/man/nl/man6/plonkies.6.gz";
    QTest::newRow("checker's manual page") << "share/man/man6/plonkies-controle.6.gz";
    QTest::newRow("checker's Dutch manual page") << "share/man/nl/man6/plonkies-controle.6.gz";
    QTest::newRow("Maker") << "games/plonkies-maker";
    QTest::newRow("Maker's launcher") << "share/applications/" + MakerId + ".desktop";
    QTest::newRow("Maker's metainfo") << "share/metainfo/" + MakerId + ".metainfo.xml";
    QTest::newRow("Maker's scalable icon") << "share/icons/hicolor/scalable/apps/" + MakerId + ".svg";
    QTest::newRow("Maker's manual page") << "share/man/man6/plonkies-maker.6.gz";
    QTest::newRow("Maker's Dutch manual page") << "share/man/nl/man6/plonkies-maker.6.gz";
}

// A folder of that name or an empty file fails the row. Only paths that begin with games/ must be
// executable as well.
void tst_install::installedFiles()
{
    QFETCH(QString, path);
    const QFileInfo info(installed(path));
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(info.filePath()));
    if (path.startsWith("games/"))
        QVERIFY(info.isExecutable());
}

void tst_install::icons_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("game") << AppId;
    QTest::newRow("Maker") << MakerId;
}

void tst_install::icons()
{
    QFETCH(QString, id);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id));
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        // The size must be settled before pixels are read, because the two points below are
        // reckoned from it: for size 16 they are (8, 8) and (4, 8), and at least one must not be
        // fully transparent.
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the red dot of the cards sits in the middle.
        QVERIFY2(qAlpha(icon.pixel(size / 2, size / 2)) > 0 || qAlpha(icon.pixel(size / 4, size / 2)) > 0,
                 qPrintable(path));
    }
}

void tst_install::launcherAndMetainfoValidate_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("launcher") << "desktop-file-validate"
                              << QStringList{installed("share/applications/" + AppId + ".desktop")};
    QTest::newRow("metainfo") << "appstreamcli"
                              << QStringList{"validate", "--no-net",
                                             installed("share/metainfo/" + AppId + ".metainfo.xml")};
    QTest::newRow("Maker's launcher") << "desktop-file-validate"
                                      << QStringList{installed("share/applications/" + MakerId + ".desktop")};
    QTest::newRow("Maker's metainfo") << "appstreamcli"
                                      << QStringList{"validate", "--no-net",
                                                     installed("share/metainfo/" + MakerId + ".metainfo.xml")};
}

void tst_install::launcherAndMetainfoValidate()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    // Looks along PATH. QSKIP ends just the current row, so with one tool missing the rows of the
    // other still run.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        QSKIP(qPrintable(tool + " is not installed (scripts/deps installs it)"));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(program, arguments);
    QVERIFY(check.waitForFinished(20000));
    const QByteArray output = check.readAll();
    QVERIFY2(check.exitCode() == 0, output.constData());
    // desktop-file-validate passes with warnings; ours has none.
    QVERIFY2(!output.contains("error:") && !output.contains("warning:"), output.constData());
}

// The launcher's Exec line: the full path of the installed game.
QString tst_install::launcherCommand() const
{
    QFile launcher(installed("share/applications/" + AppId + ".desktop"));
    if (!launcher.open(QIODevice::ReadOnly))
        return {};
    // MultilineOption lets ^ and $ hold at each line, so a TryExec line does not match. After the
    // path only white space may follow: Exec=/p/games/plonkies is taken, Exec=/p/games/plonkies %f
    // is not, and the result is then empty.
    const QRegularExpression exec(QStringLiteral("^Exec=(\\S+)\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = exec.match(QString::fromUtf8(launcher.readAll()));
    if (!match.hasMatch())
        return {};
    const QString command = match.captured(1);
    // The launcher must name the game below the temporary prefix. A bare program name or another
    // prefix is refused, so a copy of the game already on the machine is not started instead.
    if (command != installed("games/plonkies")) {
        qWarning("the launcher's Exec is %s", qPrintable(command));
        return {};
    }
    return command;
}

// Starts the installed game in workingDirectory (also its HOME) and waits for
// its first exercise; the intro takes three seconds before the board is dealt.
Deal tst_install::dealFrom(const QString &workingDirectory)
{
    Deal deal;
    const QString command = launcherCommand();
    if (command.isEmpty()) {
        qWarning("the launcher's Exec line names no installed program");
        return deal;
    }
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", workingDirectory);
    // The deal is read from an info message, so that category is switched on for the child. Qt's
    // default pattern writes the category and a colon before the text, and the expression below
    // relies on it.
    env.insert("QT_LOGGING_RULES", "plonkies.data.info=true");
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(workingDirectory);
    game.start(command, {});
    if (!game.waitForStarted(10000)) {
        qWarning("the installed game does not start: %s", qPrintable(game.errorString()));
        return deal;
    }

    const QRegularExpression dealt(QStringLiteral("plonkies\\.data: dealt from (.*) cards: (.*) partners: (.*)"));
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // Also stops as soon as the game is no longer running, so a crash does not cost the full 25
    // seconds.
    while (waited.elapsed() < 25000 && game.state() == QProcess::Running) {
        // This waits on standard output, QProcess's default read channel, while the log comes on
        // standard error. The 200 ms limit therefore sets how often the log is looked at; standard
        // error is taken in during the wait.
        game.waitForReadyRead(200);
        output += game.readAllStandardError();
        const QRegularExpressionMatch match = dealt.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            deal.pairsFile = match.captured(1);
            // Four paths on each side give eight entries. The comma is the only separator, so a
            // path containing one would count as two.
            deal.pictures = match.captured(2).split(',') + match.captured(3).split(',');
            break;
        }
    }
    if (deal.pairsFile.isEmpty())
        qWarning("no exercise was dealt; the game said:\n%s", output.constData());
    // The name prompt waits for the child; nothing of the game needs ending tidily.
    game.kill();
    // The process has to be gone before game leaves scope, as QProcess warns when it is destroyed
    // with its program still running.
    game.waitForFinished(5000);
    return deal;
}

// The folder is new and empty, so it cannot supply a pairs file or pictures and the installed ones
// have to be used.
void tst_install::startsFromHome()
{
    const QString home = m_scratch.path() + "/home";
    QVERIFY(QDir().mkpath(home));
    const Deal deal = dealFrom(home);
    QCOMPARE(deal.pairsFile, installed("share/plonkies/Data/plonkies.txt"));
    QCOMPARE(deal.pictures.size(), 8);
    for (const QString &picture : deal.pictures) {
        QVERIFY2(picture.startsWith(installed("share/plonkies/Beeld/")), qPrintable(picture));
        QVERIFY2(QFileInfo(picture).isFile(), qPrintable(picture));
    }
}

// A folder with a pairs file of its own and one picture of its own, used as the
// working directory: that picture comes from the folder, the others from the
// program's own pictures.
void tst_install::teachersOwnFolder()
{
    const QString folder = m_scratch.path() + "/juf";
    QImage own(64, 64, QImage::Format_RGB32);
    own.fill(Qt::darkGreen);
    // QImage::save does not create folders, so Beeld must exist first. It gets no koe.svg, which
    // leaves the installed one as the source of that picture.
    QDir().mkpath(folder + "/Beeld");
    QVERIFY(own.save(folder + "/Beeld/eigen.png"));
    QByteArray pairs;
    // With fifteen equal lines the outcome does not depend on which are dealt: each picture is
    // expected four times. The backslashes and CR LF endings are part of the test, since the log
    // must give full paths with forward slashes.
    for (int line = 1; line <= 15; ++line)
        pairs += "\\Beeld\\eigen.png|\\Beeld\\koe.svg|\\Beeld\\eigen.png|\\Beeld\\koe.svg|eigen|koe|eigen|koe\r\n";
    QVERIFY(writeFile(folder + "/Data/plonkies.txt", pairs));

    const Deal deal = dealFrom(folder);
    QCOMPARE(deal.pairsFile, folder + "/Data/plonkies.txt");
    QStringList pictures = deal.pictures;
    // Sorting takes the order of dealing out of the comparison but keeps duplicates, so five of
    // one picture and three of the other still fail.
    pictures.sort();
    const QString ownPicture = folder + "/Beeld/eigen.png";
    const QString shipped = installed("share/plonkies/Beeld/koe.svg");
    QStringList expected{ownPicture, ownPicture, ownPicture, ownPicture, shipped, shipped, shipped, shipped};
    expected.sort();
    QCOMPARE(pictures, expected);
}

void tst_install::makerAnswers_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--version") << "--version" << QStringLiteral("plonkies-maker " PLONKIES_VERSION);
    QTest::newRow("--help") << "--help"
                            << "gebruik: plonkies-maker";
}

// The installed Maker, named as its launcher names it, starts and answers.
void tst_install::makerAnswers()
{
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    QFile launcher(installed("share/applications/" + MakerId + ".desktop"));
    QVERIFY(launcher.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(launcher.readAll());
    // The newlines on both sides make this a match of the whole line: an argument after the path
    // would fail it.
    QVERIFY2(text.contains("\nExec=" + installed("games/plonkies-maker") + "\n"), qPrintable(text));
    QProcess maker;
    maker.start(installed("games/plonkies-maker"), {option});
    QVERIFY(maker.waitForFinished(20000));
    QCOMPARE(maker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(maker.exitCode(), 0);
    // Just the text before the first newline is compared, but for equality, so nothing may follow
    // the expected words on that line.
    QCOMPARE(QString::fromUtf8(maker.readAllStandardOutput()).section('\n', 0, 0), firstLine);
}

// A QCoreApplication is enough here: QImage reads the icons without a GUI, and the programs run as
// processes of their own.
QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
