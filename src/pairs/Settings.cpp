#include "pairs/Settings.h"
#include "pairs/Themes.h"
#include "spel/Scanner.h"
#include "spel/Tunes.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>


using namespace toolkit;

namespace pairs {

namespace {
// Ours is under 100 bytes; anything much larger is not ours, and is not read.
constexpr qint64 MaxFileSize = 4 * limits::KiB;
// Every key of the file, declared once: loading, saving and comparing go
// through this table. Required keys are in every file we ever wrote; an
// optional one came later, and a file from before it still counts.
struct Key
{
    const char *name;
    bool required;
    const char *absent; // the value an optional key has when it is missing
    // Takes the text into *out; false when it is not a value we write.
    bool (*take)(const QString &text, StoredSettings *out);
    QByteArray (*text)(const StoredSettings &settings);
    bool (*same)(const StoredSettings &a, const StoredSettings &b);
};

bool takeSwitch(const QString &text, bool *out)
{
    if (text != QLatin1String("true") && text != QLatin1String("false"))
        return false;
    *out = text == QLatin1String("true");
    return true;
}

QByteArray switchText(bool on)
{
    return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

template<bool StoredSettings::*field>
constexpr Key switchKey(const char *name, bool required, const char *absent = "false")
{
    return {name,
            required,
            absent,
            [](const QString &text, StoredSettings *out) { return takeSwitch(text, &(out->*field)); },
            [](const StoredSettings &s) { return switchText(s.*field); },
            [](const StoredSettings &a, const StoredSettings &b) { return a.*field == b.*field; }};
}

const Key Keys[] = {
    switchKey<&StoredSettings::bigBoard>("bigBoard", false),
    {"level", true, "",
     [](const QString &text, StoredSettings *out) {
         if (text != QLatin1String("1") && text != QLatin1String("2"))
             return false;
         out->level = text.toInt();
         return true;
     },
     [](const StoredSettings &s) { return QByteArray(s.level == 2 ? "2" : "1"); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.level == b.level; }},
    switchKey<&StoredSettings::music>("music", true),
    {"scanTime", false, "2000",
     [](const QString &text, StoredSettings *out) {
         bool number = false;
         const int ms = text.toInt(&number);
         if (!number || !spel::Scanner::isScanTime(ms) || text != QString::number(ms))
             return false;
         out->scanMs = ms;
         return true;
     },
     [](const StoredSettings &s) { return QByteArray::number(s.scanMs); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.scanMs == b.scanMs; }},
    switchKey<&StoredSettings::sound>("sound", true),
    // A theme no list can give costs only the theme: the default is played
    // and the teacher's other choices stay.
    {"switches", false, "0",
     [](const QString &text, StoredSettings *out) {
         if (text != QLatin1String("0") && text != QLatin1String("1") && text != QLatin1String("2"))
             return false;
         out->switches = text.toInt();
         return true;
     },
     [](const StoredSettings &s) { return QByteArray::number(std::clamp(s.switches, 0, 2)); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.switches == b.switches; }},
    {"theme", false, "",
     [](const QString &text, StoredSettings *out) {
         out->theme = text.isEmpty() || Themes::isId(text) ? text : QString();
         return true;
     },
     [](const StoredSettings &s) { return iniString(s.theme); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.theme == b.theme; }},
    {"tune", true, "",
     [](const QString &text, StoredSettings *out) {
         if (!spel::isTuneTag(text))
             return false;
         out->tune = text;
         return true;
     },
     [](const StoredSettings &s) { return iniString(s.tune); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.tune == b.tune; }},
};

// QSettings reads almost any bytes as INI without complaint, so a file counts
// as ours only when it holds every required key, each with a value we
// write, and no keys but the table's.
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
    for (const QString &key : std::as_const(keys)) {
        if (std::none_of(std::begin(Keys), std::end(Keys),
                         [&](const Key &k) { return key == QLatin1String(k.name); })) {
            *why = QStringLiteral("an unknown key %1").arg(key);
            return false;
        }
    }
    StoredSettings read;
    for (const Key &key : Keys) {
        const QString name = QLatin1String(key.name);
        if (key.required && !keys.contains(name)) {
            *why = QStringLiteral("no key %1").arg(name);
            return false;
        }
        if (!key.take(file.value(name, QLatin1String(key.absent)).toString(), &read)) {
            *why = QStringLiteral("a value out of range");
            return false;
        }
    }
    if (read.theme != file.value(QStringLiteral("theme")).toString())
        qCWarning(lcSettings).noquote() << "Settings file" << path << "names no theme the game can list;"
                                        << "the default theme is played";
    *out = read;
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
    return std::all_of(std::begin(Keys), std::end(Keys), [&](const Key &key) { return key.same(*this, other); });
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
    // The INI text QSettings reads, written in one piece through the writer
    // that checks every byte reached the disk before it replaces the old file.
    QByteArray text = QByteArrayLiteral("[General]\n");
    for (const Key &key : Keys)
        text += QByteArray(key.name) + '=' + key.text(settings) + '\n';
    QString reason;
    if (writeFileAtomically(path, text, &reason))
        return true;
    qCWarning(lcSettings).noquote() << "Settings not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

} // namespace pairs
