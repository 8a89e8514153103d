#include "toolkit/Themes.h"
#include "spel/Bibliotheek.h"
#include "toolkit/Directories.h"
#include "toolkit/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace toolkit {

namespace {
const QString PairsLiteral = QStringLiteral("\\Data\\plonkies.txt");
// A folder with thousands of entries is not a teacher's themes folder; the
// chooser stays short and the panel opens at once.
constexpr int MaxThemesPerFolder = 200;
constexpr qint64 MaxInfoBytes = 4096;
// What one line of the chooser can show.
constexpr int MaxNameLength = 40;

QString shown(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return text.trimmed().left(MaxNameLength);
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
    theme.naam = shown(info.name).isEmpty() ? fallbackName : shown(info.name);
    if (!info.picture.isEmpty()) {
        theme.picture = QDir::cleanPath(Directories::join(folder, info.picture));
    }
    return theme;
}

QList<Theme> themesUnder(const QString &root, const QString &idPrefix)
{
    QList<Theme> themes;
    QDir dir(root);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders) {
        if (themes.size() == MaxThemesPerFolder)
            break;
        const QString folder = dir.absoluteFilePath(name);
        if (isOrdinaryFile(pairsFileIn(folder)))
            themes << themeIn(folder, idPrefix + name, name);
    }
    // Not QCollator: its ICU tables would cost the game more memory than a
    // short list of names is worth.
    std::stable_sort(themes.begin(), themes.end(), [](const Theme &a, const Theme &b) {
        return QString::compare(a.naam, b.naam, Qt::CaseInsensitive) < 0;
    });
    return themes;
}
} // namespace

QString Themes::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/plonkies/themas");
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
    Theme theme = themeIn(working, QStringLiteral("eigen"), QString());
    theme.naam = QStringLiteral("Eigen paren");
    return theme;
}

Theme gameTheme(const QString &program)
{
    return themeIn(program, QStringLiteral("plonkies"), QStringLiteral("Plonkies"));
}
} // namespace

QList<Theme> Themes::list()
{
    QList<Theme> themes;
    const QString program = Directories::programDirectory();
    const QString working = Directories::currentDirectory();
    if (ownPairsPresent(working, program))
        themes << ownTheme(working);
    themes << gameTheme(program);
    themes << themesUnder(program + QStringLiteral("/Themas"), QStringLiteral("thema/"));
    themes << themesUnder(userFolder(), QStringLiteral("mijn/"));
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

} // namespace toolkit
