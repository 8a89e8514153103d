/*
 * Builds a throwaway program directory for tests of the board window, and drives that window with
 * simulated mouse events. The fixture's constructor fills the directory first, then points the
 * process's environment, current directory and message handlers at it; the destructor undoes this
 * before the directory is removed. All of that state belongs to the whole process, and the
 * destructor resets the handlers and program directory to nothing rather than to earlier values,
 * so only one fixture should live at a time. The drag helpers work in window coordinates and need
 * a window that showForTest has already shown.
 */
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/files/Directories.h"
#include "toolkit/platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <sys/resource.h>

using namespace board;

namespace {
const char *const InterfacePictures[] = {"knop-info.svg",     "knop-muziek.svg",    "knop-muziekkeuze.svg",
                                         "knop-help.svg",     "knop-instellen.svg", "knop-sluiten.svg",
                                         "ogen.svg",          "pupil.svg",          "oog0.svg",
                                         "oog1.svg",          "oog2.svg",           "oog3.svg",
                                         "cursor-pijl.svg",   "cursor-hand.svg",    "zomtek.svg",
                                         "plonkies-icoon.svg"};
}

FullDisk::FullDisk(long long limit)
{
    // The signal is ignored before the limit drops, because its default action would end the
    // process at the first write past it. With a limit of 0 a file can still be created, but its
    // first byte fails.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    m_previous = size.rlim_cur;
    size.rlim_cur = rlim_t(limit);
    setrlimit(RLIMIT_FSIZE, &size);
}

FullDisk::~FullDisk()
{
    // The limit is read again so that the hard limit goes back unchanged beside the restored soft
    // one. The signal's handler returns last, once large writes are allowed again.
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = rlim_t(m_previous);
    setrlimit(RLIMIT_FSIZE, &size);
    std::signal(SIGXFSZ, m_previousHandler);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening creates the file but not its folder, so the folder must exist; failure ends the test
    // run.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

void writeSvg(const QString &path, const QString &colour)
{
    writeFile(path, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                                   "viewBox=\"0 0 32 32\"><circle cx=\"16\" cy=\"16\" r=\"14\" fill=\"%1\"/></svg>")
                        .arg(colour)
                        .toUtf8());
}

QStringList BoardFixture::standardLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n) {
        lines << QStringLiteral("\\Beeld\\a%1.svg|\\Beeld\\b%1.svg|\\Beeld\\aa%1.svg|\\Beeld\\bb%1.svg|"
                                "a%1|b%1|aa%1|bb%1")
                     .arg(n);
    }
    return lines;
}

BoardFixture::BoardFixture(const QStringList &pairsLines)
{
    const QString realProgramDir = QCoreApplication::applicationDirPath();
    // The folders come first, since neither QFile::copy nor writeFile makes one.
    QDir(dir()).mkpath(QStringLiteral("Beeld"));
    QDir(dir()).mkpath(QStringLiteral("Data"));
    QDir(dir()).mkpath(QStringLiteral("Geluid"));
    for (const char *name : InterfacePictures)
        QFile::copy(realProgramDir + "/Beeld/" + name, dir() + "/Beeld/" + name);
    for (const char *name : {"blip.wav", "goed.wav"})
        QFile::copy(realProgramDir + "/Geluid/" + name, dir() + "/Geluid/" + name);
    writePictures(pairsLines);
    writePairsFile(pairsLines.join(QLatin1Char('\n')).toUtf8() + '\n');

    toolkit::Directories::setProgramDirectory(dir());
    // Settings start from nothing stored, and no test's settings reach another.
    m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir()));
    m_previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir()));
    m_previousConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(schoolConfigDir()));
    m_previousDataDirs = qgetenv("XDG_DATA_DIRS");
    QDir().mkpath(schoolDataDir() + "/plonkies/schoolthemas");
    // The system's folders stay after it: Qt finds its MIME data there.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(schoolDataDir()) + ':'
                                 + (m_previousDataDirs.isEmpty() ? "/usr/local/share:/usr/share" : m_previousDataDirs));
    m_previousCurrent = QDir::currentPath();
    QDir::setCurrent(dir());
    toolkit::setFatalHandler([this](const QString &message) { fatalMessages << message; });
    toolkit::setProblemHandler([this](const QString &message) { problemMessages << message; });
}

