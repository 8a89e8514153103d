#pragma once
#include "board/BoardAudio.h"
#include "board/frmPlonkiesUi.h"
#include "decor/Ogen.h"
#include "decor/Titel.h"
#include "pairs/Settings.h"
#include "pairs/Themes.h"
#include "spel/Dealer.h"
#include "spel/Scanner.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Picture.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace toolkit {
class DragController;
class FocusMark;
} // namespace toolkit

namespace board {

// The main window: the board, its toolbar and its settings panels. It shows
// the exercise the core deals and passes the child's moves to it; handlers
// carry the names the game's design gives them. It reaches the rest of the
// program only by its signals.
class frmPlonkies : public toolkit::Form
{
    Q_OBJECT
public:
    // Lays out the window, takes the settings remembered from the last run,
    // and sets up the first exercise at their level, before it is shown. With
    // previewPairs it plays that pairs file alone, in an ordinary window that
    // leads nowhere else: the Maker's preview (board/Preview.h).
    explicit frmPlonkies(const pairs::StoredSettings &settings = {}, const QString &previewPairs = QString());
    ~frmPlonkies() override;

    // The board's part of the client area, in twips, closed off by two lines.
    static constexpr double BoardWidth = 12000;
    static constexpr double BoardHeight = 8400;
    // The cards of a round, and the columns of partners and targets.
    static constexpr int Cards = spel::Oefening::Cards;

    // The voice, the effects and the music; without, the board is silent.
    void setAudio(BoardAudio *audio);

    // Opens over the whole screen, at a size the user can't change.
    void showBoard();

    // The set-up of an exercise.
    void Form_Load();
    void KiesReeks();
    // Both stop, after reporting, at a picture that can't be loaded.
    bool LaadKaart(int k);
    bool SchikDoelen();

    // The handlers others call: the settings panel, the next round, and what
    // the voice says as the name prompt opens and closes.
    void imgInstellen_Click();
    void cmdInstellen_Click();
    void cmdOpnieuw_Click();
    void sayInstruction();
    void sayNameQuestion();

    // The marquee title and the watching eyes.
    void tmrTitel_Timer();
    void tmrOgen1_Timer();
    void tmrOgen2_Timer();

    // The controls, for reading what the child sees.
    const frmPlonkiesUi &ui() const { return m_ui; }
    // The exercise on the board.
    const spel::Oefening &oefening() const { return m_dealer.oefening(); }
    const decor::Titel &titel() const { return m_titel; }
    const decor::Ogen &ogen() const { return *m_ogen; }

    // The card picked up by a tap or a key, or -1.
    int pickedCard() const { return m_pickedCard; }
    toolkit::FocusMark &focusMark() { return *m_focusMark; }
    // What the switches light and how.
    const spel::Scanner &scanner() const { return m_scanner; }

    int niveau() const;
    // The settings as the controls and the music now have them.
    pairs::StoredSettings settings() const;
    spel::Random &random() { return m_dealer.random(); }
    toolkit::DragController &drag() { return *m_drag; }

signals:
    // The exit icon (or the window manager's close button) was pressed: the
    // program's closing sequence takes over.
    void exitRequested();
    // The info icon: the about page stands in for this window, which hides
    // and keeps its exercise and its timers.
    void aboutRequested();
    // The lifebuoy: a further help window.
    void helpRequested();
    // Card i was picked up by a tap or a key (not by the start of a drag).
    void cardPickedUp(int i);
    // The level, the sound switch, the music switch or the tune was changed.
    void settingsChanged();
    // The switches' scan lit an item (scanner().highlighted()), or the same again.
    void scanLit();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeButtonPressed() override;
    void closeEvent(QCloseEvent *event) override;
    // While switches scan: their keys, from whichever control of the window has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The handlers of the child's own moves, wired to the controls.
    void imgBeeld1_MouseDown(int i);
    void imgBeeld1_MouseMove(int i);
    void Form_MouseMove();
    void imgBeeld2_DragOver(int j);
    void imgBeeld2_DragDrop(int j);
    void imgMuziek_Click();
    void imgMuziek2_Click();
    void optMuziek_Click(int i);
    void cmdMuziekKeuze_Click();
    // What the voice says, for children who can't read yet.
    void Label1_Click();
    void Label2_Click();
    void imgBeeld3_Click(int j);
    // A card picked up by a tap or a key says its name.
    void sayPickedCard(int i);
    void imgInfo_Click();
    void imgHelp_Click();
    void imgSluiten_Click();
    // Tap to place: a tap picks a card up, the next tap on a target drops it.
    void imgBeeld1_Click(int i);
    void imgBeeld2_Click(int j);
    void Form_Click();
    // Play by keyboard: a focus mark over the cards, the targets and the controls.
    void Form_KeyDown(int key);
    // Play with switches: the scan's clock, the choice of "schakelaar" or
    // "snelheid", and the end of a name said.
    void tmrScan_Timer();
    void cboSchakelaar_Click();
    void speechEnded();

