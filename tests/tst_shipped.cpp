// The data the game ships with: the pairs file and every theme's, the
// pictures and names they give at both levels, and the sound effects.
#include "board/frmPlonkies.h"
#include "spel/Bibliotheek.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/files/TextFile.h"
#include "toolkit/platform/Errors.h"

#include <QCryptographicHash>
#include <QFontMetrics>
#include <QRadioButton>
#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

using namespace board;

namespace {

const int LinesUsed = 15;

// A set of pairs the game ships: the folder that holds its Data/plonkies.txt
// and its pictures, as a teacher's own folder does.
struct PairsSet
{
    QString name;
    QString folder;
};

// Today's pairs, then each theme under Themas/.
QList<PairsSet> shippedSets()
{
    QList<PairsSet> sets{{QStringLiteral("plonkies"), toolkit::Directories::programDirectory()}};
    const QDir themes(toolkit::Directories::programPath(QStringLiteral("\\Themas")));
    for (const QString &id : themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        sets << PairsSet{QStringLiteral("thema ") + id, themes.filePath(id)};
    return sets;
}

QString pairsFile(const QString &folder)
{
    return folder + QStringLiteral("/Data/plonkies.txt");
}

// A picture field looked up in the set's own folder only: a theme must not
// lean on the game's pictures.
QString picturePath(const QString &folder, const QString &field)
{
    return QString(folder + field).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QStringList linesOf(const QString &folder)
{
    QStringList lines;
    QString error;
    if (!toolkit::readTextLines(pairsFile(folder), &lines, &error))
        qWarning("pairs file: %s", qPrintable(error));
    return lines;
}

// Fields of the lines used, as "line, level, member" -> field; fields 0-3
// are pictures, 4-7 names, A and B at level 1, then at level 2.
QList<QPair<QString, QString>> shippedFields(const QString &folder, bool pictures)
{
    QList<QPair<QString, QString>> fields;
    const QStringList lines = linesOf(folder);
    for (int i = 0; i < qMin<int>(LinesUsed, lines.size()); ++i) {
        const QStringList f = lines[i].split('|');
        for (int index = 0; index < 4 && (pictures ? index : index + 4) < f.size(); ++index) {
            const QString where =
                QString("line %1, level %2, %3").arg(i + 1).arg(index / 2 + 1).arg(index % 2 ? "B" : "A");
            fields << qMakePair(where, f[pictures ? index : index + 4]);
        }
    }
    return fields;
}

// One row per shipped set, with its folder.
void addSetRows()
{
    QTest::addColumn<QString>("folder");
    for (const PairsSet &set : shippedSets())
        QTest::newRow(qPrintable(set.name)) << set.folder;
}

// The game started in a set's folder deals from its pairs file, as it does
// from a teacher's; the working directory is put back after the test.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const QString &folder)
        : m_before(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_before); }

private:
    QString m_before;
};

QList<spel::LibraryPicture> shippedLibrary()
{
    QByteArray bytes;
    QString error;
    QList<spel::LibraryPicture> pictures;
    if (!toolkit::readDataFile(toolkit::Directories::programPath(QStringLiteral("\\Bibliotheek\\bibliotheek.txt")),
                               toolkit::limits::TextFile, &bytes, &error)
        || !spel::parseLibraryIndex(bytes, &pictures, &error))
        qWarning("picture library: %s", qPrintable(error));
    return pictures;
}

} // namespace

class ShippedTest : public QObject
{
    Q_OBJECT
private slots:
    void everyThemeIsThere();
    void pairsFileShape_data();
    void pairsFileShape();
    void themeInfo_data();
    void themeInfo();
    void picturesLoadAndShow_data();
    void picturesLoadAndShow();
    void namesFitTheirLabels_data();
    void namesFitTheirLabels();
    void picturesAreDistinct_data();
    void picturesAreDistinct();
    void roundsShowEachThingOnce_data();
    void roundsShowEachThingOnce();
    void everyDrawSetsUp_data();
    void everyDrawSetsUp();
    void namesInOneRowStayApart_data();
    void namesInOneRowStayApart();
    void libraryIndex();
    void libraryPictures_data();
    void libraryPictures();
    void soundsLoad_data();
    void soundsLoad();
};

