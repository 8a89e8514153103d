// The Maker's two waits a teacher feels: a library search while typing, and
// opening a theme of 15 lines with 60 pictures (the pairs file read, a
// thumbnail of every picture). Each open is of a fresh copy of the theme, so
// no cache helps; the figures are the median and the slowest of the runs,
// wall clock and CPU of this thread.
#include "maker/LibrarySearch.h"
#include "maker/MakerWindow.h"
#include "maker/PictureImport.h"
#include "pairs/Contrast.h"
#include "pairs/PairsReader.h"
#include "pairs/ThemeCheck.h"
#include "pairs/Themes.h"
#include "spel/PairsFile.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/Directories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

using namespace pairs;

namespace {

constexpr int Runs = 15;
const QSize Thumbnail(96, 96);

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Times
{
    QList<double> wall, cpu;
    template<typename Work>
    void time(Work work)
    {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        work();
        wall << timer.nsecsElapsed() / 1e6;
        cpu << threadCpuMs() - cpuStart;
    }
    static double median(QList<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    }
    void report(const char *what) const
    {
        // The aim is 100 ms; on a machine shared with other work the wall clock
        // also counts waiting for a core, which the CPU time does not.
        qInfo("%s: median %.1f ms (CPU %.1f ms), slowest %.1f ms, of %d; aim 100 ms: %s", what, median(wall),
              median(cpu), *std::max_element(wall.cbegin(), wall.cend()), int(wall.size()),
              median(wall) < 100  ? "met"
              : median(cpu) < 100 ? "met in CPU time, not on the wall clock"
                                  : "missed");
    }
};

// The paleness measure as it was, pow() and cbrt() for every pixel: the
// baseline the checker's measure is timed against, with the same result.
double paleShareAsBefore(const QImage &picture, QColor background)
{
    using Lab = std::array<double, 3>;
    const auto lab = [](QColor colour) -> Lab {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const double r = linear(colour.red()), g = linear(colour.green()), b = linear(colour.blue());
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        const double x = f((r * 0.4124 + g * 0.3576 + b * 0.1805) / 0.95047);
        const double y = f(r * 0.2126 + g * 0.7152 + b * 0.0722);
        const double z = f((r * 0.0193 + g * 0.1192 + b * 0.9505) / 1.08883);
        return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
    };
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const Lab bg = lab(background);
    QList<quint8> state(qsizetype(w) * h, 0); // 0 shows, 1 faint, 2 reached
    QList<qsizetype> todo;
    qsizetype area = 0, merged = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const qsizetype i = qsizetype(y) * w + x;
            if (qAlpha(row[x]) < 128) {
                state[i] = 2;
                todo.append(i);
                continue;
            }
            ++area;
            const Lab c = lab(QColor::fromRgb(row[x]));
            if (std::hypot(c[0] - bg[0], c[1] - bg[1], c[2] - bg[2]) >= pairs::contrast::MaxFaintDistance)
                continue;
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            state[i] = edge ? 2 : 1;
            if (edge) {
                todo.append(i);
                ++merged;
            }
        }
    }
    while (!todo.isEmpty()) {
        const qsizetype i = todo.takeLast();
        const int x = int(i % w);
        for (const qsizetype j : {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, i - w, i + w}) {
            if (j >= 0 && j < state.size() && state[j] == 1) {
                state[j] = 2;
                ++merged;
                todo.append(j);
            }
        }
    }
    return area ? double(merged) / area : 0;
}

} // namespace

