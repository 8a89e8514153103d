// The Maker's parts without a window: searching the picture library, taking
// in a teacher's own pictures, and a theme as one zip file for a colleague.
#include "HostilePictures.h"
#include "maker/LibrarySearch.h"
#include "maker/PictureImport.h"
#include "maker/ThemeArchive.h"
#include "pairs/PairsCheck.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/time.h>
#include <zip.h>

using namespace pairs;

namespace {

// Stands in for any valid SVG: it is the theme's own picture, and other rows place the same bytes
// where an SVG does not belong, such as under a recording's name.
const QByteArray TinySvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                           "<rect width=\"10\" height=\"10\" fill=\"#208040\"/></svg>";

// A file that cannot be opened reads as an empty array, just like an empty file. That is harmless
// in the comparisons below as long as the expected side has bytes in it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves its function with a bare return. A failure here marks the
// running test as failed, but only this helper stops; the caller carries on with its next line.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A complete small theme: its files by their names in the theme's folder.
QMap<QString, QByteArray> themeFiles(const QByteArray &pairs = {})
{
    // Fifteen lines that differ only in the number of their first word, from "aap 1" to "aap 15".
    // The four picture fields share two files, so the theme needs just one SVG and one PNG.
    QByteArray lines;
    for (int n = 1; n <= 15; ++n)
        lines += QStringLiteral("\\Beeld\\a.svg|\\Beeld\\b.png|\\Beeld\\a.svg|\\Beeld\\b.png|aap %1|noot|mies|wim\r\n")
                     .arg(n)
                     .toUtf8();
    // The PNG is encoded in memory, so a theme can be put into a zip without ever having been a
    // folder on disk.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage square(8, 8, QImage::Format_RGB32);
    square.fill(Qt::darkBlue);
    square.save(&buffer, "png");
    // Only a null argument selects the fifteen default lines; an array that is empty but not null
    // would be used as the pairs file as it stands. The recording is 4410 samples, a tenth of a
    // second at 44100 a second.
    return {{"Data/plonkies.txt", pairs.isNull() ? lines : pairs},
            {"thema.txt", "naam|Mijn Boerderij\nbeeld|\\Beeld\\a.svg\n"},
            {"Data/Uitspraak.txt", "aap|aaap\n"},
            {"Beeld/a.svg", TinySvg},
            {"Beeld/b.png", png},
            {"Beeld/LICENSE.txt", "CC-BY 4.0\n"},
            {"Stem/noot.wav", toolkit::voicerecording::waveBytes(QVector<qint16>(4410, 1000))}};
}

void writeTheme(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeAll(folder + '/' + it.key(), it.value());
}

QStringList filesUnder(const QString &folder)
{
    QStringList names;
    // Hidden and system files are listed too, so anything an import or export left behind shows up
    // in a comparison instead of passing unseen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting makes two folders comparable, and the plain
    // case-sensitive order is also that of QMap's keys, which lets a test compare this list with
    // themeFiles().keys() directly.
    names.sort();
    return names;
}

// Looks one level deep only, but includes folders and hidden names, so working folders and lock
// files count as well. The list comes sorted by name, which the expected lists rely on, and a
// folder that does not exist gives an empty one.
QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// An entry of a zip made in the test, as a hostile one could be.
struct ZipEntry
{
    // The kind decides what writeZip() does after adding the bytes: nothing more for Plain, a Unix
    // link mode for Symlink, whose bytes are then the link's target, and AES-256 for Encrypted.
    enum Kind { Plain, Symlink, Encrypted };
    QByteArray name;
    QByteArray bytes;
    Kind kind = Plain;
};
using ZipEntries = QList<ZipEntry>;

// The same theme as themeFiles(), as zip entries in a list, so that a test can append, rename or
// remove entries before writing. Unlike a map, a list could also hold a name twice.
QList<ZipEntry> themeEntries(const QByteArray &pairs = {})
{
    QList<ZipEntry> entries;
    const auto files = themeFiles(pairs);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries << ZipEntry{it.key().toUtf8(), it.value()};
    return entries;
}

// Returns false on the first step libzip refuses. Names go in exactly as given, including "../x"
// and backslashes, because a zip with such names is what the tests need.
bool writeZip(const QString &path, const ZipEntries &entries)
{
    int code = 0;
    // Truncating matters: the rows of a data-driven test write to the same path one after another,
    // and without it the entries of the previous row would still be in the archive.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const ZipEntry &entry : entries) {
        // The 0 tells libzip not to free the buffer. It keeps the pointer and reads the bytes only
        // in zip_close(), so the entries must stay alive and unchanged until then; the const
        // reference to the caller's list sees to that.
        zip_source_t *source = zip_source_buffer(archive, entry.bytes.constData(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        // The upper sixteen bits of the external attributes hold the Unix mode. S_IFLNK | 0777 is
        // 0xA1FF, so the stored value is 0xA1FF0000, which marks the entry as a symbolic link.
        if (entry.kind == ZipEntry::Symlink)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        if (entry.kind == ZipEntry::Encrypted && zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "geheim") != 0)
            return false;
    }
    // libzip does the compressing and writing here, so an archive whose entries were all added can
    // still fail at this point.
    return zip_close(archive) == 0;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 95);
    return bytes;
}