    bool isPreview() const { return !m_previewPairs.isEmpty(); }
    void createLayout();
    // No toolbar and no marquee: a preview has no music, settings or help.
    void setUpPreview();
    void applySettings(const pairs::StoredSettings &settings);
    // The loudspeaker crossed out while no music sounds: switched off, or no
    // tune could be played.
    void showMusicState();
    void stopSpeaking();
    void connectHandlers();
    // Loads a picture named by the pairs file; on failure reports it with its line.
    bool loadPairPicture(const QString &field, int lineNumber, toolkit::Picture *picture);
    // The themes as they are on disk now, in the chooser; the choice stays.
    // Checked, a theme that would not play shows it (not at the start,
    // while the panel is closed).
    void listThemes(bool checked = false);
    // The theme the chooser shows, from the list of the last listThemes().
    pairs::Theme chosenTheme() const;
    // Reads the pairs file for a set-up; false when the game can't go on.
    bool readPairsFile();
    // Shows what a drop on target j did, with the picture it takes.
    void showDrop(int j, spel::Oefening::Drop drop, const toolkit::Picture &picture);
    void pickUpCard(int i);
    void putDownCard();
    void setUpKeyboard();
    // The places Tab and Shift+Tab go through, in order; with reachableOnly,
    // only those the mouse can reach now.
    QList<QWidget *> tabStops(bool reachableOnly = true) const;
    void markTarget(int j);
    void markCard(int i);
    // After a right drop: the next card still to place, after card i.
    void markNextCard(int i);
    bool cardPlaced(int i) const;
    void setUpSwitches();
    spel::Scanner::Mode switchMode() const;
    qint64 scanNow() const;
    spel::Scanner::Round scanRound() const;
    // The scan starts again over what the board offers now: always, or only
    // when a move (by mouse, key or switch) changed it.
    void followBoard(bool always);
    // A change by mouse or key, followed once the event is done.
    void boardChanged();
    // Moves the mark, says the name, and sets the timer for the next step.
    void showScan();
    void switchKey(int which, bool down);

    QString m_previewPairs;
    frmPlonkiesUi m_ui;
    // The exercise, and what it is dealt from.
    spel::Dealer m_dealer;
    decor::Titel m_titel{*this};
    // Made with the controls it moves.
    std::unique_ptr<decor::Ogen> m_ogen;
    toolkit::DragController *m_drag = nullptr;
    toolkit::FocusMark *m_focusMark = nullptr;
    bool m_markAppeared = false; // this key brought the mark up
    int m_pickedCard = -1;
    spel::Scanner m_scanner;
    QElapsedTimer m_scanClock;
    spel::Scanner::Round m_scanRound;
    bool m_scanned = false;
    bool m_followPending = false;
    bool m_switchKeys = false;
    quint64 m_scanLightings = 0;
    QPoint m_formPressPos;
    bool m_formPressed = false;
    QList<pairs::Theme> m_themes;
    // A remembered level or theme this start could not play: kept in the
    // settings until the teacher chooses that setting again.
    int m_keptLevel = 0;
    QString m_keptTheme;
    // What stands in for a picture that breaks during play.
    spel::StandIns<toolkit::Picture> m_standIns;
    // The music as the child last left it; the player's own state may have
    // ended with its tune.
    bool m_musicOn = true;
    QString m_chosenTune;
    QPointer<BoardAudio> m_audio;
    QPoint m_handHotSpot{13, 5};
    QPoint m_pijlHotSpot{2, 4};
};

} // namespace board
