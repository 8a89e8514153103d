// The Maker's model without a window: edits and undo, the checks as a teacher
// reads them, saving in the game's format, and the theme folders.
#include "BoardFixture.h"
#include "maker/PictureImport.h"
#include "maker/Recovery.h"
#include "maker/TeacherCheck.h"
#include "maker/ThemeArchive.h"
#include "maker/ThemeDocument.h"
#include "maker/ThemeFolders.h"
#include "pairs/PairsCheck.h"
#include "pairs/PairsReader.h"
#include "pairs/Themes.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QtTest>

#include <QDirIterator>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace pairs;

using maker::CellProblem;
using maker::ThemeDocument;
namespace folders = maker::themeFolders;

namespace {
// A file that can't be opened gives "(missing)", which differs from the empty array of an empty
// file. Comparing two snapshots or two files therefore tells the two cases apart, and
// interruptedReplacement expects this very text for a theme without a pairs file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Makes the parent folders first, so a test can name a file deep in a folder that does not exist
// yet. The file is closed when the function returns, so its bytes can be read back at once.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns from the function it stands in, here this helper. A failure is recorded
    // against the running test, but the caller goes on with its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty name gives the folder of all shipped themes, with a slash at the end; saveReadBack_data
// lists its rows that way.
QString shippedTheme(const QString &name)
{
    return toolkit::Directories::programDirectory() + QStringLiteral("/Themas/") + name;
}

// The id of a process that has ended.
qint64 deadProcess()
{
    // The id must be read between the start and the end: QProcess gives 0 while no program runs.
    // Waiting for the end also reaps the child, so the id no longer belongs to a process when it
    // is returned.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    gone.waitForStarted();
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    return pid;
}

// A new theme's mark as a Maker killed since left it.
void writeDeadMark(const QString &folder)
{
    // Process id, application name and host name on three lines, the layout of a QLockFile's own
    // file. The host is this machine's, because an id says something only about processes on the
    // machine that gave it.
    write(maker::recovery::newMark(folder),
          QByteArray::number(deadProcess()) + "\nplonkies-maker\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

// What lies in the themes folder, hidden entries too.
QStringList themesFolderHolds()
{
    // Sorted by name, so a test can compare the result with a written list. Hidden is needed for
    // the names that begin with a dot, and System makes QDir list links whose target is gone.
    return QDir(pairs::Themes::userFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file under a folder with its bytes: what must stay as it is.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keyed by full path, so comparing two snapshots shows a file added, removed or changed. Empty
    // folders, hidden files and permissions are not in it; tests that care about those look for
    // them separately.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, bytesOf(path));
    }
    return files;
}

// A teacher's copy of a shipped theme, as a fixture to break.
QString copyOf(const QString &shipped, const QString &into)
{
    // The part of the path after the shipped folder, such as "/Data/plonkies.txt", is put behind
    // the new folder. Files are written anew from their bytes, so they get the permissions of a
    // new file, not those of the shipped one. The target is returned so that the call can stand
    // inside open().
    for (const QString &path : snapshot(shippedTheme(shipped)).keys())
        write(into + path.mid(shippedTheme(shipped).size()), bytesOf(path));
    return into;
}

// Each folder and file under root (itself included) whose permissions are not
// what the umask gives: "path 0700".
QStringList unlikeUmask(const QString &root, mode_t mask)
{
    // The root goes into the list by hand because the iterator gives only what lies under it. For
    // a plain file, such as the exported zip, the iterator finds nothing and the file itself is
    // still checked.
    QStringList wrong;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : std::as_const(paths)) {
        struct stat info;
        // lstat looks at a link itself instead of at what it points to. An entry that can't be
        // read is passed over.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        // A new folder starts from 0777 and a new file from 0666, less the bits in the mask. With
        // 022 that is 0755 and 0644, with 077 it is 0700 and 0600. The comparison takes in 07777,
        // so a stray setuid, setgid or sticky bit shows as well.
        const mode_t wanted = (S_ISDIR(info.st_mode) ? 0777 : 0666) & ~mask;
        if ((info.st_mode & 07777) != wanted)
            wrong << QStringLiteral("%1 %2").arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    }
    return wrong;
}

// Which call on the document a row of edits_data stands for; edits() switches on it.
enum Edit { SetField, PictureAndName, Name, ThemePicture, Typed };
} // namespace

// Lets QTest carry an Edit in a data column. The macro specialises a template in the global
// namespace, so it has to stand after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Edit)

class TestMakerModel : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and removes its folder when destroyed. The test functions
    // share the themes folder in it, so what one leaves there is seen by the next; several of them
    // compare the whole listing.
    QTemporaryDir m_data; // the user's data folder: the themes folder in it

private slots:
    // QTest runs this once before the other functions and skips them all when it fails. That
    // matters here: later tests remove the whole themes folder, so they may run only once it is
    // proven to lie in the temporary folder and not in the user's own data.
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        QCOMPARE(pairs::Themes::userFolder(), m_data.path() + QStringLiteral("/plonkies/themas"));
    }

    // Each edit, undone and redone: what the teacher sees in the fields, and
    // how many steps Ctrl+Z takes.
    void edits_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after"); // "line/field=value"
        QTest::newRow("a name") << SetField << 4 << 5 << "webje"
                                << "" << QStringList{"4/5=webje"};
        QTest::newRow("a library choice: picture and name in one step")
            << PictureAndName << 2 << 3 << "\\Beeld\\ei.svg"
            << "eitje" << QStringList{"2/3=\\Beeld\\ei.svg", "2/7=eitje"};
        // The bar separates the fields of a line in the file, so one inside a name would shift the
        // fields after it. Bar, tab and outer spaces go, and " k|a\tt " becomes "kat".
        QTest::newRow("no separator in a name") << SetField << 1 << 4 << " k|a\tt "
                                                << "" << QStringList{"1/4=kat"};
        // The typed text has ten characters, so typeName is called ten times, from " " up to the
        // whole. The space in the middle stays and the outer ones are gone once typing is
        // finished.
        QTest::newRow("a name typed key by key: one step, trimmed") << Typed << 6 << 7 << " ijs beer "
                                                                    << "" << QStringList{"6/7=ijs beer"};
        QTest::newRow("the theme's name typed") << Typed << 0 << 0 << "Zoo"
                                                << "" << QStringList{"0/0=Zoo"};
        QTest::newRow("the theme's name") << Name << 0 << 0 << "Op de boerderij"
                                          << "" << QStringList{"0/0=Op de boerderij"};
        QTest::newRow("the theme's picture") << ThemePicture << 0 << 1 << "\\Beeld\\kip.svg"
                                             << "" << QStringList{"0/1=\\Beeld\\kip.svg"};
    }
    void edits()
    {
        QFETCH(Edit, edit);
        QFETCH(int, line);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        ThemeDocument document;
        QString error;
        QVERIFY2(document.open(copyOf(QStringLiteral("boerderij"), dir.path()), false, &error), qPrintable(error));
        const auto state = [&document](const QString &place) {
            const int l = place.section('/', 0, 0).toInt();
            const int f = place.section('/', 1).toInt();
            return l > 0 ? document.field(l, f) : f == 0 ? document.name() : document.picture();
        };
        // Taken from the opened theme before the edit, at the same places as the expected result.
        // This is what one undo must give back, so no row needs to spell out the old values.
        QStringList before;
        for (const QString &expected : after)
            before << expected.section('=', 0, 0) + '=' + state(expected.section('=', 0, 0));
        QVERIFY(!document.isModified());
        switch (edit) {
        case SetField:
            document.setField(line, field, value);
            break;
        case PictureAndName:
            document.setPictureAndName(line, field, value, name);
            break;
        case Name:
            document.setName(value);
            break;
        case ThemePicture:
            document.setThemePicture(value);
            break;
        case Typed:
            // Passes the growing text, as a text field does after each key, rather than single
            // characters.
            for (int keys = 1; keys <= value.size(); ++keys)
                document.typeName(line, field, value.left(keys));
            // Closes the run of keys, so the trimmed name and the single undo step can be checked
            // below.
            document.finishTyping();
            break;
        }
        // Reads only the part before "=" of each entry and fills in the present value, so its
        // result has the same form as both the expected list and the one taken before the edit.
        const auto now = [&](const QStringList &places) {
            QStringList shown;
            for (const QString &place : places)
                shown << place.section('=', 0, 0) + '=' + state(place.section('=', 0, 0));
            return shown;
        };
        QCOMPARE(now(after), after);
        QVERIFY(document.isModified());
        // One step whatever the edit: two fields set together and ten keys typed must each leave a
        // single command, or Ctrl+Z would stop half-way.
        QCOMPARE(document.undoStack()->count(), 1);
        document.undoStack()->undo();
        QCOMPARE(now(after), before);
        // The opened state counts as the saved one, so undoing back to it makes the document
        // unmodified again without a save.
        QVERIFY(!document.isModified());
        document.undoStack()->redo();
        QCOMPARE(now(after), after);
    }

    // A shipped theme opens read-only: no edit takes, nothing is saved, and
    // the program directory stays as it was.
    void shippedIsReadOnly()
    {
        // Taken before anything is tried and compared at the very end, so a write by any of the
        // refused calls in between would show.
        const QMap<QString, QByteArray> program = snapshot(toolkit::Directories::programDirectory() + "/Themas");
        ThemeDocument document;
        QString error;
        // The second argument opens the theme read-only. The other tests pass false, for a copy
        // the teacher may change.
        QVERIFY(document.open(shippedTheme(QStringLiteral("verkeer")), true, &error));
        document.setField(1, 4, QStringLiteral("fiets"));
        document.setName(QStringLiteral("Anders"));
        // An edit on a read-only theme is dropped before it becomes an undo step, so undo has
        // nothing to offer for it.
        QCOMPARE(document.undoStack()->count(), 0);
        QVERIFY(!document.save(&error));
        QCOMPARE(error, QStringLiteral("Dit thema hoort bij het spel. Maak een kopie om het te veranderen."));
        // The folder functions refuse by the folder and not by the open document, so a shipped
        // theme can't be removed or renamed through them either.
        QVERIFY(!folders::isOwn(document.folder()));
        QVERIFY(!folders::remove(document.folder(), &error));
        QVERIFY(!folders::rename(document.folder(), QStringLiteral("Anders"), &error));
        QCOMPARE(snapshot(toolkit::Directories::programDirectory() + "/Themas"), program);
    }

    // Saved and read back, byte for byte: every shipped theme's copy, the
    // game's own set, and a teacher's Windows file with accents.
    void saveReadBack_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("pairs"); // empty: the source's own
        // The rows come from the folder at run time, so a theme added to the program is tested
        // without a change here. An empty pairs column means that the theme's own file is used.
        for (const QString &theme : QDir(shippedTheme(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QTest::newRow(qPrintable(theme)) << shippedTheme(theme) << QByteArray();
        // Fifteen lines of eight fields, with fields 2 and 3 left empty. The accents take two
        // bytes each in UTF-8 and the lines end in CRLF, so a save that normalised line ends or
        // changed the encoding would alter the bytes.
        QByteArray windows;
        for (int line = 1; line <= 15; ++line)
            windows += QStringLiteral("\\Beeld\\koe.svg|\\Beeld\\melk.svg|||één %1|crème|ë|ç\r\n").arg(line).toUtf8();
        QTest::newRow("CRLF and accents") << QString() << windows;
    }
    void saveReadBack()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, pairs);
        QTemporaryDir dir;
        if (source.isEmpty()) {
            write(dir.path() + "/Data/plonkies.txt", pairs);
            write(dir.path() + "/thema.txt", "naam|Eigen\r\nbeeld|\\Beeld\\koe.svg\r\n");
        } else {
            // copyOf takes the name of a shipped theme and not a path, hence the last part of the
            // source.
            copyOf(QFileInfo(source).fileName(), dir.path());
        }
        const QByteArray pairsBefore = bytesOf(dir.path() + "/Data/plonkies.txt");
        const QByteArray infoBefore = bytesOf(dir.path() + "/thema.txt");
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(dir.path(), false, &error));
        // Saved without any edit: whatever the document reads it must write back the same, down to
        // line ends and empty fields.
        QVERIFY2(document.save(&error), qPrintable(error));
        QCOMPARE(bytesOf(dir.path() + "/Data/plonkies.txt"), pairsBefore);
        QCOMPARE(bytesOf(dir.path() + "/thema.txt"), infoBefore);

        // An edit saved is read by the game as written.
        document.setField(3, 6, QStringLiteral("bijenkorf"));
        QVERIFY(document.save(&error));
        QVERIFY(!document.isModified());
        spel::PairsFile file;
        QVERIFY2(loadPairs(document.pairsFile(), &file, &error), qPrintable(error));
        // The file is read through the game's own loader instead of through ThemeDocument, so a
        // mistake made alike in the Maker's reading and writing would still show.
        QCOMPARE(file.lineCount(), 15);
        QCOMPARE(file.fields(3).value(6), QStringLiteral("bijenkorf"));
        // Eight fields must come back, also where the last ones are empty.
        QCOMPARE(file.fields(3).size(), 8);
        QCOMPARE(file.fields(2), document.lines().at(1));
    }

    // A save that can't be finished (a full disk, after the small thema.txt
    // or before it) leaves both files as they were: never a new name beside
    // the old pairs, never an empty pairs file.
    void aSaveCutShortLeavesTheThemeWhole_data()
    {
        // With 0 the first write fails already. With 200 thema.txt can be written and the longer
        // pairs file can't, which is the case where a save done file by file would leave a new
        // name beside the old pairs.
        QTest::addColumn<long long>("room"); // bytes a file may grow to
        QTest::newRow("nothing fits") << 0LL;
        QTest::newRow("thema.txt fits, the pairs file not") << 200LL;
    }
    void aSaveCutShortLeavesTheThemeWhole()
    {
        QFETCH(long long, room);
        const QString folder = copyOf(QStringLiteral("boerderij"), pairs::Themes::userFolder() + "/vol");
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(folder, false, &error));
        document.setName(QStringLiteral("Een nieuwe naam"));
        document.setField(3, 6, QStringLiteral("bijenkorf"));
        // Taken after the edits, since they live in memory until a save. What is on disk here is
        // still the theme as it was copied.
        const QMap<QString, QByteArray> before = snapshot(folder);
        // Guards the second row: if the shipped thema.txt grew to 200 bytes, that row would no
        // longer fail at the pairs file and would test the same as the first.
        QVERIFY(bytesOf(folder + "/thema.txt").size() < room || room == 0);
        {
            // The inner block bounds the time without room; the second save below runs after it
            // has ended.
            FullDisk full(room);
            QVERIFY(!document.save(&error));
        }
        QVERIFY2(error.contains(QStringLiteral("de schijf is vol")), qPrintable(error));
        QCOMPARE(snapshot(folder), before);
        // A failed save must not mark the document as saved: the edits are still there and the
        // same call can be tried again.
        QVERIFY(document.isModified());
        // Hidden entries count too, so a temporary copy left behind by the failed save would show.
        // The exact list holds only when the themes folder was empty before, which is why these
        // tests remove their theme at the end.
        QCOMPARE(QDir(pairs::Themes::userFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"vol"});
        // With room again the same edit is saved whole.
        QVERIFY2(document.save(&error), qPrintable(error));
        QVERIFY(bytesOf(folder + "/thema.txt").startsWith("naam|Een nieuwe naam"));
        QVERIFY(QDir(folder).removeRecursively());
    }

    // A save changes the two files and nothing else: pictures, licences and
    // the pronunciation table stay, as does the folder's mode; nothing is
    // left beside it.
    void aSaveKeepsTheRestOfTheFolder()
    {
        const QString folder = copyOf(QStringLiteral("natuur"), pairs::Themes::userFolder() + "/bos");
        write(folder + "/Data/Uitspraak.txt", "eekhoorn|eek-hoorn\n");
        // Sets 0755 outright, so the folder is readable by others whatever umask the test runs
        // under. A save that put a private new folder in the place of the old one would lose that.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(folder, false, &error));
        document.setField(1, 4, QStringLiteral("eikel"));
        // Taken before the save, with just the pairs file replaced by what the document says it
        // will write. All else must match byte for byte, thema.txt included, since the name and
        // picture were not edited.
        QMap<QString, QByteArray> expected = snapshot(folder);
        QVERIFY2(document.save(&error), qPrintable(error));
        expected[folder + "/Data/plonkies.txt"] = document.pairsBytes();
        QCOMPARE(snapshot(folder), expected);
        QCOMPARE(QFileInfo(folder).permissions() & 0777, QFileInfo(folder + "/Beeld").permissions() & 0777);
        QCOMPARE(QFileInfo(folder).permissions() & QFile::ReadOther, QFile::ReadOther);
        QCOMPARE(QDir(pairs::Themes::userFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"bos"});
        QVERIFY(QDir(folder).removeRecursively());
    }

    // A colleague's name with a right-to-left override shows, and is saved,
    // as typed: the same rule as the game's chooser.
    void aNameShowsAsTyped()
    {
        const QString folder = copyOf(QStringLiteral("verkeer"), pairs::Themes::userFolder() + "/omgekeerd");
        // The literal is cut in two after the override's bytes because a hex escape takes in as
        // many hex digits as follow. Without the cut the A of Anja would become part of the
        // escape.
        write(folder + "/thema.txt", "naam|Juf \xe2\x80\xae"
                                     "Anja\nbeeld|\\Beeld\\fiets.svg\n");
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(folder, false, &error));
        QCOMPARE(document.name(), QStringLiteral("Juf Anja"));
        // The game finds an own theme under "mijn/" and the folder's name. Comparing its name with
        // the document's keeps the Maker and the chooser to one rule.
        QCOMPARE(pairs::Themes::find(pairs::Themes::list(), "mijn/omgekeerd").name, document.name());
        document.setField(1, 4, QStringLiteral("auto"));
        // The edit is to a card and not to the name, yet the name line is checked afterwards: what
        // the document shows is also what the save writes to thema.txt.
        QVERIFY(document.save(&error));
        QVERIFY(bytesOf(folder + "/thema.txt").startsWith("naam|Juf Anja\n"));
        QVERIFY(QDir(folder).removeRecursively());
    }

    // Two windows on one theme: the one that saves second is told the theme
    // changed since it was opened, and not the one that saved.
    void aThemeSavedElsewhereIsNoticed()
    {
        const QString folder = copyOf(QStringLiteral("keuken"), pairs::Themes::userFolder() + "/keuken");
        ThemeDocument first;
        ThemeDocument second;
        QString error;
        QVERIFY(first.open(folder, false, &error));
        QVERIFY(second.open(folder, false, &error));
        // Asked before any save, so the later answer comes from the other document's save and not
        // from the opening.
        QVERIFY(!first.changedOnDisk());
        first.setField(2, 4, QStringLiteral("pannetje"));
        QVERIFY(first.save(&error));
        // Its own save renews what the document remembers of the disk. Otherwise a teacher would
        // be warned about her own work at the next save.
        QVERIFY(!first.changedOnDisk());
        QVERIFY(second.changedOnDisk());
        // Opening again takes over the state on disk, and with it the warning ends.
        QVERIFY(second.open(folder, false, &error));
        QVERIFY(!second.changedOnDisk());
        QVERIFY(QDir(folder).removeRecursively());
    }

    // A save killed half-way leaves a hidden copy; the next Maker removes it,
    // but not one a running Maker is writing.
    void anInterruptedSaveIsCleanedUp()
    {
        const QString root = pairs::Themes::userFolder();
        // Steps as in deadProcess(), but each wait is checked here. A program that never started
        // would give no usable id, and the test would prove nothing.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // The process id is part of the hidden folder's name, as in ".bewaren-4711-dieren". That
        // number is how a copy left by an ended process is told from one still being written.
        const QString dead = QStringLiteral("%1/.bewaren-%2-dieren").arg(root).arg(pid);
        // The test's own id stands for the running Maker, as this process is certainly alive
        // during the call.
        const QString running =
            QStringLiteral("%1/.bewaren-%2-dieren").arg(root).arg(QCoreApplication::applicationPid());
        write(dead + "/Data/plonkies.txt", "x");
        write(running + "/Data/plonkies.txt", "x");
        toolkit::removeInterruptedWrites(root);
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QDir(running).removeRecursively());
    }

    // Each break shows on the card it concerns, once, in a teacher's words;
    // the untouched theme shows nothing.
    void checks_data()
    {
        // The place edited and the place reported differ for names: a name in field 4 to 7 is
        // reported on its picture's card, four lower, so 8/7 shows at 8/3. A fault in the level-2
        // pair shows at field 2, and one in the whole line at -1.
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value"); // "=1/0": line 1's field 0
        QTest::addColumn<int>("atLine");
        QTest::addColumn<int>("atField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::newRow("untouched") << 0 << 0 << "" << 0 << 0 << "" << false;
        QTest::newRow("no picture") << 4 << 1 << "" << 4 << 1 << "Hier ontbreekt nog een beeldje." << false;
        QTest::newRow("a picture not there")
            << 4 << 1 << "\\Beeld\\weg.png" << 4 << 1 << "Dit beeldje is niet te vinden. Kies het opnieuw." << false;
        QTest::newRow("a picture the game can't show")
            << 5 << 0 << "\\Beeld\\kapot.png" << 5 << 0 << "Dit beeldje kan het spel niet tonen. Kies een ander."
            << false;
        QTest::newRow("no name") << 5 << 4 << "" << 5 << 0 << "Dit beeldje heeft nog geen naam." << false;
        QTest::newRow("a name too wide") << 6 << 5 << "olifantenslurfparade" << 6 << 1
                                         << "Deze naam is te lang voor het kaartje." << false;
        QTest::newRow("a picture twice in a round")
            << 4 << 0 << "=1/0" << 4 << 0
            << "Dit beeldje staat ook op regel 1. Die regels komen samen op het bord; kies een ander beeldje." << false;
        QTest::newRow("a name twice in a round")
            << 8 << 7 << "=2/7" << 8 << 3
            << "Deze naam staat ook op regel 2. Die regels komen samen op het bord; kies een andere naam." << false;
        // Field -2 is no field but an order to checks(): empty fields 2, 3, 6 and 7, the level-2
        // pictures with their names.
        QTest::newRow("a line without a level-2 pair")
            << 9 << -2 << "" << 9 << 2 << "Deze regel heeft nog geen paar voor niveau 2 (moeilijker)." << false;
        // Field -3 empties all eight fields. One message for the whole line is expected, instead
        // of one for each missing picture.
        QTest::newRow("a line not begun")
            << 11 << -3 << "" << 11 << -1 << "Deze regel is nog leeg: kies vier beeldjes." << false;
        QTest::newRow("level 2 the picture pair of its own level 1")
            << 1 << 3 << "=1/1" << 1 << 2
            << "Dit paar staat op regel 1 ook bij niveau 1. Kies voor niveau 2 (moeilijker) een ander paar, dan is "
               "moeilijker echt moeilijker."
            << true;
        QTest::newRow("level 2 named as its own level 1")
            << 4 << 7 << "=4/5" << 4 << 2
            << "Dit paar staat op regel 4 ook bij niveau 1. Kies voor niveau 2 (moeilijker) een ander paar, dan is "
               "moeilijker echt moeilijker."
            << true;
        QTest::newRow("level 2 another line's level-1 pair")
            << 11 << 3 << "=7/1" << 11 << 2
            << "Dit paar staat op regel 7 ook bij niveau 1. Kies voor niveau 2 (moeilijker) een ander paar, dan is "
               "moeilijker echt moeilijker."
            << true;
        QTest::newRow("a picture too pale")
            << 10 << 2 << "\\Beeld\\grijs.png" << 10 << 2
            << "Dit beeldje is erg bleek: op het grijze bord zien de kinderen het slecht." << true;
    }
    void checks()
    {
        QFETCH(int, line);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(int, atLine);
        QFETCH(int, atField);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        QTemporaryDir dir;
        copyOf(QStringLiteral("boerderij"), dir.path());
        // Both bad pictures lie in the folder for every row, but a row has to point a card at one
        // before it counts. The untouched row shows that a file no card uses gives no problem.
        write(dir.path() + "/Beeld/kapot.png", "no picture at all");
        QImage grey(64, 64, QImage::Format_RGB32);
        // Filled evenly with the grey of the toolkit, so nothing in the picture stands out against
        // a board of that colour.
        grey.fill(toolkit::Grey);
        QVERIFY(grey.save(dir.path() + "/Beeld/grijs.png"));
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(dir.path(), false, &error));
        if (field == -2 || field == -3) {
            // For -2 the loop starts at 2 and skips 4 and 5, the level-1 names. For -3 it starts
            // at 0 and skips nothing.
            for (int f = field == -2 ? 2 : 0; f < 8; ++f) {
                if (field == -3 || f == 2 || f == 3 || f == 6 || f == 7)
                    document.setField(line, f, QString());
            }
        } else if (line > 0) {
            const QString set = value.startsWith('=') ? document.field(value.mid(1).section('/', 0, 0).toInt(),
                                                                       value.section('/', 1).toInt())
                                                      : value;
            document.setField(line, field, set);
        }
        const QList<CellProblem> problems = maker::checkTheme(document);
        QStringList shown;
        // One string for each problem, such as "4/1 Hier ontbreekt nog een beeldje.", with "(w) "
        // before a warning's text. Comparing whole lists catches an extra or repeated message as
        // well as a wrong one.
        for (const CellProblem &p : problems)
            shown << QStringLiteral("%1/%2 %3%4").arg(p.line).arg(p.field).arg(p.warning ? "(w) " : "", p.text);
        if (text.isEmpty()) {
            QCOMPARE(shown, QStringList());
            return;
        }
        // A pale picture is pale on the column too: one word a card.
        QCOMPARE(shown,
                 QStringList{QStringLiteral("%1/%2 %3%4").arg(atLine).arg(atField).arg(warning ? "(w) " : "", text)});
    }

    // The window keeps its checker from one keystroke to the next, and does
    // not read a picture again that has not changed: one replaced or removed
    // on disk since the last check is judged anew.
    void keptCheckerSeesPicturesChange_data()
    {
        QTest::addColumn<QString>("before"); // dark, grey (too pale), broken
        QTest::addColumn<QString>("after");  // the same, or gone
        QTest::addColumn<QString>("text");   // what the card says after; empty: nothing
        const QString pale = QStringLiteral(
            "Dit beeldje is erg bleek: op het grijze bord zien de kinderen het slecht.");
        QTest::newRow("made pale") << "dark"
                                   << "grey" << pale;
        QTest::newRow("pale made dark") << "grey"
                                        << "dark"
                                        << "";
        QTest::newRow("spoilt") << "dark"
                                << "broken"
                                << "Dit beeldje kan het spel niet tonen. Kies een ander.";
        QTest::newRow("mended") << "broken"
                                << "dark"
                                << "";
        QTest::newRow("taken away") << "dark"
                                    << "gone"
                                    << "Dit beeldje is niet te vinden. Kies het opnieuw.";
    }
    void keptCheckerSeesPicturesChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, text);
        QTemporaryDir dir;
        copyOf(QStringLiteral("boerderij"), dir.path());
        const QString file = dir.path() + "/Beeld/foto.png";
        // The old file is removed first, whatever comes next, and "gone" stops there. Its failure
        // is ignored, as at the first call there is no file yet. The result is returned for a
        // QVERIFY outside, since that macro can't be used in a function that returns a value.
        const auto put = [&file](const QString &kind) {
            QFile::remove(file);
            if (kind == QLatin1String("gone"))
                return true;
            if (kind == QLatin1String("broken"))
                return toolkit::writeFileAtomically(file, "no picture at all", nullptr);
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(kind == QLatin1String("grey") ? toolkit::Grey : QColor(0x20, 0x40, 0x80));
            return image.save(file);
        };
        QVERIFY(put(before));
        ThemeDocument document;
        QString error;
        QVERIFY2(document.open(dir.path(), false, &error), qPrintable(error));
        document.setField(10, 2, QStringLiteral("\\Beeld\\foto.png"));
        // One checker serves both calls of shown(). A new one for each call would have nothing
        // remembered and the test would pass without testing anything.
        PairsCheck checker;
        const auto shown = [&] {
            QStringList texts;
            for (const CellProblem &p : maker::checkTheme(document, &checker)) {
                // Only the card with the test picture counts, so other messages about the theme do
                // not disturb the comparison.
                if (p.line == 10 && p.field == 2)
                    texts << p.text;
            }
            return texts;
        };
        // The first check must already have judged the picture: no message for a dark one, some
        // message for a pale or broken one. This fills the checker with a verdict that the change
        // below makes out of date.
        QCOMPARE(shown().isEmpty(), before == QLatin1String("dark"));
        QVERIFY(put(after));
        // Replaced a while later, as a teacher does: not in the same instant.
        QFile replaced(file);
        // The test replaces the file within moments, so its time could equal the old one. Five
        // seconds are added to make the difference certain. ReadWrite is used because the file
        // must be open to set its time, and opening it with WriteOnly would empty it.
        if (after != QLatin1String("gone")) {
            QVERIFY(replaced.open(QIODevice::ReadWrite));
            QVERIFY(replaced.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
            replaced.close();
        }
        QCOMPARE(shown(), text.isEmpty() ? QStringList() : QStringList{text});
    }

    // The Maker's checks are plonkies-controle's: the same lines give the same
    // problems whether saved and run from the file or checked in memory.
    void checksAreTheCheckers()
    {
        QTemporaryDir dir;
        copyOf(QStringLiteral("keuken"), dir.path());
        ThemeDocument document;
        QString error;
        QVERIFY(document.open(dir.path(), false, &error));
        document.setField(2, 4, QStringLiteral("olifantenslurfparade"));
        document.setField(7, 1, QString());
        PairsCheck inMemory;
        // Checked before the save, on the lines as they stand in memory; the other checker reads
        // the same lines from disk afterwards.
        inMemory.check(document.pairsFile(), document.lines());
        QVERIFY(document.save(&error));
        PairsCheck fromFile;
        QVERIFY(fromFile.run(document.pairsFile(), &error));
        // One problem for the name that is too wide and one for the missing picture. The fixed
        // number keeps the comparison below from passing on two empty lists.
        QCOMPARE(inMemory.problems().size(), 2);
        QCOMPARE(fromFile.problems().size(), inMemory.problems().size());
        for (int i = 0; i < fromFile.problems().size(); ++i)
            QCOMPARE(fromFile.problems().at(i).describe(), inMemory.problems().at(i).describe());
    }

    // A copy of a shipped theme is the teacher's, complete in her own folder;
    // renamed it keeps its folder, so the game's remembered "mijn/<folder>"
    // still finds it; deleted it is gone.
    void duplicateRenameDelete()
    {
        // Covers the whole program directory and not just the themes, as copying, renaming and
        // deleting must leave all of it alone.
        const QMap<QString, QByteArray> program = snapshot(toolkit::Directories::programDirectory());
        QString error;
        const QString folder = folders::duplicate(shippedTheme(QStringLiteral("natuur")),
                                                  QStringLiteral("Natuur (kopie)"), &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QVERIFY(folders::isOwn(folder));
        QCOMPARE(QFileInfo(folder).path(), pairs::Themes::userFolder());
        QCOMPARE(bytesOf(folder + "/Data/plonkies.txt"), bytesOf(shippedTheme("natuur") + "/Data/plonkies.txt"));
        // Every picture lies in the copy itself, none borrowed from the program.
        ThemeDocument copy;
        QVERIFY(copy.open(folder, false, &error));
        QCOMPARE(copy.name(), QStringLiteral("Natuur (kopie)"));
        // All sixty pictures, fifteen lines of four. The slash after the folder matters: without
        // it a path in a neighbour such as "natuur-2" would also begin with "natuur".
        for (int line = 1; line <= 15; ++line) {
            for (int field = 0; field < 4; ++field)
                QVERIFY(copy.picturePath(copy.field(line, field)).startsWith(folder + '/'));
        }
        QVERIFY(QFile::exists(folder + "/Beeld/LICENSE-fluent-emoji.txt"));
        // No errors and no warnings either, so a teacher who starts from this copy begins with a
        // clean list.
        QCOMPARE(maker::checkTheme(copy).size(), 0);

        // Made before the rename, as the game would have remembered it, and looked up after it.
        // The lookup works because rename changes the name in the theme and not the folder.
        const QString id = QStringLiteral("mijn/") + QFileInfo(folder).fileName();
        QVERIFY(folders::rename(folder, QStringLiteral("Het bos"), &error));
        QVERIFY(QFileInfo::exists(folder + "/Data/plonkies.txt"));
        const pairs::Theme listed = pairs::Themes::find(pairs::Themes::list(), id);
        QCOMPARE(listed.id, id);
        QCOMPARE(listed.name, QStringLiteral("Het bos"));

        QVERIFY(folders::remove(folder, &error));
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(snapshot(toolkit::Directories::programDirectory()), program);
    }

    // Her voice belongs to the theme: each recording one undo step, written
    // at the save as Stem/<name>.wav, wiped at the next, copied by Kopie,
    // gone with the theme; a renamed card has none.
    void recordingsBelongToTheTheme()
    {
        QString error;
        const QString folder = folders::duplicate(shippedTheme(QStringLiteral("natuur")), QStringLiteral("Stemmen"),
                                                  &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        ThemeDocument document;
        QVERIFY(document.open(folder, false, &error));
        const QString name = document.field(1, 4);
        QVERIFY(!name.isEmpty());
        // The file takes its name from the card's name in lower case, which is why a lookup in
        // capitals below finds the same recording.
        const QString file = folder + "/Stem/" + name.toLower() + ".wav";
        // Two recordings of different length and value, so that mixing them up can't go unnoticed.
        const QByteArray first = toolkit::voicerecording::waveBytes(QVector<qint16>(4410, 900));
        const QByteArray second = toolkit::voicerecording::waveBytes(QVector<qint16>(8820, -700));
        QVERIFY(!document.hasRecording(name));

        document.setRecording(name, first);
        QVERIFY(document.hasRecording(name.toUpper()));
        QVERIFY(document.isModified());
        QVERIFY(!QFileInfo::exists(file)); // not before the save
        document.undoStack()->undo();
        QVERIFY(!document.hasRecording(name));
        document.undoStack()->redo();
        QVERIFY2(document.save(&error), qPrintable(error));
        QCOMPARE(bytesOf(file), first);

        // The second recording is set and wiped with no save in between, so it never reached the
        // disk. When undo brings it back below, it can come only from the document's memory.
        document.setRecording(name, second);
        QCOMPARE(document.recording(name), second);
        // Empty bytes mean no recording. The file stays until the next save, which then removes
        // it.
        document.setRecording(name, QByteArray());
        QVERIFY(!document.hasRecording(name));
        QVERIFY(document.save(&error));
        QVERIFY(!QFileInfo::exists(file));
        // Undone after the save: back as it was before the wipe.
        document.undoStack()->undo();
        QCOMPARE(document.recording(name), second);
        QVERIFY(document.save(&error));
        QCOMPARE(bytesOf(file), second);

        // The card renamed: its new name has no recording.
        document.setField(1, 4, name + "je");
        QVERIFY(!document.hasRecording(document.field(1, 4)));

        const QString copy = folders::duplicate(folder, QStringLiteral("Stemmen (kopie)"), &error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        QCOMPARE(bytesOf(copy + "/Stem/" + name.toLower() + ".wav"), second);
        QVERIFY(folders::remove(copy, &error));
        QVERIFY(folders::remove(folder, &error));
        QVERIFY(!QFileInfo::exists(file));
    }

    // A teacher's own themes are readable as her other files are: what the
    // Maker makes (new, saved, copied, exported, imported) gets the modes her
    // umask gives.
    void ownThemesHaveTheUmasksModes_data()
    {
        // The masks are octal. The first leaves files readable to others, the second closes them
        // to all but the owner, so a mode fixed in the code would fail one of the two rows.
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void ownThemesHaveTheUmasksModes()
    {
        QFETCH(int, mask);
        const mode_t before = ::umask(mode_t(mask));
        // The umask belongs to the whole process. The guard puts it back also when a QVERIFY
        // returns early, or the tests after this one would run under the wrong mask.
        const auto restore = qScopeGuard([before] { ::umask(before); });
        QString error;
        // The mask is printed in decimal, so the names are "Rechten 18" and "Rechten 63" and the
        // two rows do not share a name.
        const QString made = folders::makeFolder(QStringLiteral("Rechten %1").arg(mask), &error);
        QVERIFY2(!made.isEmpty(), qPrintable(error));
        ThemeDocument document;
        document.makeNew(made, QStringLiteral("Rechten %1").arg(mask));
        QTemporaryDir photos;
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(photos.filePath("rood.png")));
        const QString literal = maker::importPicture(photos.filePath("rood.png"), made, "rood", &error);
        QVERIFY2(!literal.isEmpty(), qPrintable(error));
        document.setPictureAndName(1, 0, literal, QStringLiteral("rood"));
        QVERIFY(folders::nameFolderAfterTheme(&document, &error));
        QVERIFY2(document.save(&error), qPrintable(error));
        const QString copy = folders::duplicate(shippedTheme(QStringLiteral("keuken")),
                                                QStringLiteral("Keuken %1").arg(mask), &error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        const QString zip = photos.filePath("keuken.zip");
        QVERIFY2(maker::exportTheme(copy, zip, &error), qPrintable(error));
        const QString imported = maker::importTheme(zip, pairs::Themes::userFolder(), &error);
        QVERIFY2(!imported.isEmpty(), qPrintable(error));
        // The document is asked for its folder, as naming the folder after the theme may have
        // moved it from where makeFolder put it.
        for (const QString &folder : {document.folder(), copy, imported})
            QCOMPARE(unlikeUmask(folder, mode_t(mask)), QStringList());
        QCOMPARE(unlikeUmask(zip, mode_t(mask)), QStringList());
        for (const QString &folder : {document.folder(), copy, imported})
            QVERIFY(folders::remove(folder, &error));
    }

    // A new theme has its folder at once, so a picture chosen before the first
    // save is kept; the game lists it only once saved.
    void newTheme()
    {
        QString error;
        QString folder = folders::makeFolder(QStringLiteral("Mijn Dieren!"), &error);
        // The name is put in lower case, the space becomes a hyphen and the exclamation mark goes.
        // "mijn dieren" would give the same folder, so the second one gets "-2" instead of landing
        // in the first.
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("mijn-dieren"));
        QCOMPARE(QFileInfo(folders::makeFolder(QStringLiteral("mijn dieren"), &error)).fileName(),
                 QStringLiteral("mijn-dieren-2"));
        ThemeDocument document;
        document.makeNew(folder, QStringLiteral("Mijn dieren"));
        QVERIFY(document.isNew());
        // Holds folder by reference, so after the folder is renamed and the variable set again it
        // looks for the new path. It is false both for a theme not in the list and for one that is
        // not the teacher's own.
        const auto listed = [&folder] {
            for (const maker::ThemeEntry &entry : folders::list()) {
                if (entry.folder == folder)
                    return entry.own;
            }
            return false;
        };
        QTemporaryDir photos;
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(photos.filePath("rood.png")));
        const QString literal = maker::importPicture(photos.filePath("rood.png"), folder, "rood", &error);
        QCOMPARE(literal, QStringLiteral("\\Beeld\\rood.png"));
        document.setPictureAndName(1, 0, literal, QStringLiteral("rood"));
        QVERIFY(!listed());
        document.setName(QStringLiteral("Dieren in de wei"));
        // The picture was imported before this move and its literal path is relative to the theme,
        // so the card stays right when the folder changes.
        QVERIFY(folders::nameFolderAfterTheme(&document, &error));
        QCOMPARE(QFileInfo(document.folder()).fileName(), QStringLiteral("dieren-in-de-wei"));
        QVERIFY(!QFileInfo::exists(folder));
        // Must come before the next call of listed(), which would otherwise look for the folder
        // that has just gone.
        folder = document.folder();
        QVERIFY(document.save(&error));
        QVERIFY(listed());
        QVERIFY(!document.isNew());
        // No picture was chosen for the theme itself, yet the saved file names the one on the
        // first card. A new theme gets plain newlines.
        QCOMPARE(bytesOf(folder + "/thema.txt"), QByteArray("naam|Dieren in de wei\nbeeld|\\Beeld\\rood.png\n"));
        // Field 0 and field 4 are filled, with four bars between them and three after: eight
        // fields in all. A line not begun is written as seven bars, so the lines after it keep
        // their numbers.
        QVERIFY(bytesOf(folder + "/Data/plonkies.txt").startsWith("\\Beeld\\rood.png||||rood|||\n|||||||\n"));
    }

    // At start the folder of a new theme whose Maker was killed before the
    // first save goes, when it holds only what that Maker put there; any
    // other folder stays.
    void abandonedNewThemes_data()
    {
        // Each row but the first two changes something that must save the folder from removal: a
        // kept copy, a live lock, no mark, or a file that the Maker does not put in an unsaved
        // theme.
        QTest::addColumn<QStringList>("files"); // besides Beeld/foto.png
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("held");   // its Maker still runs
        QTest::addColumn<bool>("copied"); // a kept copy of its changes names it
        QTest::addColumn<bool>("removed");
        QTest::newRow("never saved, pictures only") << QStringList() << true << false << false << true;
        QTest::newRow("never saved, pronunciations too")
            << QStringList{"Data/Uitspraak.txt"} << true << false << false << true;
        QTest::newRow("its changes kept") << QStringList() << true << false << true << false;
        QTest::newRow("its Maker still runs") << QStringList() << true << true << false << false;
        QTest::newRow("not made by the Maker") << QStringList() << false << false << false << false;
        QTest::newRow("a pairs file") << QStringList{"Data/plonkies.txt"} << true << false << false << false;
        QTest::newRow("thema.txt") << QStringList{"thema.txt"} << true << false << false << false;
        QTest::newRow("a file of her own") << QStringList{"lijstje.odt"} << true << false << false << false;
        // Pictures lie directly in Beeld, so a folder inside it counts as the teacher's own, even
        // with nothing but a picture in it.
        QTest::newRow("a folder in Beeld") << QStringList{"Beeld/oud/koe.png"} << true << false << false << false;
    }
    void abandonedNewThemes()
    {
        // An earlier test may have left themes here, as newTheme does. Removing a folder that is
        // not there also succeeds.
        QVERIFY(QDir(pairs::Themes::userFolder()).removeRecursively());
        QFETCH(QStringList, files);
        QFETCH(bool, marked);
        QFETCH(bool, held);
        QFETCH(bool, copied);
        QFETCH(bool, removed);
        const QString root = pairs::Themes::userFolder();
        const QString folder = root + QStringLiteral("/nieuw-thema");
        write(folder + "/Beeld/foto.png", "png");
        for (const QString &file : std::as_const(files))
            write(folder + QLatin1Char('/') + file, "x");
        // Held until the reset below, so the mark belongs to a live process during the clean-up. A
        // row that is both marked and held gets this lock and not the dead mark.
        std::unique_ptr<QLockFile> running;
        if (held)
            running = maker::recovery::markNew(folder);
        else if (marked)
            writeDeadMark(folder);
        if (copied) {
            // Writes a kept copy for a theme that was never saved. The copy refers to the theme's
            // pictures, so removing the folder would leave those changes without them.
            ThemeDocument document;
            document.makeNew(folder, QStringLiteral("Nieuw thema"));
            document.setPictureAndName(1, 0, QStringLiteral("\\Beeld\\foto.png"), QStringLiteral("foto"));
            QString error;
            QVERIFY2(maker::recovery::write(document, &error), qPrintable(error));
        }
        // A folder with pictures and no mark, present in every row: it must survive also where the
        // other one is removed.
        const QString other = root + QStringLiteral("/dieren");
        write(other + "/Beeld/koe.png", "png");
        maker::recovery::removeAbandonedThemes(root);
        QCOMPARE(QFileInfo::exists(folder), !removed);
        QVERIFY(QFileInfo::exists(other + "/Beeld/koe.png"));
        // The lock is let go before the folder is cleared, as a QLockFile still holding its lock
        // removes the file itself when destroyed.
        running.reset();
        QVERIFY(QDir(root).removeRecursively());
    }

    // The kept copy of unsaved changes reads back as they were; the theme's
    // own files are not touched by it.
    void keptChangesReadBack()
    {
        QVERIFY(QDir(pairs::Themes::userFolder()).removeRecursively());
        QString error;
        const QString folder = copyOf(QStringLiteral("boerderij"), pairs::Themes::userFolder() + "/boerderij");
        const QMap<QString, QByteArray> before = snapshot(folder);
        ThemeDocument document;
        QVERIFY(document.open(folder, false, &error));
        document.setField(5, 4, QStringLiteral("konijntje"));
        document.setName(QStringLiteral("Mijn boerderij"));
        QVERIFY2(maker::recovery::write(document, &error), qPrintable(error));
        QCOMPARE(snapshot(folder), before);
        // The kept copy lies beside the theme under a hidden name, not inside it. The extra
        // brackets are for the preprocessor, which would take the comma in the braces as one
        // between macro arguments.
        QCOMPARE(themesFolderHolds(), (QStringList{".herstel-boerderij", "boerderij"}));
        const QList<maker::recovery::Copy> copies = maker::recovery::find(pairs::Themes::userFolder());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().folder, folder);
        QVERIFY(copies.first().saved);
        QCOMPARE(copies.first().name, QStringLiteral("Mijn boerderij"));
        QCOMPARE(copies.first().picture, document.picture());
        QCOMPARE(copies.first().lines, document.lines());
        ThemeDocument reopened;
        QVERIFY(reopened.open(folder, false, &error));
        // Name, picture and lines are taken over together as one undo step, so a teacher who does
        // not want the kept changes is back at the saved theme with a single Ctrl+Z.
        reopened.takeAll(copies.first().name, copies.first().picture, copies.first().lines);
        QCOMPARE(reopened.pairsBytes(), document.pairsBytes());
        QCOMPARE(reopened.name(), QStringLiteral("Mijn boerderij"));
        QCOMPARE(reopened.undoStack()->count(), 1);
        maker::recovery::remove(copies.first());
        QCOMPARE(themesFolderHolds(), QStringList{"boerderij"});
        QVERIFY(QDir(pairs::Themes::userFolder()).removeRecursively());
    }

    // A kept copy that is broken, or made to harm, is removed with a line in
    // the log and never followed outside the themes folder.
    void brokenKeptChanges_data()
    {
        // herstel.txt has two lines: "map" with the theme's folder name and "bewaard" with "ja"
        // when the theme had been saved. The rows break one thing at a time and leave the rest
        // good.
        QTest::addColumn<QString>("marker"); // herstel.txt; "-" none
        QTest::addColumn<QByteArray>("pairs");
        QTest::addColumn<bool>("link"); // the copy a link to a folder elsewhere
        const QByteArray pairs = "\\Beeld\\koe.svg||||koe|||\n";
        QTest::newRow("no herstel.txt") << "-" << pairs << false;
        QTest::newRow("another folder named") << "map|../elders\nbewaard|ja\n" << pairs << false;
        QTest::newRow("saved neither yes nor no") << "map|boerderij\nbewaard|misschien\n" << pairs << false;
        QTest::newRow("no pairs file") << "map|boerderij\nbewaard|ja\n" << QByteArray() << false;
        QTest::newRow("pairs file in UTF-16") << "map|boerderij\nbewaard|ja\n"
                                              << QByteArray("\xFF\xFEk\0o\0e\0") << false;
        QTest::newRow("a line too long") << "map|boerderij\nbewaard|ja\n" << QByteArray(100000, 'a') << false;
        // The folder behind the link holds a complete, valid copy, so it is refused for being a
        // link and nothing else.
        QTest::newRow("a link elsewhere") << "map|boerderij\nbewaard|ja\n" << pairs << true;
    }
    void brokenKeptChanges()
    {
        QVERIFY(QDir(pairs::Themes::userFolder()).removeRecursively());
        QFETCH(QString, marker);
        QFETCH(QByteArray, pairs);
        QFETCH(bool, link);
        const QString root = pairs::Themes::userFolder();
        QTemporaryDir elsewhere;
        const QString copy = root + QStringLiteral("/.herstel-boerderij");
        // For the link row the files go to the folder outside, and the name in the themes folder
        // is made afterwards as a link to it.
        const QString filled = link ? elsewhere.path() : copy;
        if (marker != QLatin1String("-"))
            write(filled + "/herstel.txt", marker.toUtf8());
        if (!pairs.isEmpty())
            write(filled + "/Data/plonkies.txt", pairs);
        if (link) {
            // In this row nothing has been written under the themes folder yet, so it has to be
            // made before a link can be put in it.
            QVERIFY(QDir().mkpath(root));
            QVERIFY(QFile::link(elsewhere.path(), copy));
        }
        // Has to stand before the call that logs. QTest hides the expected warning and fails the
        // test when it does not come, so this also checks that the removal is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recovery copy .* removed: ")));
        QVERIFY(maker::recovery::find(root).isEmpty());
        QCOMPARE(themesFolderHolds(), QStringList());
        // Removing the copy takes away the link and leaves the folder it points to with its files.
        if (link)
            QVERIFY(QFileInfo::exists(elsewhere.path() + "/herstel.txt"));
        QVERIFY(QDir(root).removeRecursively());
    }

    // A "Vervangen" import killed halfway left the old theme aside: gone when
    // the new one stands, named back when the theme is missing, and left
    // alone when neither is sure.
    void interruptedReplacement_data()
    {
        // Three cases in one column: "-" for no theme folder at all, empty for a folder without a
        // pairs file, and otherwise the content of its pairs file.
        QTest::addColumn<QByteArray>("theme"); // its pairs file; "-" no folder
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QByteArray>("pairsAfter");
        QTest::newRow("the new theme stands")
            << QByteArray("nieuw|||||||\n") << QStringList{"dieren"} << QByteArray("nieuw|||||||\n");
        QTest::newRow("the theme is missing") << QByteArray("-") << QStringList{"dieren"} << QByteArray("oud|||||||\n");
        // A folder is there but it can't be told whether it is the finished new theme, so both are
        // kept and nothing a teacher made is lost.
        QTest::newRow("the theme has no pairs file")
            << QByteArray() << QStringList{".vervangen-dieren", "dieren"} << QByteArray("(missing)");
    }
    void interruptedReplacement()
    {
        QVERIFY(QDir(pairs::Themes::userFolder()).removeRecursively());
        QFETCH(QByteArray, theme);
        QFETCH(QStringList, left);
        QFETCH(QByteArray, pairsAfter);
        const QString root = pairs::Themes::userFolder();
        write(root + "/.vervangen-dieren/Data/plonkies.txt", "oud|||||||\n");
        // Only Beeld is made, so the theme's folder exists and its pairs file does not. The old
        // theme set aside always holds "oud", which shows in the result when it is named back.
        if (theme.isEmpty())
            QVERIFY(QDir().mkpath(root + "/dieren/Beeld"));
        else if (theme != "-")
            write(root + "/dieren/Data/plonkies.txt", theme);
        maker::recovery::settleInterruptedReplacements(root);
        QCOMPARE(themesFolderHolds(), left);
        QCOMPARE(bytesOf(root + "/dieren/Data/plonkies.txt"), pairsAfter);
        QVERIFY(QDir(root).removeRecursively());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so what moc
// generates for it has to be included below, after the class.
QTEST_MAIN(TestMakerModel)
#include "tst_maker_model.moc"