// An APP1 segment right after the JPEG's start: EXIF, big-endian, one entry,
// Orientation (0x0112) as a SHORT.
QByteArray withOrientation(QByteArray jpegBytes, quint16 orientation)
{
    // The sizes are passed explicitly because the text holds zero bytes, at which a plain C string
    // would end. The last four bytes are the offset of the first directory, 8, so it must follow
    // this header directly.
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, 1
    // The value field is four bytes wide and a SHORT sits at its left, so orientation 6 becomes 00
    // 06 00 00.
    tiff += char(orientation >> 8), tiff += char(orientation & 0xff), tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the TIFF part is 8
    // + 2 + 8 + 4 + 4 = 26 bytes, the payload 32 and the length 34.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8), segment += char(length & 0xff);
    // Position 2 is just past the two-byte start marker, so the EXIF segment comes before all
    // others. The array was taken by value, so the caller's picture stays as it was.
    return jpegBytes.insert(2, segment + payload);
}

// Turns a pairs file's way of naming a picture into a path: "\Beeld\koe.png" becomes
// "/Beeld/koe.png" and already brings the slash that joins it to the folder. A file that is
// missing or unreadable gives a null image, which fails the size checks.
QImage imported(const QString &themeFolder, const QString &literal)
{
    QString path = literal;
    path.replace('\\', '/');
    return QImage(themeFolder + path);
}

// Every reader of a teacher's or a colleague's picture.
enum class Reader { Game, Checker, MakerImport, ZipImport };