class MakerBench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_library.load(maker::LibrarySearch::defaultFolder(), &error), qPrintable(error));
    }

    void librarySearch()
    {
        // What a teacher types, letter by letter.
        const QStringList typed{"k",   "ko",   "koe", "b",  "bo",    "boe",        "boer", "boerderij", "d", "di",
                                "die", "dier", "a",   "ap", "appel", "rode appel", "ijs",  "fruit",     "e", "een oog"};
        Times times;
        int found = 0;
        for (int run = 0; run < Runs; ++run) {
            times.time([&] {
                for (const QString &text : typed)
                    found += int(m_library.find(text).size());
            });
        }
        QVERIFY(found > 0);
        times.report(qPrintable(QStringLiteral("library search, %1 searches of %2 pictures")
                                    .arg(typed.size())
                                    .arg(m_library.all().size())));
        const double each = Times::median(times.wall) / typed.size();
        qInfo("library search: %.2f ms a search; aim 100 ms: %s", each, each < 100 ? "met" : "missed");
    }

    // The paleness measure of a check (the slow part of checking a theme's
    // pictures), over 62 library pictures at the size judged, on the board's
    // two backgrounds, against the measure as it was.
    void judgePaleness()
    {
        QList<QImage> shown;
        const QList<spel::LibraryPicture> all = m_library.all();
        for (int i = 0; i < 62; ++i) {
            const toolkit::Picture picture = toolkit::Picture::load(m_library.pathOf(all.at(i * 6)));
            const int side = pairs::contrast::JudgedSize;
            shown << picture.pixmap(QSize(side, side), 1.0).toImage();
        }
        const QColor backgrounds[] = {toolkit::Grey, toolkit::PaleYellow};
        Times before, now;
        QList<double> old, current;
        for (int run = 0; run < Runs; ++run) {
            old.clear();
            current.clear();
            before.time([&] {
                for (const QImage &image : std::as_const(shown))
                    for (const QColor &background : backgrounds)
                        old << paleShareAsBefore(image, background);
            });
            now.time([&] {
                for (const QImage &image : std::as_const(shown))
                    for (const QColor &background : backgrounds)
                        current << pairs::contrast::mergedShare(image, background);
            });
        }
        QCOMPARE(current, old);
        before.report("paleness of 62 pictures on 2 backgrounds, as before");
        now.report("paleness of 62 pictures on 2 backgrounds");
        qInfo("ratio %.2f (CPU %.2f)", Times::median(now.wall) / Times::median(before.wall),
              Times::median(now.cpu) / Times::median(before.cpu));
    }

    void openTheme_data()
    {
        QTest::addColumn<bool>("photos");
        QTest::newRow("library pictures") << false;
        QTest::newRow("own photos") << true;
    }
    void openTheme()
    {
        QFETCH(bool, photos);
        // 60 different pictures: from the library, or photos as an import keeps them.
        QList<QByteArray> pictures;
        const QList<spel::LibraryPicture> all = m_library.all();
        for (int i = 0; i < 60; ++i) {
            if (!photos) {
                QFile file(m_library.pathOf(all.at(i * 5)));
                QVERIFY(file.open(QIODevice::ReadOnly));
                pictures << file.readAll();
                continue;
            }
            QImage photo(maker::MaxPictureSide, maker::MaxPictureSide * 3 / 4, QImage::Format_RGB32);
            for (int y = 0; y < photo.height(); ++y)
                for (int x = 0; x < photo.width(); ++x)
                    photo.setPixel(x, y, qRgb((x * 7 + i * 13) % 256, (y * 5 + x) % 256, (x ^ y) % 256));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "jpg", 90);
            pictures << bytes;
        }
        const QString suffix = photos ? QStringLiteral("jpg") : QStringLiteral("svg");
        QByteArray lines;
        for (int n = 0; n < 15; ++n)
            lines += QStringLiteral("\\Beeld\\p%1.%5|\\Beeld\\p%2.%5|\\Beeld\\p%3.%5|\\Beeld\\p%4.%5|a|b|c|d\n")
                         .arg(4 * n)
                         .arg(4 * n + 1)
                         .arg(4 * n + 2)
                         .arg(4 * n + 3)
                         .arg(suffix)
                         .toUtf8();
        QStringList themes;
        for (int run = 0; run < Runs; ++run) {
            const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(suffix).arg(run));
            QDir().mkpath(folder + "/Data");
            QDir().mkpath(folder + "/Beeld");
            QFile pairs(folder + "/Data/plonkies.txt");
            QVERIFY(pairs.open(QIODevice::WriteOnly));
            pairs.write(lines);
            pairs.close();
            for (int i = 0; i < 60; ++i) {
                QFile file(QStringLiteral("%1/Beeld/p%2.%3").arg(folder).arg(i).arg(suffix));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(pictures.at(i));
            }
            themes << folder;
        }
        Times times;
        int shown = 0;
        for (const QString &folder : std::as_const(themes)) {
            times.time([&] {
                const QString pairsFile = folder + "/Data/plonkies.txt";
                spel::PairsFile file;
                QString error;
                if (!loadPairs(pairsFile, &file, &error))
                    return;
                for (int line = 1; line <= file.lineCount(); ++line) {
                    const QStringList fields = file.fields(line);
                    for (int f = 0; f < 4; ++f) {
                        const QString path = toolkit::Directories::findPicture(pairsFile, fields.value(f));
                        shown += maker::thumbnail(path, Thumbnail).isNull() ? 0 : 1;
                    }
                }
            });
        }
        QCOMPARE(shown, 60 * Runs);
        times.report(qPrintable(QStringLiteral("opening a theme of 15 lines, 60 %1").arg(QTest::currentDataTag())));
    }

    // A themes folder as a school may grow one, or as a fault may leave it:
    // listing it, as the game's chooser and the Maker's list do, and the
    // Maker's window opening on it.
    void listThemes_data()
    {
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("emptyFolders");
        QTest::newRow("5 themes") << 5 << 0;
        QTest::newRow("500 themes") << 500 << 0;
        QTest::newRow("100000 empty folders and 5 themes") << 5 << 100000;
    }
    void listThemes()
    {
        QFETCH(int, themes);
        QFETCH(int, emptyFolders);
        QTemporaryDir data;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        const QString root = pairs::Themes::userFolder();
        const QString shipped = toolkit::Directories::programDirectory() + "/Themas/boerderij";
        QFile pairs(shipped + "/Data/plonkies.txt");
        QVERIFY(pairs.open(QIODevice::ReadOnly));
        const QByteArray lines = pairs.readAll();
        QFile koe(shipped + "/Beeld/koe.svg");
        QVERIFY(koe.open(QIODevice::ReadOnly));
        const QByteArray picture = koe.readAll();
        for (int n = 0; n < themes; ++n) {
            const QString folder = QStringLiteral("%1/thema-%2").arg(root).arg(n, 4, 10, QLatin1Char('0'));
            QDir().mkpath(folder + "/Data");
            QDir().mkpath(folder + "/Beeld");
            QFile file(folder + "/Data/plonkies.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lines);
            QFile info(folder + "/thema.txt");
            QVERIFY(info.open(QIODevice::WriteOnly));
            info.write(QStringLiteral("naam|Thema %1\nbeeld|\\Beeld\\koe.svg\n").arg(n).toUtf8());
            QFile card(folder + "/Beeld/koe.svg");
            QVERIFY(card.open(QIODevice::WriteOnly));
            card.write(picture);
            // Every card the pairs name, so the board's check looks all of them up.
            for (const QString &name : QDir(shipped + "/Beeld").entryList(QDir::Files)) {
                if (name != QLatin1String("koe.svg"))
                    QFile::link(shipped + "/Beeld/" + name, folder + "/Beeld/" + name);
            }
        }
        for (int n = 0; n < emptyFolders; ++n)
            QDir().mkpath(QStringLiteral("%1/leeg-%2").arg(root).arg(n));
        Times list;
        Times window;
        // The game's settings panel: the list with every theme checked, the
        // first opening and the ones after it, which the check's cache serves.
        Times firstOpening, laterOpenings;
        int listed = 0;
        int marked = 0;
        for (int run = 0; run < 5; ++run) {
            list.time([&] { listed = int(pairs::Themes::list().size()); });
            window.time([&] { maker::MakerWindow maker; });
            (run == 0 ? firstOpening : laterOpenings).time([&] {
                marked = 0;
                for (const pairs::Theme &theme : pairs::Themes::list())
                    marked += pairs::ThemeCheck::of(theme.pairsFile).verdict != pairs::ThemeCheck::Verdict::Playable;
            });
        }
        qInfo("%s: %d marked", QTest::currentDataTag(), marked);
        firstOpening.report(qPrintable(
            QStringLiteral("the settings panel's list checked, first opening, %1").arg(QTest::currentDataTag())));
        laterOpenings.report(qPrintable(
            QStringLiteral("the settings panel's list checked, later openings, %1").arg(QTest::currentDataTag())));
        qInfo("%s: %d listed", QTest::currentDataTag(), listed);
        list.report(qPrintable(QStringLiteral("listing the themes, %1").arg(QTest::currentDataTag())));
        window.report(qPrintable(QStringLiteral("the Maker's window made, %1").arg(QTest::currentDataTag())));
        qputenv("XDG_DATA_HOME", previous);
    }

private:
    QTemporaryDir m_dir;
    maker::LibrarySearch m_library;
};

QTEST_MAIN(MakerBench)
#include "bench_maker.moc"