void ShippedTest::everyThemeIsThere()
{
    QStringList themes;
    for (const PairsSet &set : shippedSets())
        themes << set.name;
    // Today's pairs and at least five themes beside them.
    QVERIFY2(themes.size() >= 6, qPrintable(themes.join(", ")));
}

void ShippedTest::pairsFileShape_data()
{
    addSetRows();
}

void ShippedTest::pairsFileShape()
{
    QFETCH(QString, folder);
    const QStringList lines = linesOf(folder);
    QVERIFY2(lines.size() >= LinesUsed, qPrintable(QString::number(lines.size())));
    for (int i = 0; i < LinesUsed; ++i)
        QVERIFY2(lines[i].split('|').size() == 8, qPrintable(QString("line %1: %2").arg(i + 1).arg(lines[i])));
}

// A theme's thema.txt: its name and the picture that stands for it, a
// picture of its own folder. The game's own pairs are listed as a theme too.
void ShippedTest::themeInfo_data()
{
    QTest::addColumn<QString>("folder");
    for (const PairsSet &set : shippedSets())
        QTest::newRow(qPrintable(set.name)) << set.folder;
}

void ShippedTest::themeInfo()
{
    QFETCH(QString, folder);
    QByteArray bytes;
    QString error;
    QVERIFY2(toolkit::readDataFile(folder + "/thema.txt", toolkit::limits::TextFile, &bytes, &error),
             qPrintable(error));
    spel::ThemeInfo info;
    QVERIFY2(spel::parseThemeInfo(bytes, &info, &error), qPrintable(error));
    QString reason;
    QVERIFY2(!toolkit::Picture::load(picturePath(folder, info.picture), &reason).isNull(), qPrintable(reason));
}

void ShippedTest::picturesLoadAndShow_data()
{
    QTest::addColumn<QString>("path");
    for (const PairsSet &set : shippedSets()) {
        for (const auto &f : shippedFields(set.folder, true))
            QTest::newRow(qPrintable(set.name + ", " + f.first + ": " + f.second)) << picturePath(set.folder, f.second);
    }
}

void ShippedTest::picturesLoadAndShow()
{
    QFETCH(QString, path);
    QString reason;
    const toolkit::Picture picture = toolkit::Picture::load(path, &reason);
    QVERIFY2(!picture.isNull(), qPrintable(reason));
    // Drawn at the size of a card.
    const QImage image = picture.pixmap(QSize(119, 119), 1.0).toImage();
    QCOMPARE(image.size(), QSize(119, 119));
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, y)) > 0;
    QVERIFY2(drawn, "fully transparent");
}

void ShippedTest::namesFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    for (const PairsSet &set : shippedSets()) {
        for (const auto &f : shippedFields(set.folder, false))
            QTest::newRow(qPrintable(set.name + ", " + f.first + ": " + f.second)) << f.second;
    }
}

void ShippedTest::namesFitTheirLabels()
{
    QFETCH(QString, name);
    QVERIFY(!name.trimmed().isEmpty());
    const QFontMetrics metrics(toolkit::layoutFont("Arial", 15.75, true));
    QVERIFY2(metrics.horizontalAdvance(name) <= 148, qPrintable(QString::number(metrics.horizontalAdvance(name))));
}

void ShippedTest::picturesAreDistinct_data()
{
    addSetRows();
}

