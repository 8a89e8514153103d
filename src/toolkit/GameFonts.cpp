/*
 * Builds a Fontconfig configuration in memory around two font folders and makes it the current one
 * for the process. Where that cannot be done, or the environment already names a configuration,
 * the existing one is left in place. Call it before anything looks up a font, as earlier lookups
 * use the configuration of that moment.
 */
#include "toolkit/GameFonts.h"
#include "BuildConfig.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <fontconfig/fontconfig.h>

namespace toolkit {

namespace {

// The folder names are escaped because a & or < in a path would break the XML. The order of the
// rules counts: the match first adds sans-serif at the end of a request that names none of the
// three generic families, and the alias after it then puts DejaVu Sans before that sans-serif. So
// a request for an unknown family Foo becomes Foo, DejaVu Sans, sans-serif, while one for serif is
// left alone by both.
QByteArray configuration(const QString &sansFolder, const QString &fallbackFolder)
{
    // Arial is Liberation Sans as in the system's metric aliases, and a family
    // not found falls back to sans-serif as there. The rendering edits are
    // Debian's defaults, appended as Debian does, so a user's own settings
    // (read from their fontconfig folder) still come first.
    return "<?xml version=\"1.0\"?>\n<fontconfig>\n"
           "  <dir>"
           + sansFolder.toHtmlEscaped().toUtf8()
           + "</dir>\n"
             "  <dir>"
           + fallbackFolder.toHtmlEscaped().toUtf8()
           + "</dir>\n"
             "  <cachedir>/var/cache/fontconfig</cachedir>\n"
             "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
             "  <include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>\n"
             "  <alias binding=\"same\"><family>Arial</family><accept><family>Liberation "
             "Sans</family></accept></alias>\n"
             "  <alias><family>Sans Serif</family><prefer><family>sans-serif</family></prefer></alias>\n"
             "  <alias><family>Sans</family><prefer><family>sans-serif</family></prefer></alias>\n"
             "  <match target=\"pattern\">\n"
             "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>sans-serif</string></test>\n"
             "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>serif</string></test>\n"
             "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>monospace</string></test>\n"
             "    <edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit>\n"
             "  </match>\n"
             "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
             "  <match target=\"pattern\">\n"
             "    <edit name=\"hintstyle\" mode=\"append\"><const>hintslight</const></edit>\n"
             "    <edit name=\"antialias\" mode=\"append\"><bool>true</bool></edit>\n"
             "    <edit name=\"lcdfilter\" mode=\"append\"><const>lcddefault</const></edit>\n"
             "  </match>\n"
             "</fontconfig>\n";
}

} // namespace

void useGameFonts()
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return;
    const QFileInfo sans(QStringLiteral(PLONKIES_SANS_FONT));
    const QFileInfo fallback(QStringLiteral(PLONKIES_FALLBACK_FONT));
    // Both fonts are needed; with either missing, the configuration in use stays.
    if (!sans.isFile() || !fallback.isFile())
        return;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    const QByteArray text = configuration(sans.path(), fallback.path());
    FcFontSet *fonts = nullptr;
    // The font set belongs to config and must not be freed here. It stays null when parsing or
    // building fails, so a broken configuration is never made current.
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(text.constData()), FcFalse)
        && FcConfigBuildFonts(config))
        fonts = FcConfigGetFonts(config, FcSetSystem);
    // The current configuration holds a reference of its own.
    if (fonts && fonts->nfont > 0)
        FcConfigSetCurrent(config);
    // Gives up the reference from FcConfigCreate(). If the configuration was not made current,
    // this frees it.
    FcConfigDestroy(config);
}

} // namespace toolkit