// Sets a file's or folder's modification time back by seconds.
bool age(const QString &path, int seconds)
{
    // Works for folders too, but creating or removing something directly inside a folder sets its
    // time to now again. So this has to be called after the folder has been filled.
    const qint64 then = QDateTime::currentSecsSinceEpoch() - seconds;
    const timeval times[2] = {{time_t(then), 0}, {time_t(then), 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

// The PID of a process that has ended: nobody holds a lock with it.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    // The PID has to be read while QProcess still has it, since processId() is 0 once the process
    // has finished. A 0 from this function means the process never started.
    const qint64 pid = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    return pid;
}

} // namespace

// QTest keeps a row's values by their meta-type, so addColumn() and QFETCH need these two types
// declared. The macro has to stand at global scope, which is why it follows the unnamed namespace.
Q_DECLARE_METATYPE(ZipEntries)
Q_DECLARE_METATYPE(Reader)

class TestMakerParts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before all tests and runs none of them if it fails, so the tests may
    // use m_library without checking that it was loaded.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_library.load(maker::LibrarySearch::defaultFolder(), &error), qPrintable(error));
    }

    // An empty second column means that the search must find nothing at all. The last row shows
    // that every word typed has to match: "koe" alone has a result, "koe xyzzy" has none.
    void searchFindsTheRightPictureFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("a name") << "koe"
                                << "koe.svg";
        QTest::newRow("capitals") << "KOE"
                                  << "koe.svg";
        QTest::newRow("with its article") << "de koe"
                                          << "koe.svg";
        QTest::newRow("a name's start") << "kokos"
                                        << "kokosnoot.svg";
        QTest::newRow("no accents typed") << "pinguin"
                                          << "pinguïn.svg";
        QTest::newRow("accents typed where there are none") << "kóé"
                                                            << "koe.svg";
        QTest::newRow("several search words") << "warme drank"
                                              << "kopje.svg";
        QTest::newRow("a name and a search word") << "oog een"
                                                  << "oog.svg";
        QTest::newRow("nothing found") << "xyzzy"
                                       << "";
        QTest::newRow("one word of two not found") << "koe xyzzy"
                                                   << "";
    }
    void searchFindsTheRightPictureFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        const QList<spel::LibraryPicture> found = m_library.find(text);
        if (first.isEmpty()) {
            QVERIFY(found.isEmpty());
            return;
        }
        // Has to come before first(), which may not be called on an empty list; QVERIFY leaves the
        // test here if nothing was found.
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().file, first);
        // A result is of use only if its picture exists and can be drawn, so both are checked for
        // the picture that came first.
        QVERIFY(QFileInfo(m_library.pathOf(found.first())).isFile());
        QVERIFY(!maker::thumbnail(m_library.pathOf(found.first()), QSize(64, 64)).isNull());
    }

    // A result's icon is made only once it is drawn or measured, and then
    // draws as the thumbnail itself would, in each state a list shows it in.
    void resultIconIsTheThumbnail_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("mode");
        // Two pictures in four modes make eight rows. The mode travels as an int because
        // QIcon::Mode is not declared as a meta-type here.
        for (const char *word : {"fiets", "appel"}) {
            QTest::addRow("%s, normal", word) << word << int(QIcon::Normal);
            QTest::addRow("%s, disabled", word) << word << int(QIcon::Disabled);
            QTest::addRow("%s, active", word) << word << int(QIcon::Active);
            QTest::addRow("%s, selected", word) << word << int(QIcon::Selected);
        }
    }
    void resultIconIsTheThumbnail()
    {
        QFETCH(QString, word);
        QFETCH(int, mode);
        const QIcon::Mode shown = QIcon::Mode(mode);
        const QList<spel::LibraryPicture> found = m_library.find(word);
        QVERIFY(!found.isEmpty());
        const QString path = m_library.pathOf(found.first());
        const QSize side(48, 48);
        // The icon under test gets only a path and a size, while the one below is built from the
        // finished thumbnail. The two must be indistinguishable however the list asks for them.
        const QIcon lazy = maker::thumbnailIcon(path, side);
        const QIcon made(maker::thumbnail(path, side));
        QVERIFY(!lazy.isNull());
        QCOMPARE(lazy.pixmap(side, shown).toImage(), made.pixmap(side, shown).toImage());
        QCOMPARE(lazy.actualSize(side, shown), made.actualSize(side, shown));
        // The target is larger than the 48 by 48 icon, not square and not at the origin, so a
        // wrong size, centring or offset shows up as different pixels.
        const auto painted = [&](const QIcon &icon) {
            QImage image(60, 70, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            icon.paint(&painter, QRect(2, 3, 56, 64), Qt::AlignCenter, shown);
            return image;
        };
        // A fresh icon is made for this, since `lazy` has been asked for a pixmap by now. Here
        // painting is the first thing that happens to it.
        QCOMPARE(painted(maker::thumbnailIcon(path, side)), painted(made));
    }

    void searchRanksNamesBeforeSearchWords()
    {
        // "melk" is a name, and a search word of the goat and the cow.
        QStringList files;
        for (const auto &p : m_library.find("melk"))
            files << p.file;
        // value(0) gives an empty string for an empty list, so a search without results fails this
        // comparison instead of reading past the end.
        QCOMPARE(files.value(0), QStringLiteral("melk.svg"));
        // indexOf() gives -1 for a file that is missing. Greater than 0 thus says that the goat is
        // present and not first, and the second half that the cow is present and comes after it.
        QVERIFY(files.indexOf("geit.svg") > 0 && files.indexOf("koe.svg") > files.indexOf("geit.svg"));
        // "koe" is a name, "koekje" starts with it.
        const QList<spel::LibraryPicture> koe = m_library.find("koe");
        QVERIFY(koe.size() >= 2);
        QCOMPARE(koe.at(0).file, QStringLiteral("koe.svg"));
        QCOMPARE(koe.at(1).file, QStringLiteral("koekje.svg"));
        // The limit is set high so that a match on a search word, ranked behind the names, is not
        // cut off. The last line checks the limit itself: many match "e", but exactly three come
        // back.
        const QList<spel::LibraryPicture> een = m_library.find("e", 1000);
        QVERIFY(std::any_of(een.cbegin(), een.cend(), [](const auto &p) { return p.file == "oog.svg"; }));
        QCOMPARE(m_library.find("e", 3).size(), 3);
    }

    void emptyTextListsTheWholeLibraryByName()
    {
        // The limit lies far above the library's size, so the count below compares the whole
        // library and not a cut-off list.
        const QList<spel::LibraryPicture> all = m_library.find(QString(), 10000);
        QCOMPARE(all.size(), m_library.all().size());
        // Without a lower bound, a library that loaded as empty would pass: 0 equals 0 and the
        // loop would have nothing to compare.
        QVERIFY(all.size() > 300);
        // Neighbours are compared in their folded form, so capitals and accents do not disturb the
        // order. Equal names may stand side by side, hence <= and not <.
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY2(maker::LibrarySearch::folded(all.at(i - 1).name) <= maker::LibrarySearch::folded(all.at(i).name),
                     qPrintable(all.at(i).name));
    }

    void aMissingLibraryIsReportedInDutch()
    {
        // A searcher of its own, so that the failed load cannot touch m_library, which other tests
        // share.
        maker::LibrarySearch search;
        QString error;
        QVERIFY(!search.load(m_dir.path() + "/nergens", &error));
        QVERIFY2(error.contains("beeldenbibliotheek"), qPrintable(error));
    }

    void aSidewaysPhotoComesOutUpright()
    {
        // Wide, red on the left; orientation 6 says: turn a quarter clockwise,
        // so red comes on top of a tall picture.
        QImage wide(80, 40, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                wide.setPixelColor(x, y, Qt::red);
        const QString photo = m_dir.filePath("foto.jpg");
        writeAll(photo, withOrientation(jpeg(wide), 6));
        // Checks the test's own photo first. If Qt did not see the orientation tag, a sideways
        // result would say nothing about the import.
        QImageReader check(photo);
        QCOMPARE(check.transformation(), QImageIOHandler::TransformationRotate90);

        const QString theme = m_dir.filePath("rechtop");
        QString error;
        const QString literal = maker::importPicture(photo, theme, "Mijn Kat", &error);
        QVERIFY2(!literal.isEmpty(), qPrintable(error));
        QCOMPARE(literal, QStringLiteral("\\Beeld\\mijn-kat.jpg"));
        const QImage upright = imported(theme, literal);
        // Upright, then its centre square: red above, blue below.
        QCOMPARE(upright.size(), QSize(40, 40));
        // Upright, the picture is 40 by 80 with red in rows 0 to 39. Its centre square takes rows
        // 20 to 59, so red fills rows 0 to 19 of the result and blue the rest. The bounds are
        // loose because JPEG does not keep colours exactly.
        QVERIFY(upright.pixelColor(20, 5).red() > 200 && upright.pixelColor(20, 5).blue() < 60);
        QVERIFY(upright.pixelColor(20, 35).blue() > 200 && upright.pixelColor(20, 35).red() < 60);
    }

    void aLargePictureIsScaledDown_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("kept");
        // The short side decides, as the picture is kept as its centre square: 3000 by 1500
        // becomes 1500 by 1500 and then 640 by 640. Fitting the long side to 640 first would leave
        // a square of only 320.
        QTest::newRow("a wide drawing") << "groot.png" << QSize(3000, 1500) << QSize(640, 640);
        QTest::newRow("a tall photo") << "hoog.jpg" << QSize(1200, 2400) << QSize(640, 640);
        QTest::newRow("a photo a little over") << "wat.jpg" << QSize(1600, 1200) << QSize(640, 640);
        // A square smaller than the limit is not enlarged: 100 by 50 is cut to 50 by 50 and stays
        // that size.
        QTest::newRow("a small picture keeps its pixels") << "klein.png" << QSize(100, 50) << QSize(50, 50);
    }
    void aLargePictureIsScaledDown()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QSize, kept);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_dir.filePath(file);
        QVERIFY(image.save(path));
        const QString theme = m_dir.filePath("schaal");
        QString error;
        const QString literal = maker::importPicture(path, theme, QFileInfo(file).baseName(), &error);
        QVERIFY2(!literal.isEmpty(), qPrintable(error));
        QCOMPARE(imported(theme, literal).size(), kept);
    }

    // A 300x200 photo with red and blue bands at its sides is kept square,
    // its centre only, so the game's square card shows it unsquashed.
    void aPhotoIsCutToItsCentreSquare()
    {
        // The centre square of 300 by 200 covers columns 50 to 249. The bands fill columns 0 to 49
        // and 250 to 299, exactly what must be cut away.
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::green);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 50; ++x) {
                photo.setPixelColor(x, y, Qt::red);
                photo.setPixelColor(299 - x, y, Qt::blue);
            }
        }
        const QString path = m_dir.filePath("klas.jpg");
        QVERIFY(photo.save(path, "JPG", 95));
        const QString theme = m_dir.filePath("vierkant");
        QString error;
        const QString literal = maker::importPicture(path, theme, "klas", &error);
        QVERIFY2(!literal.isEmpty(), qPrintable(error));
        const QImage kept = imported(theme, literal);
        QCOMPARE(kept.size(), QSize(200, 200));
        // Columns 3 and 196 of the result are columns 53 and 246 of the photo, just inside the
        // bands. Had the photo been squashed instead, column 3 would come from about column 4 and
        // be red. Staying a few pixels from the edge leaves room for JPEG's blurring.
        for (const QPoint &point : {QPoint(3, 100), QPoint(100, 100), QPoint(196, 100)}) {
            const QColor colour = kept.pixelColor(point);
            QVERIFY2(colour.green() > 200 && colour.red() < 60 && colour.blue() < 60,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(point.x()).arg(point.y()).arg(colour.name())));
        }
    }

    // The reason is a piece of the Dutch message, so a row passes only if the file is refused on
    // the ground it was made for. The two texts differ in this: one fails on its kind, the other
    // has a picture's name but cannot be read as one.
    void whatIsNoSafePictureIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("an SVG that refers outside") << "buiten.svg"
                                                    << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                                                  "<image xlink:href=\"/etc/passwd\"/></svg>")
                                                    << "buiten het bestand";
        QTest::newRow("a text") << "boodschappen.txt" << QByteArray("melk\nbrood\n") << "PNG, JPEG, GIF of SVG";
        QTest::newRow("a text named as a picture") << "nep.png" << QByteArray("geen plaatje") << "geen leesbare";
    }
    void whatIsNoSafePictureIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(file);
        writeAll(path, bytes);
        const QString theme = m_dir.filePath("geweigerd");
        QString error;
        QVERIFY(maker::importPicture(path, theme, "plaatje", &error).isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refusal must leave no file in the theme, not even a partial one. The folder is shared
        // by all rows, so a leftover would also fail the rows after it.
        QVERIFY(filesUnder(theme).isEmpty());
    }

    // A picture that would keep libjpeg busy for minutes is refused by every
    // reader before it is decoded, in the teacher's words; a true progressive
    // photo is read by each.
    void aScanBombIsRefusedByEveryReader_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the picture is read
        const QByteArray bomb = scanBombJpeg(5000);
        const QByteArray photo = progressiveJpeg();
        const QString tooMany = QStringLiteral("meer dan 32 lagen (scans)");
        const QList<QPair<Reader, const char *>> readers{{Reader::Game, "game"},
                                                         {Reader::Checker, "checker"},
                                                         {Reader::MakerImport, "Maker's import"},
                                                         {Reader::ZipImport, "zip import"}};
        // Each reader gets four rows: the bomb and the true photo, each both as a JPEG of its own
        // and embedded in an SVG. For the embedded bomb the message must also say that the fault
        // lies in the embedded picture.
        for (const auto &[reader, name] : readers) {
            QTest::addRow("%s: 5000 scans", name) << reader << "bom.jpg" << bomb << tooMany;
            QTest::addRow("%s: 5000 scans in an svg", name)
                << reader << "bom.svg" << svgEmbedding(bomb) << "ingesloten beeldje: de JPEG-afbeelding";
            QTest::addRow("%s: a progressive photo", name) << reader << "foto.jpg" << photo << QString();
            QTest::addRow("%s: a progressive photo in an svg", name)
                << reader << "foto.svg" << svgEmbedding(photo) << QString();
        }
    }
    void aScanBombIsRefusedByEveryReader()
    {
        QFETCH(Reader, reader);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Checks the test's own photo: with 10 scans it really is progressive, yet well below the
        // limit of 32. With a single scan it would not show that layered photos are still
        // accepted.
        QCOMPARE(scansIn(progressiveJpeg()), 10);
        // Each row has a folder named after its tag, so no reader comes across a picture that
        // another row wrote.
        const QString here = m_dir.filePath(QStringLiteral("bom-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QString error;
        bool read = false;
        // Each case puts the picture where its reader looks for it and reduces the outcome to
        // `read` and `error`, so that the checks after the switch are the same for all four.
        switch (reader) {
        case Reader::Game:
            writeAll(here + "/Beeld/" + file, bytes);
            read = !toolkit::Picture::load(here + "/Beeld/" + file, &error).isNull();
            break;
        case Reader::Checker: {
            QByteArray lines;
            for (int n = 1; n <= 15; ++n)
                lines += QStringLiteral("\\Beeld\\%1|\\Beeld\\%1|\\Beeld\\%1|\\Beeld\\%1|a%2|b%2|c%2|d%2\n")
                             .arg(file)
                             .arg(n)
                             .toUtf8();
            writeAll(here + "/Data/plonkies.txt", lines);
            writeAll(here + "/Beeld/" + file, bytes);
            PairsCheck check;
            // run() must succeed even for the bomb: a bad picture does not make the check itself
            // fail but appears among its problems. So `read` starts as true and a BadPicture
            // problem takes it back.
            QVERIFY2(check.run(here + "/Data/plonkies.txt", &error), qPrintable(error));
            read = true;
            for (const PairsCheck::Problem &problem : check.problems()) {
                if (problem.kind == PairsCheck::Kind::BadPicture) {
                    read = false;
                    error = problem.describe();
                }
            }
            break;
        }
        case Reader::MakerImport:
            writeAll(here + '/' + file, bytes);
            read = !maker::importPicture(here + '/' + file, here + "/thema", "plaatje", &error).isEmpty();
            break;
        case Reader::ZipImport: {
            // The rest of the theme is complete and valid, so only the added picture can be the
            // cause of a refusal.
            ZipEntries entries = themeEntries();
            entries << ZipEntry{"Beeld/" + file.toUtf8(), bytes};
            // writeZip() does not make folders, as writeAll() does, so the archive's folder has to
            // exist first.
            QVERIFY(QDir().mkpath(here));
            QVERIFY(writeZip(here + "/bom.zip", entries));
            read = !maker::importTheme(here + "/bom.zip", here + "/themas", &error).isEmpty();
            if (!read)
                QCOMPARE(everythingIn(here + "/themas"), QStringList());
            break;
        }
        }
        if (reason.isEmpty()) {
            QVERIFY2(read, qPrintable(error));
            return;
        }
        QVERIFY(!read);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void namesNeverClash()
    {
        const QString theme = m_dir.filePath("namen");
        QImage red(10, 10, QImage::Format_RGB32), blue(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        const QString redFile = m_dir.filePath("rood.png"), blueFile = m_dir.filePath("blauw.png");
        QVERIFY(red.save(redFile) && blue.save(blueFile));
        QString error;
        // The file name is made from the given title: accents fall away, capitals become small, a
        // space becomes a hyphen and the exclamation mark is dropped.
        QCOMPARE(maker::importPicture(redFile, theme, "Één Koe!", &error), QStringLiteral("\\Beeld\\een-koe.png"));
        QCOMPARE(maker::importPicture(blueFile, theme, "een koe", &error), QStringLiteral("\\Beeld\\een-koe-2.png"));
        // The same picture again is the one already there.
        QCOMPARE(maker::importPicture(redFile, theme, "een koe", &error), QStringLiteral("\\Beeld\\een-koe.png"));
        QCOMPARE(maker::importPicture(redFile, theme, "???", &error), QStringLiteral("\\Beeld\\beeldje.png"));
        // Four imports, three files: een-koe.png, een-koe-2.png and beeldje.png.
        QCOMPARE(filesUnder(theme).size(), 3);
        QCOMPARE(imported(theme, "\\Beeld\\een-koe-2.png").pixelColor(5, 5), QColor(Qt::blue));
    }

    void aLibraryPictureIsCopiedAsItIs()
    {
        const QString theme = m_dir.filePath("bieb");
        const QString koe = m_library.pathOf(m_library.find("koe").first());
        QString error;
        QCOMPARE(maker::importLibraryPicture(koe, theme, &error), QStringLiteral("\\Beeld\\koe.svg"));
        // Equal bytes show that the picture was not decoded and saved again, as a teacher's photo
        // is when it is cut and scaled.
        QCOMPARE(readAll(theme + "/Beeld/koe.svg"), readAll(koe));
    }

    void exportThenImportGivesTheSameTheme()
    {
        const QString source = m_dir.filePath("bron");
        writeTheme(source, themeFiles());
        const QString zip = m_dir.filePath("boerderij.zip");
        QString error;
        QVERIFY2(maker::exportTheme(source, zip, &error), qPrintable(error));
        const QString themes = m_dir.filePath("themas");
        const QString first = maker::importTheme(zip, themes, &error);
        QVERIFY2(!first.isEmpty(), qPrintable(error));
        // The folder is named after the line "naam|Mijn Boerderij" in thema.txt, not after
        // boerderij.zip.
        QCOMPARE(first, themes + "/mijn-boerderij");
        // The names are compared before the contents; the loop alone goes by the source's names
        // and would not notice an extra file in the imported theme.
        QCOMPARE(filesUnder(first), filesUnder(source));
        for (const QString &name : filesUnder(source))
            QVERIFY2(readAll(first + '/' + name) == readAll(source + '/' + name), qPrintable(name));
        // A second import keeps the first.
        QCOMPARE(maker::importTheme(zip, themes, &error), themes + "/mijn-boerderij-2");
        // Hidden names would be listed too, so this also shows that both imports cleared away
        // their working folders and locks.
        QCOMPARE(everythingIn(themes), QStringList({"mijn-boerderij", "mijn-boerderij-2"}));
    }

    // A theme handed over as a folder (to a school's administrator, and back)
    // passes the zip's checks: the same files come out, and a folder with a
    // picture that isn't one, or without pairs, is refused in Dutch.
    void aThemeTravelsAsAFolder()
    {
        const QString source = m_dir.filePath("bronmap");
        writeTheme(source, themeFiles());
        // A file that is no part of a theme. The export has to leave it out without failing, which
        // is why it is taken off the expected list below.
        QFile::copy(source + "/Beeld/a.svg", source + "/extra.txt");
        const QString handed = m_dir.filePath("beheerder");
        QString error;
        const QString copy = maker::exportThemeToFolder(source, handed, &error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        QCOMPARE(copy, handed + "/mijn-boerderij");
        QStringList expected = filesUnder(source);
        expected.removeAll("extra.txt");
        QCOMPARE(filesUnder(copy), expected);
        const QString themes = m_dir.filePath("mapthemas2");
        const QString back = maker::importThemeFolder(copy, themes, &error);
        QVERIFY2(!back.isEmpty(), qPrintable(error));
        for (const QString &name : expected)
            QVERIFY2(readAll(back + '/' + name) == readAll(source + '/' + name), qPrintable(name));

        // Spoils a picture in the copy that was imported without trouble a moment ago, so this one
        // change explains the refusal.
        writeAll(copy + "/Beeld/a.svg", "geen beeldje");
        QVERIFY(maker::importThemeFolder(copy, themes, &error).isEmpty());
        QVERIFY2(error.startsWith("Dit thema kan niet ingelezen worden: ") && error.contains("a.svg"),
                 qPrintable(error));
        // No folder named "leeg" is ever made. Even so the message names the pairs file, the first
        // thing a theme cannot do without.
        QVERIFY(maker::importThemeFolder(m_dir.filePath("leeg"), themes, &error).isEmpty());
        QVERIFY2(error.contains("Data/plonkies.txt"), qPrintable(error));
        // Neither refusal left anything behind, and the theme from the successful import is still
        // there.
        QCOMPARE(everythingIn(themes), QStringList({"mijn-boerderij"}));
    }

    void aThemeZippedInItsFolderIsTakenIn()
    {
        ZipEntries entries = themeEntries();
        // Every entry gets the same leading folder, as when someone zips the theme's folder and
        // not its contents. The import has to take that folder off before it looks for thema.txt
        // and Data.
        for (ZipEntry &entry : entries)
            entry.name.prepend("boerderij/");
        const QString zip = m_dir.filePath("map.zip");
        QVERIFY(writeZip(zip, entries));
        const QString themes = m_dir.filePath("mapthemas");
        QString error;
        const QString folder = maker::importTheme(zip, themes, &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QCOMPARE(readAll(folder + "/Beeld/a.svg"), TinySvg);
    }

    void aHostileZipIsRefused_data()
    {
        QTest::addColumn<ZipEntries>("entries");
        QTest::addColumn<QByteArray>("raw"); // the file's bytes instead of a zip made of the entries
        QTest::addColumn<QString>("reason");
        const ZipEntries theme = themeEntries();
        // No captures: a closure holding a type of this file's own would not
        // build as part of a unity file.
        auto plus = [](const ZipEntry &entry) { return themeEntries() + ZipEntries{entry}; };
        QTest::newRow("climbs out") << plus({"../x", "boe"}) << QByteArray() << "buiten de themamap";
        QTest::newRow("an absolute path") << plus({"/etc/x", "boe"}) << QByteArray() << "buiten de themamap";
        // The path begins inside Beeld, but its two steps up lead past the theme's folder, so
        // looking only at how a name starts would not be enough.
        QTest::newRow("climbs out of Beeld")
            << plus({"Beeld/../../x.png", "boe"}) << QByteArray() << "buiten de themamap";
        QTest::newRow("backslashes") << plus({"Beeld\\..\\..\\x.png", "boe"}) << QByteArray() << "buiten de themamap";
        QTest::newRow("a symbolic link") << plus({"Beeld/c.png", "/etc/passwd", ZipEntry::Symlink}) << QByteArray()
                                         << "geen gewoon bestand";
        // Zeros compress to almost nothing, so the zip itself is small. Only the unpacked size
        // gives it away.
        QTest::newRow("60 MB of zeros") << plus({"Beeld/c.png", QByteArray(60 * 1024 * 1024, '\0')}) << QByteArray()
                                        << "te groot";
        ZipEntries many = theme;
        // Four times 14 MB is 56 MB. The expected message is about the total and not about a
        // single file, so each of these passes the limit for one file.
        for (int n = 0; n < 4; ++n)
            many << ZipEntry{QStringLiteral("Beeld/g%1.png").arg(n).toUtf8(), QByteArray(14 * 1024 * 1024, '\0')};
        QTest::newRow("56 MB in four") << many << QByteArray() << "groter dan 50 MB";
        QTest::newRow("not a theme's file")
            << plus({"Data/programma.sh", "rm -rf ~"}) << QByteArray() << "hoort niet bij een thema";
        QTest::newRow("a picture outside Beeld")
            << plus({"Data/a.svg", TinySvg}) << QByteArray() << "hoort niet bij een thema";
        ZipEntries crowd = theme;
        // With the theme's own seven files this makes 207 entries, over the limit of 200. The
        // added names and sizes are harmless, so only the count can be at fault.
        for (int n = 0; n < 200; ++n)
            crowd << ZipEntry{QStringLiteral("Beeld/%1.txt").arg(n).toUtf8(), "x"};
        QTest::newRow("too many files") << crowd << QByteArray() << "meer dan 200 bestanden";
        QTest::newRow("encrypted") << plus({"Beeld/c.svg", TinySvg, ZipEntry::Encrypted}) << QByteArray()
                                   << "versleuteld";
        // The bytes begin with a zip's signature but hold no archive, so recognising the first
        // four bytes is not enough.
        QTest::newRow("no zip") << ZipEntries() << QByteArray("PK\x03\x04 dit is geen zip") << "geen leesbaar zip";
        QTest::newRow("pairs file too short")
            << themeEntries("\\Beeld\\a.svg|\\Beeld\\a.svg|a|b\n") << QByteArray() << "te kort";
        QTest::newRow("a broken picture")
            << plus({"Beeld/c.png", "geen plaatje"}) << QByteArray() << "Beeld/c.png kan niet gelezen worden";
        const QByteArray slow = toolkit::voicerecording::waveBytes(QVector<qint16>(4410, 1000))
                                    .replace(24, 4, "\1\0\0\0");
        QTest::newRow("a recording at 1 Hz")
            << plus({"Stem/aap 1.wav", slow}) << QByteArray() << "Stem/aap 1.wav is geen geluid";
        QTest::newRow("a recording that is no sound")
            << plus({"Stem/mies.wav", TinySvg}) << QByteArray() << "Stem/mies.wav is geen geluid";
        // Seven seconds are 308,700 samples. The sound is valid, and the refusal is about its
        // size, as the reason shows.
        QTest::newRow("a recording of 7 s")
            << plus({"Stem/wim.wav", toolkit::voicerecording::waveBytes(QVector<qint16>(7 * 44100, 1000))})
            << QByteArray() << "te groot";
        QTest::newRow("a recording outside Stem")
            << plus({"Data/noot.wav", "RIFF"}) << QByteArray() << "hoort niet bij een thema";
        QTest::newRow("a recording named in capitals")
            << plus({"Stem/Noot.wav", "RIFF"}) << QByteArray() << "hoort niet bij een thema";
        // All other files stay in place, so the message has to name the one that is missing.
        ZipEntries noInfo = theme;
        noInfo.removeIf([](const ZipEntry &e) { return e.name == "thema.txt"; });
        QTest::newRow("no thema.txt") << noInfo << QByteArray() << "thema.txt";
    }
    void aHostileZipIsRefused()
    {
        QFETCH(ZipEntries, entries);
        QFETCH(QByteArray, raw);
        QFETCH(QString, reason);
        // Without AES in libzip, writeZip() would fail and the row would test nothing. Only this
        // row is skipped; the others do not depend on encryption.
        if (QTest::currentDataTag() == QLatin1String("encrypted")
            && !zip_encryption_method_supported(ZIP_EM_AES_256, 1))
            QSKIP("this libzip cannot encrypt");
        const QString zip = m_dir.filePath("vijandig.zip");
        // A null `raw` means that the zip is to be built from the entries. The "no zip" row is the
        // one that brings bytes of its own.
        if (raw.isNull())
            QVERIFY(writeZip(zip, entries));
        else
            writeAll(zip, raw);
        // All rows share this folder, made beforehand. It has to be empty after each of them,
        // hidden names included.
        const QString themes = m_dir.filePath("vijandig");
        QDir().mkpath(themes);
        QString error;
        QVERIFY(maker::importTheme(zip, themes, &error).isEmpty());
        QVERIFY2(error.startsWith("Dit thema kan niet ingelezen worden") && error.contains(reason), qPrintable(error));
        QCOMPARE(everythingIn(themes), QStringList());
        // Seen from the themes folder, "../x" is a file x right in the test's own folder. An entry
        // that climbed less far would have turned up in the listing above.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("x")));
    }

    // A zip made by a Mac's Finder: its extras are left out without a word,
    // yet still counted and still kept inside the theme's folder.
    void aMacZipIsTakenInWithoutItsExtras_data()
    {
        QTest::addColumn<ZipEntries>("extras");
        QTest::addColumn<QString>("reason"); // empty: taken in
        QTest::newRow("__MACOSX and .DS_Store")
            << ZipEntries{{"__MACOSX/boerderij/._thema.txt", "\0\x05\x16\x07 resource fork"},
                          {"__MACOSX/boerderij/Beeld/._a.svg", "\0\x05\x16\x07"},
                          {"boerderij/.DS_Store", "Bud1 finder"},
                          {"boerderij/Beeld/.DS_Store", "Bud1"},
                          {"boerderij/Beeld/._b.png", "\0\x05\x16\x07"}}
            << QString();
        // Entries under __MACOSX are never unpacked, but their paths are still checked: being on
        // the list of things to skip must not excuse a name that climbs out.
        QTest::newRow("__MACOSX climbing out") << ZipEntries{{"__MACOSX/../../x", "boe"}} << "buiten de themamap";
        QTest::newRow(".DS_Store as a link")
            << ZipEntries{{"boerderij/.DS_Store", "/etc/passwd", ZipEntry::Symlink}} << "geen gewoon bestand";
        ZipEntries crowd;
        // These 200 extras and the theme's seven files exceed the limit together, although only
        // the seven would be kept.
        for (int n = 0; n < 200; ++n)
            crowd << ZipEntry{QStringLiteral("__MACOSX/boerderij/._%1").arg(n).toUtf8(), "x"};
        QTest::newRow("200 extras") << crowd << "meer dan 200 bestanden";
        ZipEntries large;
        for (int n = 0; n < 4; ++n)
            large << ZipEntry{QStringLiteral("__MACOSX/._g%1").arg(n).toUtf8(), QByteArray(14 * 1024 * 1024, '\0')};
        QTest::newRow("56 MB of extras") << large << "groter dan 50 MB";
    }
    void aMacZipIsTakenInWithoutItsExtras()
    {
        QFETCH(ZipEntries, extras);
        QFETCH(QString, reason);
        // The theme sits in a folder of its own, as Finder packs it. __MACOSX then stands beside
        // it at the top, and must not keep the import from recognising "boerderij" as the theme's
        // folder.
        ZipEntries entries = themeEntries();
        for (ZipEntry &entry : entries)
            entry.name.prepend("boerderij/");
        entries += extras;
        const QString zip = m_dir.filePath("mac.zip");
        QVERIFY(writeZip(zip, entries));
        // The row that succeeds leaves a theme behind, so each row needs its own folder for the
        // empty listing to mean anything.
        const QString themes = m_dir.filePath(QStringLiteral("mac-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QString error;
        const QString folder = maker::importTheme(zip, themes, &error);
        // Checked before the two outcomes part, since nothing may be written outside the folder
        // whether the zip is taken in or refused.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("x")));
        if (!reason.isEmpty()) {
            QVERIFY(folder.isEmpty());
            QVERIFY2(error.contains(reason), qPrintable(error));
            QCOMPARE(everythingIn(themes), QStringList());
            return;
        }
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        // The list must match exactly: no extras came along, no file was lost and the leading
        // "boerderij" is gone.
        QCOMPARE(filesUnder(folder), QList<QString>(themeFiles().keys()));
    }

    // An import killed halfway leaves its hidden folder; the next import (or
    // the Maker's start) removes it, but never one a running Maker still
    // holds, nor a lockless one that may be young.
    void anUnfinishedImportIsCleanedUp()
    {
        const QString themes = m_dir.filePath("onaf");
        // Leaves a folder as a killed import would. A PID of 0 means no lock file; otherwise the
        // lock stands beside the folder under the same name with ".lock" added.
        const auto leave = [&themes](const QString &name, qint64 pid, int secondsOld) {
            const QString folder = themes + "/.inlezen-" + name;
            writeAll(folder + "/Beeld/a.svg", TinySvg);
            // These are the lines QLockFile itself writes: PID, application and host name. The
            // host must be this machine's, because QLockFile judges a lock by its PID only if it
            // was made here.
            if (pid > 0)
                writeAll(folder + ".lock",
                         QByteArray::number(pid) + "\ntst_maker_parts\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            // Comes last, because writing into the folder would make it young again.
            QVERIFY(age(folder, secondsOld));
        };
        // With a PID of 0, leave() would write no lock, and "gestopt" would silently test another
        // case.
        QVERIFY(endedProcess() > 0);
        // Three cases: a lock whose process has ended makes even a brand-new folder removable,
        // while without a lock age decides. Two hours is old enough, one minute is not.
        leave("gestopt", endedProcess(), 0);
        leave("oud", 0, 2 * 3600);
        leave("jong", 0, 60);
        // A lock left without its folder.
        writeAll(themes + "/.inlezen-los.lock", QByteArray::number(endedProcess()) + "\ntst_maker_parts\n"
                                                    + QSysInfo::machineHostName().toUtf8() + "\n");
        // One this Maker is unpacking into right now.
        writeAll(themes + "/.inlezen-bezig/Data/plonkies.txt", "half");
        // Held by this very process, so the PID in the lock belongs to a living one and the folder
        // has to be left alone.
        QLockFile busy(themes + "/.inlezen-bezig.lock");
        QVERIFY(busy.tryLock(0));
        // Not an import's at all.
        writeAll(themes + "/.inlezenniet/x", "x");

        const QString zip = m_dir.filePath("schoon.zip");
        QVERIFY(writeZip(zip, themeEntries()));
        QString error;
        QVERIFY2(!maker::importTheme(zip, themes, &error).isEmpty(), qPrintable(error));
        // Gone are "gestopt" with its lock, "oud" and the lock without a folder. Kept are the
        // folder in use with its lock, the young one, and ".inlezenniet", whose name lacks the
        // hyphen that follows ".inlezen" in an import's folder.
        QCOMPARE(everythingIn(themes), QStringList({".inlezen-bezig", ".inlezen-bezig.lock", ".inlezen-jong",
                                                    ".inlezenniet", "mijn-boerderij"}));
        // unlock() also deletes the lock file, so "bezig" is from here on a folder without a lock
        // and written only moments ago. "jong" is made two hours old, so the next clean-up has to
        // treat the two the other way round.
        busy.unlock();
        QVERIFY(age(themes + "/.inlezen-jong", 2 * 3600));
        maker::removeUnfinishedImports(themes);
        // Its Maker let go of it, but it is young: it may be one from before locks.
        QCOMPARE(everythingIn(themes), QStringList({".inlezen-bezig", ".inlezenniet", "mijn-boerderij"}));
    }

    void aFifoIsNoZip()
    {
        const QString fifo = m_dir.filePath("fifo.zip");
        // Opening a FIFO for reading normally waits until someone writes to it, and here nobody
        // ever does. So the import has to look at what kind of file it is first; otherwise this
        // test would hang instead of failing.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString error;
        QVERIFY(maker::importTheme(fifo, m_dir.filePath("fifothemas"), &error).isEmpty());
        QVERIFY2(error.contains("geen gewoon bestand"), qPrintable(error));
    }

private:
    // One folder for the whole run, deleted with the test object. Tests therefore keep to their
    // own names inside it, and the name "x" has to stay unused, as two tests take its presence for
    // an escaped file.
    QTemporaryDir m_dir;
    maker::LibrarySearch m_library;
};

// Makes the Qt application object that the pixmaps and icons above need, and then runs the slots.
QTEST_MAIN(TestMakerParts)
#include "tst_maker_parts.moc"
