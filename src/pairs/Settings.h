#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pairs {

// What a teacher sets once and finds again at the next start. Nothing about
// the child (no name) is kept: the about page's agreement promises that.
struct StoredSettings
{
    int level = 1;         // 1 "gemakkelijk", 2 "moeilijker"
    bool sound = true;     // the effects and the voice
    bool music = true;     // the background music
    QString tune;          // the tag of the chosen tune, "1" to "7"; empty: none chosen
    bool bigBoard = false; // the board scaled to fill the window ("groot bord")
    QString theme;         // the id of the chosen theme; empty: the default
    // Not in the user's file, only in the school's: one child after another,
    // the settings closed to them; and the keys the school fixes, which the
    // panel shows and a user can't change.
    bool klasmodus = false;
    QStringList fixed;
    // Play with switches ("schakelaar"): 0 off, 1 one switch, 2 two switches;
    // and the scan time of one switch ("snelheid"), in ms.
    int switches = 0;
    int scanMs = 2000;
    bool operator==(const StoredSettings &other) const;
};

// The settings file: QSettings' INI format in the user's config folder,
// $XDG_CONFIG_HOME/plonkies/plonkies.conf (~/.config/... by default). A
// school's file of the same name in $XDG_CONFIG_DIRS (/etc/xdg/...) sets the
// defaults: built in < school < user, except the school's fixed keys.
class Settings
{
public:
    static QString filePath();
    // The school's file that applies, the first in $XDG_CONFIG_DIRS; empty
    // when there is none.
    static QString schoolFilePath();
    // The stored settings, or the defaults when there are none. A file that
    // is not one we wrote, or a school file with anything but the user file's
    // keys and fixed=, is ignored with one warning (plonkies.settings).
    static StoredSettings load();
    // Writes the whole file anew beside the old one and renames it over once
    // every byte is on the disk, so a crash or a full disk leaves either file
    // whole. False, with a warning and a Dutch reason, when it fails.
    static bool save(const StoredSettings &settings, QString *error = nullptr);
};

// A value as QSettings' INI form quotes and escapes it.
QByteArray iniString(const QString &value);

} // namespace pairs
