// The Maker's import of a colleague's theme zip, with the real libzip, Qt's
// picture plugins and the game's picture loader, over any bytes as the zip
// file. Besides not crashing or hanging: nothing is written outside the
// themes folder, no unpacking folder is left behind, a refusal says why, and
// an imported theme is one plain folder of a theme's own files.
#include "maker/ThemeArchive.h"
#include "toolkit/platform/WindowManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// The error boxes' window manager call: no window is shown here, and the
// window code would bring X11 into the fuzzer.
void toolkit::windowmanager::withoutMinimiseButton(QWidget *)
{
}

namespace {

QString root;

QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool isThemeFile(const QString &name)
{
    static const QRegularExpression allowed(
        QStringLiteral("^(Data/plonkies\\.txt|Data/Uitspraak\\.txt|thema\\.txt|Beeld/[^/]+)$"));
    return allowed.match(name).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The picture loader asks the screen's pixel ratio, as in the Maker.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // In memory when there is room: each input is written, unpacked and removed.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    root = QStringLiteral("%1/fuzz_themezip-%2").arg(base).arg(::getpid());
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/themas"));
    std::atexit([] { QDir(root).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString zip = root + QStringLiteral("/in.zip");
    const QString themes = root + QStringLiteral("/themas");
    {
        QFile file(zip);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            abort();
    }
    QString error;
    const QString folder = maker::importTheme(zip, themes, &error);
    if (everythingIn(root) != QStringList({QStringLiteral("in.zip"), QStringLiteral("themas")}))
        abort();
    const QStringList left = everythingIn(themes);
    if (folder.isEmpty()) {
        if (!error.startsWith(QStringLiteral("Dit thema kan niet ingelezen worden: ")) || !left.isEmpty())
            abort();
        return 0;
    }
    if (left != QStringList{folder.section(QLatin1Char('/'), -1)} || folder != themes + QLatin1Char('/') + left.first()
        || left.first().startsWith(QLatin1Char('.')))
        abort();
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()
            || (info.isDir() ? name != QLatin1String("Data") && name != QLatin1String("Beeld")
                             : !info.isFile() || !isThemeFile(name)))
            abort();
    }
    QDir(folder).removeRecursively();
    return 0;
}