void ShippedTest::picturesAreDistinct()
{
    QFETCH(QString, folder);
    // The same file may serve both levels; two files with one picture would
    // show the child two identical cards.
    QMap<QByteArray, QString> byContent;
    QSet<QString> seen;
    for (const auto &f : shippedFields(folder, true)) {
        const QString path = picturePath(folder, f.second);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        QVERIFY2(!byContent.contains(hash), qPrintable(path + " = " + byContent.value(hash)));
        byContent.insert(hash, path);
    }
    QVERIFY(seen.size() > 1);
}

void ShippedTest::roundsShowEachThingOnce_data()
{
    addSetRows();
}

// The lines that can meet on one board (r, r+3, ..., r+12) show no picture
// and no name twice at either level: two equal cards, or one card with two
// equal partners, would leave the child guessing.
void ShippedTest::roundsShowEachThingOnce()
{
    QFETCH(QString, folder);
    const QStringList lines = linesOf(folder);
    QVERIFY(lines.size() >= LinesUsed);
    QStringList twice;
    for (int level = 1; level <= 2; ++level) {
        for (int r = 0; r < 3; ++r) {
            QSet<QString> pictures, names;
            for (int i = r; i < LinesUsed; i += 3) {
                const QStringList f = lines[i].split('|');
                for (int member = 0; member < 2; ++member) {
                    const QString picture = f.value((level - 1) * 2 + member);
                    const QString name = f.value(4 + (level - 1) * 2 + member);
                    if (pictures.contains(picture) || names.contains(name))
                        twice << QString("level %1, line %2: %3 %4").arg(level).arg(i + 1).arg(picture, name);
                    pictures.insert(picture);
                    names.insert(name);
                }
            }
        }
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join('\n')));
}

void ShippedTest::everyDrawSetsUp_data()
{
    addSetRows();
}

void ShippedTest::everyDrawSetsUp()
{
    QFETCH(QString, folder);
    const WorkingDirectory here(folder);
    const QString ownPictures = QFileInfo(folder + "/Beeld").canonicalFilePath();
    QStringList messages;
    toolkit::setFatalHandler([&messages](const QString &message) { messages << message; });
    toolkit::setProblemHandler([&messages](const QString &message) { messages << message; });
    // The default handlers end the program or wait for a click; put them back
    // even when a check fails.
    const auto restore = qScopeGuard([] {
        toolkit::setFatalHandler(nullptr);
        toolkit::setProblemHandler(nullptr);
    });

    frmPlonkies w;
    for (int level = 1; level <= 2; ++level) {
        (level == 1 ? w.ui().optNiveau1 : w.ui().optNiveau2)->click();
        for (int reeks = 1; reeks <= 6; ++reeks) {
            for (int omkeer = 1; omkeer <= 2; ++omkeer) {
                w.random().queue({reeks, omkeer, 1});
                w.Form_Load();
                QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
                for (int k = 0; k < 4; ++k) {
                    for (const auto *image : {w.ui().imgBeeld1[k], w.ui().imgBeeld3[k]}) {
                        QVERIFY(!image->picture().isNull());
                        // From the set's own folder, not the game's pictures.
                        QVERIFY2(QFileInfo(image->picture().path()).canonicalFilePath().startsWith(ownPictures + '/'),
                                 qPrintable(image->picture().path()));
                    }
                }
            }
        }
    }
}

// Neighbouring name labels overlap (148 px wide, 128 px apart), so two long
// names in one row can run together although each fits its own label: at
// least a space must stay between the texts, in every draw.
void ShippedTest::namesInOneRowStayApart_data()
{
    addSetRows();
}

