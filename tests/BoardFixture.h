#pragma once
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// A program directory of its own in a temp dir: the real interface pictures,
// a pairs file from the given lines, and a small picture for every picture
// field in them. It is also the current directory, and fatal errors and the
// messages the game plays on after are recorded instead of shown.
class BoardFixture
{
public:
    // Line n (1-based): a<n>.svg|b<n>.svg|aa<n>.svg|bb<n>.svg|a<n>|b<n>|aa<n>|bb<n>,
    // the pictures under \Beeld\: "a"/"b" at level 1, "aa"/"bb" at level 2.
    static QStringList standardLines(int count = 15);

    explicit BoardFixture(const QStringList &pairsLines = standardLines());
    ~BoardFixture();

    QString dir() const { return m_dir.path(); }
    // The user's config folder while the fixture lives ($XDG_CONFIG_HOME).
    QString configDir() const { return m_dir.filePath(QStringLiteral("config")); }
    // The user's data folder while the fixture lives ($XDG_DATA_HOME): no
    // teacher's themes but the test's own.
    QString dataDir() const { return m_dir.filePath(QStringLiteral("userdata")); }
    // A school's: $XDG_CONFIG_DIRS, and the first of $XDG_DATA_DIRS, whose
    // plonkies/schoolthemas is there and empty, so no machine's own counts.
    QString schoolConfigDir() const { return m_dir.filePath(QStringLiteral("schoolconfig")); }
    QString schoolDataDir() const { return m_dir.filePath(QStringLiteral("schooldata")); }
    void writePairsFile(const QByteArray &bytes);
    void writePictures(const QStringList &pairsLines);
    QStringList fatalMessages;
    QStringList problemMessages;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    QByteArray m_previousConfig;
    QByteArray m_previousData;
    QByteArray m_previousConfigDirs;
    QByteArray m_previousDataDirs;
};

// While it lives, this process can write no file beyond limit bytes, as on a
// full disk: a write past it fails (EFBIG, SIGXFSZ ignored) instead of
// reaching the disk. Only the soft limit changes, so it is lifted again.
class FullDisk
{
public:
    explicit FullDisk(long long limit = 0);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    unsigned long long m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

// Writes the bytes to the file, replacing what was there.
void writeFile(const QString &path, const QByteArray &bytes);
// Writes a small valid SVG picture.
void writeSvg(const QString &path, const QString &colour = QStringLiteral("#3080ff"));

namespace board {
class frmPlonkies;
}
class QPoint;
class QWidget;

// Shows the main window at its restored size and waits until it is on screen.
void showForTest(board::frmPlonkies &w);
// The middle of a control, in the window's coordinates.
QPoint centreIn(board::frmPlonkies &w, QWidget *control);
// The target whose key matches card i's Tag, or -1.
int matchingTarget(board::frmPlonkies &w, int card);
// Presses card i with the real mouse, moves through the window in steps and
// lets go at the given point of the window.
void dragCardTo(board::frmPlonkies &w, int card, QPoint windowPoint, Qt::MouseButton button = Qt::LeftButton);
// Drops every card on its own target.
void completeExercise(board::frmPlonkies &w);

// A spoken word as a microphone gives it to SDL's disk driver ("olifant",
// 16-bit mono at 44100 Hz, faint room noise around it; tools/make-voice-fixture).
QString spokenWordFixturePath();
QVector<qint16> spokenWordFixture();
