#include "pairs/Themes.h"
#include "spel/Bibliotheek.h"
#include "spel/TextLines.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using namespace toolkit;

namespace pairs {

namespace {
const QString PairsLiteral = QStringLiteral("\\Data\\plonkies.txt");
// Far more than a school makes, and still quick to list (500 themes: 20 ms);
// a folder with more entries than that is no teacher's themes folder, and
// only its first entries are looked at, so the panel still opens at once.
constexpr int MaxThemesPerFolder = 1000;
constexpr int MaxFolderEntries = 5000;
constexpr qint64 MaxInfoBytes = 4096;
// What one line of the chooser can show.
constexpr int MaxNameLength = 40;

QString shown(const QString &text)
{
    return spel::shownText(text).left(MaxNameLength);
}

QString pairsFileIn(const QString &folder)
{
    return Directories::join(folder, PairsLiteral);
}

Theme themeIn(const QString &folder, const QString &id, const QString &fallbackName)
{
    Theme theme;
    theme.id = id;
    theme.pairsFile = pairsFileIn(folder);
    QByteArray bytes;
    QString error;
    spel::ThemeInfo info;
    // A theme without a readable card is listed by its folder's name.
    if (!readDataFile(folder + QStringLiteral("/thema.txt"), MaxInfoBytes, &bytes, &error, SizeRule::ReadPrefix)
        || !spel::parseThemeInfo(bytes, &info, &error)) {
        info = {};
    }
    theme.name = shown(info.name).isEmpty() ? fallbackName : shown(info.name);
    if (!info.picture.isEmpty()) {
        theme.picture = QDir::cleanPath(Directories::join(folder, info.picture));
    }
    return theme;
}

const QString OwnPairsId = QStringLiteral("eigen");
const QString GameId = QStringLiteral("plonkies");
const QString ShippedPrefix = QStringLiteral("thema/");
const QString OwnPrefix = QStringLiteral("mijn/");
const QString SchoolPrefix = QStringLiteral("school/");
// Far longer than any name a teacher gives a folder; a settings file holds it.
constexpr int MaxFolderName = 200;

QList<Theme> themesUnder(const QString &root, const QString &idPrefix, QStringList *notes)
{
    // Read in the folder's own order and sorted after: a folder flooded with
    // entries costs no more than its first MaxFolderEntries.
    QStringList names;
    bool cut = false;
    QDirIterator entries(root, QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (names.size() == MaxFolderEntries) {
            cut = true;
            break;
        }
        names << entries.fileName();
    }
    names.sort();
    QList<Theme> themes;
    for (const QString &name : std::as_const(names)) {
        if (themes.size() == MaxThemesPerFolder) {
            cut = true;
            break;
        }
        const QString folder = root + QLatin1Char('/') + name;
        if (!Themes::isFolderName(name)) {
            qCWarning(lcData).noquote() << "Theme folder" << folder.toUtf8().toPercentEncoding("/ ")
                                        << "not listed: its name can't be kept in the settings";
            continue;
        }
        if (isOrdinaryFile(pairsFileIn(folder)))
            themes << themeIn(folder, idPrefix + name, name);
    }
    if (cut) {
        const QString note = QStringLiteral("In %1 staan meer mappen dan Plonkies bekijkt (%2 mappen, %3 thema's); "
                                            "thema's daarna ontbreken in de lijst.")
                                 .arg(root)
                                 .arg(MaxFolderEntries)
                                 .arg(MaxThemesPerFolder);
        qCWarning(lcData).noquote() << note;
        if (notes)
            *notes << note;
    }
    // Not QCollator: its ICU tables would cost the game more memory than a
    // short list of names is worth.
    std::stable_sort(themes.begin(), themes.end(), [](const Theme &a, const Theme &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return themes;
}
} // namespace

QString Themes::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/plonkies/themas");
}

QString Themes::schoolFolder()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : folders) {
        const QString themes = folder + QStringLiteral("/plonkies/schoolthemas");
        if (folder != own && QFileInfo(themes).isDir())
            return themes;
    }
    return QString();
}

