// The data the game ships with: the pairs file, the pictures and names it
// gives at both levels, and the sound effects.
#include "board/frmPlonkies.h"
#include "toolkit/Directories.h"
#include "toolkit/Errors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Picture.h"
#include "toolkit/TextFile.h"

#include <QCryptographicHash>
#include <QFontMetrics>
#include <QRadioButton>
#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

const int LinesUsed = 15;

QStringList shippedLines()
{
    QStringList lines;
    QString error;
    if (!toolkit::readTextLines(toolkit::Directories::programPath("\\Data\\plonkies.txt"), &lines, &error))
        qWarning("pairs file: %s", qPrintable(error));
    return lines;
}

// Fields of the lines used, as "line, level, member" -> field; fields 0-3
// are pictures, 4-7 names, A and B at level 1, then at level 2.
QList<QPair<QString, QString>> shippedFields(bool pictures)
{
    QList<QPair<QString, QString>> fields;
    const QStringList lines = shippedLines();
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

} // namespace

class ShippedTest : public QObject
{
    Q_OBJECT
private slots:
    void pairsFileShape();
    void picturesLoadAndShow_data();
    void picturesLoadAndShow();
    void namesFitTheirLabels_data();
    void namesFitTheirLabels();
    void picturesAreDistinct();
    void everyDrawSetsUp();
    void namesInOneRowStayApart();
    void soundsLoad_data();
    void soundsLoad();
};

void ShippedTest::pairsFileShape()
{
    const QStringList lines = shippedLines();
    QVERIFY2(lines.size() >= LinesUsed, qPrintable(QString::number(lines.size())));
    for (int i = 0; i < LinesUsed; ++i)
        QVERIFY2(lines[i].split('|').size() == 8, qPrintable(QString("line %1: %2").arg(i + 1).arg(lines[i])));
}

void ShippedTest::picturesLoadAndShow_data()
{
    QTest::addColumn<QString>("field");
    for (const auto &f : shippedFields(true))
        QTest::newRow(qPrintable(f.first + ": " + f.second)) << f.second;
}

void ShippedTest::picturesLoadAndShow()
{
    QFETCH(QString, field);
    QString reason;
    const toolkit::Picture picture = toolkit::Picture::load(toolkit::Directories::programPath(field), &reason);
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
    for (const auto &f : shippedFields(false))
        QTest::newRow(qPrintable(f.first + ": " + f.second)) << f.second;
}

void ShippedTest::namesFitTheirLabels()
{
    QFETCH(QString, name);
    QVERIFY(!name.trimmed().isEmpty());
    const QFontMetrics metrics(toolkit::layoutFont("Arial", 15.75, true));
    QVERIFY2(metrics.horizontalAdvance(name) <= 148, qPrintable(QString::number(metrics.horizontalAdvance(name))));
}

void ShippedTest::picturesAreDistinct()
{
    // The same file may serve both levels; two files with one picture would
    // show the child two identical cards.
    QMap<QByteArray, QString> byContent;
    QSet<QString> seen;
    for (const auto &f : shippedFields(true)) {
        const QString path = toolkit::Directories::programPath(f.second);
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

void ShippedTest::everyDrawSetsUp()
{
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
                    QVERIFY(!w.ui().imgBeeld1[k]->picture().isNull());
                    QVERIFY(!w.ui().imgBeeld3[k]->picture().isNull());
                }
            }
        }
    }
}

// Neighbouring name labels overlap (148 px wide, 128 px apart), so two long
// names in one row can run together although each fits its own label: at
// least a space must stay between the texts, in every draw.
void ShippedTest::namesInOneRowStayApart()
{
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
