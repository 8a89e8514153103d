#pragma once
#include "pairs/Settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace board {
class frmPlonkies;
}
namespace help {
class frmHelp;
}
namespace music {
class frmMuziek;
}
namespace toolkit {
class Form;
}

namespace screens {

class frmEinde;
class frmGebruik;

// What lives for the whole run: the player's name and the main window.
class Programma : public QObject
{
    Q_OBJECT
public:
    Programma();
    ~Programma() override;

    // The player's name: empty until the name prompt sets it; in klasmodus
    // each child's own, cleared at the end of her turn.
    QString Naam;

    // Readies the audio device and the synth, so neither the first tune nor
    // the first sound effect waits; the intro calls it once it is on the screen.
    void prepareAudio();
    // The settings remembered from the last run, read once, then kept in step
    // with the main window's controls.
    const pairs::StoredSettings &storedSettings();
    // Creates the one hidden music host, whose creation starts the intro tune
    // unless the music was left off last time.
    void startMusicHost();
    music::frmMuziek *muziek() const { return m_muziek.get(); }
    // Creates the main window with its first exercise and shows it.
    board::frmPlonkies *openMainWindow();
    board::frmPlonkies *hoofdvenster() const;
    // Closes the main window. It is deleted once none of its own steps runs:
    // this may be called from events that a step of that window handles.
    void closeMainWindow();
    frmEinde *einde() const { return m_einde.get(); }
    // The about page in place of the main window; the page shows the main
    // window again when the child agrees.
    frmGebruik *openAboutPage();
    // The about page while it is open, else null.
    frmGebruik *gebruik() const;

    // The exit icon's closing sequence: the end screen shows, every help window
    // and the main window close. The end screen's timer then ends the program,
    // or in klasmodus welcomes the next child.
    void closingSequence();

    // The computer corner (plonkies --klas, or the school's settings): each
    // child's end returns to the name prompt on a fresh board, the settings
    // are closed to children, and only a grown-up's Ctrl+Alt+Q ends the game.
    void setKlasmodus(bool on);
    bool klasmodus();
    // The name prompt over the board, the question said; no name is "plonkie".
    // Then the instruction is said.
    void welcomeChild(board::frmPlonkies *hoofdvenster);

    // The help windows that are open. A help window joins when it opens and
    // leaves when it is destroyed, so the closing sequence reaches them all.
    void addHelpWindow(toolkit::Form *window);
    QList<toolkit::Form *> helpWindows() const;
    // The Click of the main window's imgHelp: a further help window, not modal.
    help::frmHelp *openHelpWindow();

private:
    void saveSettings();
    void nextChild();
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::optional<pairs::StoredSettings> m_settings;
    bool m_toldSettingsNotSaved = false;
    bool m_klasmodusAsked = false;
    bool m_endChordWatched = false;
    std::unique_ptr<music::frmMuziek> m_muziek;
    // Not a unique_ptr: a closed window deletes itself later, and this
    // pointer then turns null by itself.
    QPointer<board::frmPlonkies> m_hoofdvenster;
    std::unique_ptr<frmEinde> m_einde;
    // Deletes itself when closed.
    QPointer<frmGebruik> m_gebruik;
    QList<QPointer<toolkit::Form>> m_helpWindows;
};

} // namespace screens
