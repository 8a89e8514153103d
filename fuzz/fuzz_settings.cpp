// The settings file: whatever bytes are there, what is read is a value the
// game writes, and writing it gives a file that reads back the same.
#include "pairs/Settings.h"
#include "pairs/Themes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QString settingsFile()
{
    // On a memory file system: every run writes the file twice.
    static QTemporaryDir home(QStringLiteral("/dev/shm/plonkies-fuzz-XXXXXX"));
    static const bool set = qputenv("XDG_CONFIG_HOME", home.path().toUtf8())
                            && QDir().mkpath(home.path() + QStringLiteral("/plonkies"));
    Q_UNUSED(set);
    return pairs::Settings::filePath();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // One warning per run would flood the output.
    qputenv("QT_LOGGING_RULES", "plonkies.settings=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = settingsFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const pairs::StoredSettings read = pairs::Settings::load();
    if ((read.level != 1 && read.level != 2) || read.tune.size() > 1
        || (!read.theme.isEmpty() && !pairs::Themes::isId(read.theme)))
        abort();
    if (!pairs::Settings::save(read) || !(pairs::Settings::load() == read))
        abort();
    return 0;
}
