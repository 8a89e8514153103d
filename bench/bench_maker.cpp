// The Maker's waits a teacher feels: a library search while typing, and
// opening a theme of 15 lines with 60 pictures (the pairs file read, a
// thumbnail of every picture). Each open is of a fresh copy of the theme, so
// no cache helps; the figures are the median and the slowest of the runs,
// wall clock and CPU of this thread. In the window itself: a keystroke in the
// library search until the results are painted, a name typed on a card until
// the check's problems are painted, and a theme opened until painted.
#include "maker/CardCell.h"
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
#include <QLineEdit>
#include <QListWidget>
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

double percentile(QList<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v.at(qMin(v.size() - 1, qsizetype(share * v.size())));
}

// Waits, handling events, until widget has painted after what was just done;
// the wall clock from start to then, in ms.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    double waitFrom(const QElapsedTimer &start)
    {
        // Painted in a pass of the event loop; the time is taken once that pass is over.
        while (!m_painted && start.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_painted = false;
        return start.nsecsElapsed() / 1e6;
    }
    void reset() { m_painted = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_widget;
    bool m_painted = false;
};

// A theme of the teacher's own: 15 lines of 60 library pictures, named by their files.
QString writeOwnTheme(const QString &folder, const maker::LibrarySearch &library, int offset)
{
    QDir().mkpath(folder + "/Data");
    QDir().mkpath(folder + "/Beeld");
    const QList<spel::LibraryPicture> all = library.all();
    QByteArray lines;
    for (int n = 0; n < 15; ++n) {
        QStringList fields, names;
        for (int f = 0; f < 4; ++f) {
            const spel::LibraryPicture &picture = all.at((offset + (4 * n + f) * 5) % all.size());
            QFile::copy(library.pathOf(picture), folder + "/Beeld/" + picture.file);
            fields << "\\Beeld\\" + picture.file;
            names << QFileInfo(picture.file).completeBaseName();
        }
        lines += (fields.join('|') + '|' + names.join('|') + "\r\n").toUtf8();
    }
    QFile pairs(folder + "/Data/plonkies.txt");
    if (!pairs.open(QIODevice::WriteOnly))
        return {};
    pairs.write(lines);
    QFile info(folder + "/thema.txt");
    if (!info.open(QIODevice::WriteOnly))
        return {};
    info.write(QStringLiteral("naam|%1\r\nbeeld|\\Beeld\\%2\r\n")
                   .arg(QFileInfo(folder).fileName(), all.at(offset % all.size()).file)
                   .toUtf8());
    return folder;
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

    // The window as a teacher has it: her own theme of 60 pictures open.
    // Typing the first words of every eighth picture's name in the library
    // search, letter by letter, the field emptied before each word: each
    // keystroke until the results are painted.
    void typeInSearch()
    {
        QTemporaryDir data;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QVERIFY(!writeOwnTheme(pairs::Themes::userFolder() + "/eigen", m_library, 0).isEmpty());
        maker::MakerWindow window;
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Her first look at the window before she types.
        QTest::qWait(1000);
        QLineEdit *search = window.searchField();
        search->setFocus();
        PaintWatch watch(window.results()->viewport());
        QList<double> keystrokes;
        const QList<spel::LibraryPicture> all = m_library.all();
        for (qsizetype i = 0; i < all.size(); i += 8) {
            const QString word = all.at(i).name.section(QLatin1Char(' '), 0, 0);
            search->selectAll();
            if (!search->text().isEmpty()) {
                watch.reset();
                QElapsedTimer start;
                start.start();
                QTest::keyClick(search, Qt::Key_Backspace);
                keystrokes << watch.waitFrom(start);
            }
            for (const QChar c : word) {
                watch.reset();
                QElapsedTimer start;
                start.start();
                QTest::keyClicks(search, QString(c));
                keystrokes << watch.waitFrom(start);
            }
            QVERIFY(window.results()->count() > 0);
        }
        qputenv("XDG_DATA_HOME", previous);
        qInfo("keystroke in the library search to the results painted, %d keystrokes: median %.1f ms, p90 %.1f, "
              "p95 %.1f, slowest %.1f; aim p95 < 16 ms: %s",
              int(keystrokes.size()), Times::median(keystrokes), percentile(keystrokes, 0.9),
              percentile(keystrokes, 0.95), *std::max_element(keystrokes.cbegin(), keystrokes.cend()),
              percentile(keystrokes, 0.95) < 16 ? "met" : "missed");
    }

    // A letter typed in a card's name, as the check runs at every edit: each
    // keystroke until the problems list is painted anew.
    void checkAtEdit()
    {
        QTemporaryDir data;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QVERIFY(!writeOwnTheme(pairs::Themes::userFolder() + "/eigen", m_library, 1).isEmpty());
        maker::MakerWindow window;
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(1000);
        PaintWatch watch(window.problemList()->viewport());
        QList<double> edits;
        for (int line = 1; line <= 15; ++line) {
            QLineEdit *name = window.cell(line, line % 4)->nameEdit();
            name->setFocus();
            name->end(false);
            // A letter added, then taken back: a name too long, a name repeated, and back.
            for (const QString &typed : {QStringLiteral("x"), QStringLiteral("xxxxxxxxxxxxxxxxxx")}) {
                watch.reset();
                QElapsedTimer start;
                start.start();
                QTest::keyClicks(name, typed.left(1));
                edits << watch.waitFrom(start);
                for (int i = 0; i < typed.size(); ++i) {
                    if (i > 0) {
                        watch.reset();
                        start.start();
                        QTest::keyClicks(name, typed.mid(i, 1));
                        edits << watch.waitFrom(start);
                    }
                }
                for (int i = 0; i < typed.size(); ++i) {
                    watch.reset();
                    start.start();
                    QTest::keyClick(name, Qt::Key_Backspace);
                    edits << watch.waitFrom(start);
                }
            }
        }
        QVERIFY(window.problemList()->count() > 0);
        qputenv("XDG_DATA_HOME", previous);
        qInfo("a card's name edited to the problems painted, %d edits: median %.1f ms, p95 %.1f, slowest %.1f; "
              "aim 50 ms: %s",
              int(edits.size()), Times::median(edits), percentile(edits, 0.95),
              *std::max_element(edits.cbegin(), edits.cend()), percentile(edits, 0.95) < 50 ? "met" : "missed");
    }

    // Another of her themes chosen in the window: from the click until the
    // window is painted with it, its check included. Each a fresh theme.
    void openThemeInWindow()
    {
        QTemporaryDir data;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QStringList folders;
        for (int run = 0; run <= Runs; ++run)
            folders << writeOwnTheme(pairs::Themes::userFolder()
                                         + QStringLiteral("/thema-%1").arg(run, 2, 10, QLatin1Char('0')),
                                     m_library, 3 + 7 * run);
        maker::MakerWindow window;
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(1000);
        // The problems are the last thing a theme's opening paints.
        PaintWatch watch(window.problemList()->viewport());
        Times times;
        for (int run = 1; run <= Runs; ++run) {
            watch.reset();
            bool opened = false;
            times.time([&] {
                QElapsedTimer start;
                start.start();
                opened = window.openTheme(folders.at(run));
                watch.waitFrom(start);
            });
            QVERIFY(opened);
            QCOMPARE(window.document()->folder(), folders.at(run));
        }
        // Its check's problems come with it.
        QTRY_VERIFY(window.problemList()->count() > 0);
        qputenv("XDG_DATA_HOME", previous);
        times.report("a theme of 60 pictures opened in the window until painted");
        qInfo("aim 150 ms: %s", Times::median(times.wall) < 150 ? "met" : "missed");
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