void ShippedTest::namesInOneRowStayApart()
{
    QFETCH(QString, folder);
    const WorkingDirectory here(folder);
    QStringList messages;
    toolkit::setFatalHandler([&messages](const QString &message) { messages << message; });
    toolkit::setProblemHandler([&messages](const QString &message) { messages << message; });
    const auto restore = qScopeGuard([] {
        toolkit::setFatalHandler(nullptr);
        toolkit::setProblemHandler(nullptr);
    });

    frmPlonkies w;
    QStringList touching;
    for (int level = 1; level <= 2; ++level) {
        (level == 1 ? w.ui().optNiveau1 : w.ui().optNiveau2)->click();
        for (int reeks = 1; reeks <= 6; ++reeks) {
            for (int omkeer = 1; omkeer <= 2; ++omkeer) {
                for (int schikking = 1; schikking <= 4; ++schikking) {
                    w.random().queue({reeks, omkeer, schikking});
                    w.Form_Load();
                    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
                    for (const auto *row : {&w.ui().lblBeeld3, &w.ui().lblBeeld2}) {
                        for (int j = 0; j < 3; ++j) {
                            for (int k = j + 1; k < 4; ++k) {
                                const toolkit::Label *left = (*row)[j];
                                const toolkit::Label *right = (*row)[k];
                                if (left->y() != right->y())
                                    continue;
                                const QFontMetrics metrics(left->font());
                                const int leftEnd = left->geometry().center().x()
                                                    + metrics.horizontalAdvance(left->caption()) / 2;
                                const int rightStart = right->geometry().center().x()
                                                       - metrics.horizontalAdvance(right->caption()) / 2;
                                if (rightStart - leftEnd < metrics.horizontalAdvance(' '))
                                    touching << QString("level %1: '%2' '%3'")
                                                    .arg(level)
                                                    .arg(left->caption(), right->caption());
                            }
                        }
                    }
                }
            }
        }
    }
    touching.removeDuplicates();
    QVERIFY2(touching.isEmpty(), qPrintable(touching.join('\n')));
}

void ShippedTest::libraryIndex()
{
    const QList<spel::LibraryPicture> pictures = shippedLibrary();
    QVERIFY2(pictures.size() >= 300, qPrintable(QString::number(pictures.size())));
    QSet<QString> files, names;
    for (const auto &p : pictures) {
        QVERIFY2(!files.contains(p.file), qPrintable(p.file));
        QVERIFY2(!names.contains(p.name), qPrintable(p.name));
        files.insert(p.file);
        names.insert(p.name);
        QVERIFY2(!p.searchWords.isEmpty(), qPrintable(p.name));
    }
}

// Every library picture loads, and its name fits a card's label, so any of
// them can go into a pairs file.
void ShippedTest::libraryPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    for (const auto &p : shippedLibrary())
        QTest::newRow(qPrintable(p.fullName)) << p.file << p.name;
}

void ShippedTest::libraryPictures()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QString reason;
    QVERIFY2(!toolkit::Picture::load(toolkit::Directories::programPath("\\Bibliotheek\\" + file), &reason).isNull(),
             qPrintable(reason));
    const QFontMetrics metrics(toolkit::layoutFont("Arial", 15.75, true));
    QVERIFY2(metrics.horizontalAdvance(name) <= 148, qPrintable(QString::number(metrics.horizontalAdvance(name))));
}

void ShippedTest::soundsLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("blip") << "\\Geluid\\blip.wav";
    QTest::newRow("goed") << "\\Geluid\\goed.wav";
}

void ShippedTest::soundsLoad()
{
    QFETCH(QString, file);
    QVERIFY2(SDL_Init(SDL_INIT_AUDIO) == 0, SDL_GetError());
    const auto quit = qScopeGuard([] { SDL_Quit(); });
    QVERIFY2(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, Mix_GetError());
    const auto close = qScopeGuard([] { Mix_CloseAudio(); });

    Mix_Chunk *chunk = Mix_LoadWAV(qPrintable(toolkit::Directories::programPath(file)));
    QVERIFY2(chunk, Mix_GetError());
    const Uint32 length = chunk->alen;
    Mix_FreeChunk(chunk);
    // At least a hundredth of a second of 16-bit stereo: more than a header.
    QVERIFY2(length >= 44100 / 100 * 2 * 2, qPrintable(QString::number(length)));
}

QTEST_MAIN(ShippedTest)
#include "tst_shipped.moc"
