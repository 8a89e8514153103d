#include "toolkit/platform/GameFonts.h"
#include "BuildConfig.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <fontconfig/fontconfig.h>

namespace toolkit {

namespace {

QByteArray configuration(const QString &sansFolder, const QString &fallbackFolder)
{
    // Arial is Liberation Sans as in the system's metric aliases, and a family
    // not found falls back to sans-serif as there. The rendering edits are
    // Debian's defaults, appended as Debian does, so a user's own settings
    // (read from their fontconfig folder) still come first.
    static const char *const text = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>%1</dir>
  <dir>%2</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias><family>Sans Serif</family><prefer><family>sans-serif</family></prefer></alias>
  <alias><family>Sans</family><prefer><family>sans-serif</family></prefer></alias>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";
    return QString::fromLatin1(text).arg(sansFolder.toHtmlEscaped(), fallbackFolder.toHtmlEscaped()).toUtf8();
}

} // namespace

void useGameFonts()
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return;
    const QFileInfo sans(QStringLiteral(PLONKIES_SANS_FONT));
    const QFileInfo fallback(QStringLiteral(PLONKIES_FALLBACK_FONT));
    if (!sans.isFile() || !fallback.isFile())
        return;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    const QByteArray text = configuration(sans.path(), fallback.path());
    FcFontSet *fonts = nullptr;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(text.constData()), FcFalse)
        && FcConfigBuildFonts(config))
        fonts = FcConfigGetFonts(config, FcSetSystem);
    // The current configuration holds a reference of its own.
    if (fonts && fonts->nfont > 0)
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

} // namespace toolkit
