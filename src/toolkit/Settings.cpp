#include "toolkit/Settings.h"
#include "toolkit/FileWrite.h"
#include "toolkit/Logging.h"
#include "toolkit/SafeFile.h"
#include "toolkit/Themes.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>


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
    if ((level != QLatin1String("1") && level != QLatin1String("2")) || !isSwitch(sound) || !isSwitch(music) || !tuneOk
        || !isSwitch(bigBoard)) {
        *why = QStringLiteral("a value out of range");
        return false;
    }
    out->level = level.toInt();
    out->sound = sound == QLatin1String("true");
    out->music = music == QLatin1String("true");
    out->tune = tune;
    // A theme no list can give costs only the theme: the default is played
    // and the teacher's other choices stay.
    if (theme.isEmpty() || Themes::isId(theme)) {
        out->theme = theme;
    } else {
        out->theme.clear();
        qCWarning(lcSettings).noquote() << "Settings file" << path << "names no theme the game can list;"
                                        << "the default theme is played";
    }
    out->bigBoard = bigBoard == QLatin1String("true");
    return true;
}
} // namespace

QByteArray iniString(const QString &value)
{
    if (value.isEmpty())
        return {};
    // Quoted, so ',' ';' '=' and spaces are plain text; all but printable
    // ASCII as \xHHHH, and a hex digit after such an escape escaped too, so no
    // reader can take it as part of the number.
    QByteArray out = "\"";
    bool afterEscape = false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool hexDigit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
            afterEscape = false;
        } else if (u < 0x20 || u > 0x7e || (afterEscape && hexDigit)) {
            out += "\\x" + QByteArray::number(uint(u), 16).rightJustified(4, '0');
            afterEscape = true;
        } else {
            out += char(u);
            afterEscape = false;
        }
    }
    return out + '"';
}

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

bool Settings::save(const StoredSettings &settings, QString *error)
{
    const QString path = filePath();
    const auto onOff = [](bool on) { return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); };
    // The INI text QSettings reads, written in one piece through the writer
    // that checks every byte reached the disk before it replaces the old file.
    QByteArray text = QByteArrayLiteral("[General]\n");
    text += "bigBoard=" + onOff(settings.bigBoard) + '\n';
    text += "level=" + QByteArray(settings.level == 2 ? "2" : "1") + '\n';
    text += "music=" + onOff(settings.music) + '\n';
    text += "sound=" + onOff(settings.sound) + '\n';
    text += "theme=" + iniString(settings.theme) + '\n';
    text += "tune=" + iniString(settings.tune) + '\n';
    QString reason;
    if (writeFileAtomically(path, text, &reason))
        return true;
    qCWarning(lcSettings).noquote() << "Settings not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

} // namespace toolkit
