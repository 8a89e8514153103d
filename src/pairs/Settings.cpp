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
// optional one came later, and a file from before it still counts, the key
// keeping its default.
struct Key
{
    const char *name;
    bool required;
    // Takes the text into *out; false when it is not a value we write.
    bool (*take)(const QString &text, StoredSettings *out);
    QByteArray (*text)(const StoredSettings &settings);
    bool (*same)(const StoredSettings &a, const StoredSettings &b);
    void (*copy)(const StoredSettings &from, StoredSettings *to);
};

template<typename T, T StoredSettings::*field>
void copyField(const StoredSettings &from, StoredSettings *to)
{
    to->*field = from.*field;
}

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
constexpr Key switchKey(const char *name, bool required)
{
    return {name,
            required,
            [](const QString &text, StoredSettings *out) { return takeSwitch(text, &(out->*field)); },
            [](const StoredSettings &s) { return switchText(s.*field); },
            [](const StoredSettings &a, const StoredSettings &b) { return a.*field == b.*field; },
            copyField<bool, field>};
}

const Key Keys[] = {
    switchKey<&StoredSettings::bigBoard>("bigBoard", false),
    {"level", true,
     [](const QString &text, StoredSettings *out) {
         if (text != QLatin1String("1") && text != QLatin1String("2"))
             return false;
         out->level = text.toInt();
         return true;
     },
     [](const StoredSettings &s) { return QByteArray(s.level == 2 ? "2" : "1"); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.level == b.level; },
     copyField<int, &StoredSettings::level>},
    switchKey<&StoredSettings::music>("music", true),
    {"scanTime", false,
     [](const QString &text, StoredSettings *out) {
         bool number = false;
         const int ms = text.toInt(&number);
         if (!number || !spel::Scanner::isScanTime(ms) || text != QString::number(ms))
             return false;
         out->scanMs = ms;
         return true;
     },
     [](const StoredSettings &s) { return QByteArray::number(s.scanMs); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.scanMs == b.scanMs; },
     copyField<int, &StoredSettings::scanMs>},
    switchKey<&StoredSettings::sound>("sound", true),
    {"switches", false,
     [](const QString &text, StoredSettings *out) {
         if (text != QLatin1String("0") && text != QLatin1String("1") && text != QLatin1String("2"))
             return false;
         out->switches = text.toInt();
         return true;
     },
     [](const StoredSettings &s) { return QByteArray::number(std::clamp(s.switches, 0, 2)); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.switches == b.switches; },
     copyField<int, &StoredSettings::switches>},
    // A theme no list can give costs only the theme: the default is played
    // and the teacher's other choices stay.
    {"theme", false,
     [](const QString &text, StoredSettings *out) {
         out->theme = text.isEmpty() || Themes::isId(text) ? text : QString();
         return true;
     },
     [](const StoredSettings &s) { return iniString(s.theme); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.theme == b.theme; },
     copyField<QString, &StoredSettings::theme>},
    {"tune", true,
     [](const QString &text, StoredSettings *out) {
         if (!spel::isTuneTag(text))
             return false;
         out->tune = text;
         return true;
     },
     [](const StoredSettings &s) { return iniString(s.tune); },
     [](const StoredSettings &a, const StoredSettings &b) { return a.tune == b.tune; },
     copyField<QString, &StoredSettings::tune>},
};

// Only a school's file has these: the fixed keys, and the computer corner's
// mode, which a grown-up sets for the machine and no user's choice undoes.
const QString FixedKey = QStringLiteral("fixed");
const QString KlasmodusKey = QStringLiteral("klasmodus");

bool isKey(const QString &name)
{
    return std::any_of(std::begin(Keys), std::end(Keys), [&](const Key &k) { return name == QLatin1String(k.name); });
}

// QSettings reads almost any bytes as INI without complaint, so a file counts
// as ours only when it holds every required key, each with a value we
// write, and no keys but the table's. A school's file (with fixed non-null)
// may leave any key out, and may fix some: "fixed=level,theme". A key a
// file leaves out keeps its value in *out.
bool readValues(const QString &path, StoredSettings *out, QString *why, QStringList *fixed = nullptr)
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
        if (!isKey(key) && !(fixed && (key == FixedKey || key == KlasmodusKey))) {
            *why = QStringLiteral("an unknown key %1").arg(key);
            return false;
        }
    }
    StoredSettings read = *out;
    for (const Key &key : Keys) {
        const QString name = QLatin1String(key.name);
        if (!keys.contains(name)) {
            if (key.required && !fixed) {
                *why = QStringLiteral("no key %1").arg(name);
                return false;
            }
            continue;
        }
        // A value with a comma comes back as a list: not one we write.
        if (file.value(name).userType() != QMetaType::QString || !key.take(file.value(name).toString(), &read)) {
            *why = QStringLiteral("a value out of range");
            return false;
        }
    }
    if (fixed && keys.contains(KlasmodusKey)) {
        const QVariant value = file.value(KlasmodusKey);
        if (value.userType() != QMetaType::QString || !takeSwitch(value.toString(), &read.klasmodus)) {
            *why = QStringLiteral("a value out of range");
            return false;
        }
    }
    QStringList fixedKeys;
    if (fixed) {
        const QStringList names = file.value(FixedKey).toStringList();
        for (const QString &name : names) {
            if (!isKey(name.trimmed())) {
                *why = QStringLiteral("fixed names an unknown key %1").arg(name);
                return false;
            }
            fixedKeys << name.trimmed();
        }
    }
    if (keys.contains(QStringLiteral("theme")) && read.theme != file.value(QStringLiteral("theme")).toString())
        qCWarning(lcSettings).noquote() << "Settings file" << path << "names no theme the game can list;"
                                        << "the default theme is played";
    *out = read;
    if (fixed)
        *fixed = fixedKeys;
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

QString Settings::schoolFilePath()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders) {
        if (folder == own)
            continue;
        const QString path = folder + QStringLiteral("/plonkies/plonkies.conf");
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return path;
    }
    return QString();
}

StoredSettings Settings::load()
{
    StoredSettings settings;
    QString why;
    const QString school = schoolFilePath();
    QStringList fixed;
    if (!school.isEmpty()) {
        StoredSettings read;
        if (readValues(school, &read, &why, &fixed))
            settings = read;
        else
            qCWarning(lcSettings).noquote() << "School settings file" << school << "ignored (" + why + ");"
                                            << "the built-in defaults apply";
    }
    const StoredSettings schoolSettings = settings;
    const QString path = filePath();
    // The first start: nothing stored, nothing to say.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        StoredSettings read = settings;
        if (readValues(path, &read, &why))
            settings = read;
        else
            qCWarning(lcSettings).noquote() << "Settings file" << path << "ignored (" + why + "); the defaults apply"
                                            << "and the file is written anew at the next change";
    }
    for (const Key &key : Keys) {
        if (fixed.contains(QLatin1String(key.name)))
            key.copy(schoolSettings, &settings);
    }
    settings.fixed = fixed;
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