namespace {
// The working directory's pairs: not when it is the program directory itself,
// whose file is the game's own and is listed once.
bool ownPairsPresent(const QString &working, const QString &program)
{
    const QString own = pairsFileIn(working);
    return isOrdinaryFile(own)
           && QFileInfo(own).canonicalFilePath() != QFileInfo(pairsFileIn(program)).canonicalFilePath();
}

Theme ownTheme(const QString &working)
{
    Theme theme = themeIn(working, OwnPairsId, QString());
    theme.name = QStringLiteral("Eigen paren");
    return theme;
}

Theme gameTheme(const QString &program)
{
    return themeIn(program, GameId, QStringLiteral("Plonkies"));
}
} // namespace

QList<Theme> Themes::list(QStringList *notes)
{
    QList<Theme> themes;
    const QString program = Directories::programDirectory();
    const QString working = Directories::currentDirectory();
    if (ownPairsPresent(working, program))
        themes << ownTheme(working);
    themes << gameTheme(program);
    themes << themesUnder(program + QStringLiteral("/Themas"), ShippedPrefix, notes);
    const QString school = schoolFolder();
    if (!school.isEmpty()) {
        // Named as the school's, so a teacher tells them from her own.
        for (Theme theme : themesUnder(school, SchoolPrefix, notes)) {
            theme.name = QStringLiteral("%1 (school)").arg(theme.name);
            themes << theme;
        }
    }
    themes << themesUnder(userFolder(), OwnPrefix, notes);
    return themes;
}

Theme Themes::defaultTheme()
{
    const QString program = Directories::programDirectory();
    const QString working = Directories::currentDirectory();
    return ownPairsPresent(working, program) ? ownTheme(working) : gameTheme(program);
}

Theme Themes::find(const QList<Theme> &themes, const QString &id)
{
    for (const Theme &theme : themes) {
        if (theme.id == id)
            return theme;
    }
    return themes.value(0);
}

bool Themes::isFolderName(const QString &name)
{
    // A backslash would be read as a separator in the pairs file's paths.
    if (name.isEmpty() || name.size() > MaxFolderName || name.startsWith(QLatin1Char('.'))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // Bytes that are no UTF-8 would be kept as another name than the folder's.
    if (QFile::decodeName(QFile::encodeName(name)) != name || name.contains(QChar::ReplacementCharacter))
        return false;
    const QList<uint> characters = name.toUcs4();
    return std::none_of(characters.cbegin(), characters.cend(), [](uint c) {
        const QChar::Category category = QChar::category(char32_t(c));
        return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
               || category == QChar::Separator_Paragraph;
    });
}

QStringList Themes::infoProblems(const QString &folder)
{
    const QString path = folder + QStringLiteral("/thema.txt");
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    QString error;
    if (!readDataFile(path, MaxInfoBytes, &bytes, &error))
        return {QStringLiteral("%1: %2").arg(path, error)};
    const bool text = std::none_of(bytes.cbegin(), bytes.cend(), [](char c) {
        return (uchar(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f;
    });
    if (!text)
        return {QStringLiteral("%1: dit is geen tekstbestand").arg(path)};
    spel::ThemeInfo parsed;
    if (!spel::parseThemeInfo(bytes, &parsed, &error))
        return {QStringLiteral("%1: %2").arg(path, error.section(QStringLiteral(": "), 1))};
    const QString picture = Directories::join(folder, parsed.picture);
    if (!isOrdinaryFile(picture))
        return {QStringLiteral("%1: het beeldje %2 staat niet in de map van het thema (gezocht: %3)")
                    .arg(path, parsed.picture, picture)};
    return {};
}

bool Themes::isId(const QString &id)
{
    if (id == OwnPairsId || id == GameId)
        return true;
    for (const QString &prefix : {ShippedPrefix, OwnPrefix, SchoolPrefix}) {
        if (id.startsWith(prefix))
            return isFolderName(id.mid(prefix.size()));
    }
    return false;
}

} // namespace pairs