BoardFixture::~BoardFixture()
{
    // Both handlers capture this, so they must go before the message lists they append to are
    // destroyed.
    toolkit::setFatalHandler(nullptr);
    toolkit::setProblemHandler(nullptr);
    // The temporary directory is removed when m_dir is destroyed, after this body, so the process
    // has to leave it here.
    QDir::setCurrent(m_previousCurrent);
    toolkit::Directories::setProgramDirectory(QString());
    // A variable that was unset comes back set but empty, which the XDG base directory rules treat
    // alike.
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    qputenv("XDG_DATA_HOME", m_previousData);
    qputenv("XDG_CONFIG_DIRS", m_previousConfigDirs);
    qputenv("XDG_DATA_DIRS", m_previousDataDirs);
}

void BoardFixture::writePairsFile(const QByteArray &bytes)
{
    writeFile(dir() + "/Data/plonkies.txt", bytes);
}

void BoardFixture::writePictures(const QStringList &pairsLines)
{
    int colour = 0;
    for (const QString &line : pairsLines) {
        for (const QString &field : line.split(QLatin1Char('|'))) {
            if (field.startsWith(QLatin1String("\\Beeld\\")) && field.endsWith(QLatin1String(".svg"))) {
                // The field keeps its leading backslash, which becomes the separator:
                // \Beeld\a1.svg ends up as /Beeld/a1.svg under dir().
                QString path = dir() + field;
                path.replace(QLatin1Char('\\'), QLatin1Char('/'));
                // Each picture gets the next colour, first #010203, then #020406; the mask and
                // zero padding keep it at six hex digits.
                writeSvg(path, QStringLiteral("#%1").arg((colour += 0x10203) & 0xFFFFFF, 6, 16, QLatin1Char('0')));
            }
        }
    }
}

void showForTest(frmPlonkies &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("the main window did not show");
}

QPoint centreIn(frmPlonkies &w, QWidget *control)
{
    return control->mapTo(&w, control->rect().center());
}

int matchingTarget(frmPlonkies &w, int card)
{
    for (int j = 0; j < 4; ++j) {
        if (w.ui().imgBeeld2[j]->tag() == w.ui().imgBeeld1[card]->tag())
            return j;
    }
    return -1;
}

void dragCardTo(frmPlonkies &w, int card, QPoint windowPoint, Qt::MouseButton button)
{
    QWindow *window = w.windowHandle();
    const QPoint start = centreIn(w, w.ui().imgBeeld1[card]);
    QTest::mousePress(window, button, {}, start);
    const int steps = 4;
    // The steps lie at a quarter, half, three quarters and the whole way: from x 100 to 300 they
    // are 150, 200, 250 and 300. The last move is thus already at the release point.
    for (int s = 1; s <= steps; ++s)
        QTest::mouseMove(window, start + (windowPoint - start) * s / steps);
    QTest::mouseRelease(window, button, {}, windowPoint);
}

void completeExercise(frmPlonkies &w)
{
    // The target is looked up afresh for each card, after the previous drop, and its index also
    // selects the shpPunt to drop on.
    for (int i = 0; i < 4; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
}

QString spokenWordFixturePath()
{
    return QFINDTESTDATA("data/voice/olifant.raw");
}

QVector<qint16> spokenWordFixture()
{
    QFile file(spokenWordFixturePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The file is bare samples without a header, copied in the machine's own byte order. An odd
    // last byte is dropped: 5 bytes give 2 samples. An empty result also stands for a file that
    // can't be opened.
    QVector<qint16> samples(bytes.size() / 2);
    memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}
