#include "toolkit/Settings.h"
#include "toolkit/Logging.h"
#include "toolkit/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace toolkit {

namespace {
// Ours is under 100 bytes; anything much larger is not ours, and is not read.
constexpr qint64 MaxFileSize = 4 * limits::KiB;
const QString LevelKey = QStringLiteral("level");
const QString SoundKey = QStringLiteral("sound");
const QString MusicKey = QStringLiteral("music");
const QString TuneKey = QStringLiteral("tune");
const QString BigBoardKey = QStringLiteral("bigBoard");
const QString ThemeKey = QStringLiteral("theme");
// A theme id is a folder name with a short prefix.
constexpr int MaxThemeId = 300;

// QSettings reads almost any bytes as INI without complaint, so a file counts
// as ours only when it holds our four keys, each with a value we write, and
// no keys but those and the ones later versions added (a file from before
// them still counts).
bool readValues(const QString &path, StoredSettings *out, QString *why)
{
    if (!isOrdinaryFile(path)) {
        *why = QStringLiteral("not an ordinary file that can be read");
        return false;
    }
    if (QFileInfo(path).size() > MaxFileSize) {
        *why = QStringLiteral("larger than %1 bytes").arg(MaxFileSize);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *why = QStringLiteral("not in INI form");
        return false;
    }
    QStringList keys = file.allKeys();
    keys.sort();
    const QStringList required{LevelKey, MusicKey, SoundKey, TuneKey};
    const QStringList optional{BigBoardKey, ThemeKey};
    for (const QString &key : keys) {
        if (!required.contains(key) && !optional.contains(key)) {
            *why = QStringLiteral("an unknown key %1").arg(key);
            return false;
        }
    }
    for (const QString &key : required) {
        if (!keys.contains(key)) {
            *why = QStringLiteral("no key %1").arg(key);
            return false;
        }
    }
    const QString level = file.value(LevelKey).toString();
    const QString sound = file.value(SoundKey).toString();
    const QString music = file.value(MusicKey).toString();
    const QString tune = file.value(TuneKey).toString();
    const QString bigBoard = file.value(BigBoardKey, QStringLiteral("false")).toString();
    const auto isSwitch = [](const QString &v) { return v == QLatin1String("true") || v == QLatin1String("false"); };
    const bool tuneOk = tune.isEmpty()
                        || (tune.size() == 1 && tune.at(0) >= QLatin1Char('1') && tune.at(0) <= QLatin1Char('7'));
    const QString theme = file.value(ThemeKey).toString();
    const bool themeOk = theme.size() <= MaxThemeId
                         && std::none_of(theme.cbegin(), theme.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if ((level != QLatin1String("1") && level != QLatin1String("2")) || !isSwitch(sound) || !isSwitch(music) || !tuneOk
        || !isSwitch(bigBoard) || !themeOk) {
        *why = QStringLiteral("a value out of range");
        return false;
    }
    out->level = level.toInt();
    out->sound = sound == QLatin1String("true");
    out->music = music == QLatin1String("true");
    out->tune = tune;
    out->theme = theme;
    out->bigBoard = bigBoard == QLatin1String("true");
    return true;
}
} // namespace

bool StoredSettings::operator==(const StoredSettings &other) const
{
    return level == other.level && sound == other.sound && music == other.music && tune == other.tune
           && bigBoard == other.bigBoard && theme == other.theme;
}

QString Settings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/plonkies/plonkies.conf");
}

StoredSettings Settings::load()
{
    const QString path = filePath();
    StoredSettings settings;
    // The first start: nothing stored, nothing to say.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return settings;
    QString why;
    StoredSettings read;
    if (readValues(path, &read, &why))
        return read;
    qCWarning(lcSettings).noquote() << "Settings file" << path << "ignored (" + why + "); the defaults apply"
                                    << "and the file is written anew at the next change";
    return settings;
}

bool Settings::save(const StoredSettings &settings)
{
    const QString path = filePath();
    const QString folder = QFileInfo(path).absolutePath();
    // Beside the old file, so the rename stays on one file system and is atomic.
    const QString temporary = path + QStringLiteral(".new-%1").arg(QCoreApplication::applicationPid());
    bool written = QDir().mkpath(folder);
    if (written) {
        QFile::remove(temporary);
        QSettings file(temporary, QSettings::IniFormat);
        file.setValue(LevelKey, QString::number(settings.level == 2 ? 2 : 1));
        file.setValue(SoundKey, settings.sound ? QStringLiteral("true") : QStringLiteral("false"));
        file.setValue(MusicKey, settings.music ? QStringLiteral("true") : QStringLiteral("false"));
        file.setValue(TuneKey, settings.tune);
        file.setValue(BigBoardKey, settings.bigBoard ? QStringLiteral("true") : QStringLiteral("false"));
        file.setValue(ThemeKey, settings.theme);
        file.sync();
        written = file.status() == QSettings::NoError;
    }
    // rename(2) replaces the old file, garbage or not, in one step.
    if (written)
        written = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written) {
        QFile::remove(temporary);
        qCWarning(lcSettings).noquote() << "Settings not saved to" << path;
    }
    return written;
}

} // namespace toolkit
