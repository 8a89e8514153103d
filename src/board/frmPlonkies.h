#pragma once
#include "board/PairsFile.h"
#include "toolkit/Form.h"
#include "toolkit/Picture.h"
#include "toolkit/Random.h"

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QPointer>
#include <array>

class frmGebruik;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace toolkit {
class CommandButton;
class Control;
class DragController;
class FocusMark;
class Frame;
class Image;
class Label;
class Line;
class PictureBox;
class Shape;
class Timer;
} // namespace toolkit

// The main window: the board, its toolbar and its settings panels. Controls
// and handlers carry the names the game's design gives them.
class frmPlonkies : public toolkit::Form
{
    Q_OBJECT
public:
    // Lays out the window and sets up the first exercise, before it is shown.
    frmPlonkies();
    ~frmPlonkies() override;

    // Opens over the whole screen, at a size the user can't change.
    void showBoard();

    // The set-up of an exercise.
    void Form_Load();
    void KiesReeks();
    // Both stop, after reporting, at a picture that can't be loaded.
    bool LaadKaart(int k);
    bool SchikDoelen();

    // Handlers.
    void imgInstellen_Click();
    void cmdInstellen_Click();
    void imgBeeld1_MouseDown(int i);
    void imgBeeld1_MouseMove(int i);
    void Form_MouseMove();
    void imgBeeld2_DragOver(int j);
    void imgBeeld2_DragDrop(int j);
    void cmdOpnieuw_Click();
    void imgMuziek_Click();
    void imgMuziek2_Click();
    void optMuziek_Click(int i);
    void cmdMuziekKeuze_Click();
    // What the voice says, for children who can't read yet.
    void Label1_Click();
    void Label2_Click();
    void imgBeeld3_Click(int j);
    void sayInstruction();
    // A card picked up by a tap or a key says its name.
    void sayPickedCard(int i);
    void imgInfo_Click();
    void imgSluiten_Click();

    // The marquee title and the watching eyes.
    void tmrTitel_Timer();
    void tmrOgen1_Timer();
    void tmrOgen2_Timer();
    // Tap to place: a tap picks a card up, the next tap on a target drops it.
    void imgBeeld1_Click(int i);
    void imgBeeld2_Click(int j);
    void Form_Click();
    // Play by keyboard: a focus mark over the cards, the targets and the controls.
    void Form_KeyDown(int key);

    // The card picked up by a tap or a key, or -1.
    int pickedCard() const { return m_pickedCard; }
    toolkit::FocusMark &focusMark() { return *m_focusMark; }

    int niveau() const;
    // The about page while it is open, else null.
    frmGebruik *gebruik() const;
    toolkit::Random &random() { return m_random; }
    toolkit::DragController &drag() { return *m_drag; }

    // The board.
    toolkit::Shape *Shape2;
    std::array<toolkit::Image *, 4> imgBeeld1;
    toolkit::Image *imgDrag;
    toolkit::Shape *Shape1;
    toolkit::PictureBox *Picture1;
    std::array<toolkit::Image *, 2> Pupil;
    toolkit::Image *imgOgen;
    std::array<toolkit::Image *, 4> Image1;
    std::array<toolkit::Label *, 4> lblBeeld3;
    std::array<toolkit::Image *, 4> imgBeeld3;
    std::array<toolkit::Image *, 4> imgBeeld2;
    std::array<toolkit::Shape *, 4> shpPunt;
    std::array<toolkit::Label *, 4> lblBeeld2;
    toolkit::Label *Label1;
    toolkit::Label *Label2;
    toolkit::Label *lblTotaal;
    toolkit::Image *imgGoed;
    toolkit::CommandButton *cmdOpnieuw;
    toolkit::Line *Line1;
    toolkit::Line *Line2;

    // The toolbar.
    toolkit::Shape *shp1;
    toolkit::Image *imgInfo;
    toolkit::Image *imgMuziek;
    toolkit::Image *imgMuziek2;
    toolkit::Image *imgHelp;
    toolkit::Image *imgInstellen;
    toolkit::Image *imgSluiten;

    // The panels.
    toolkit::Frame *fraInstellen;
    QRadioButton *optNiveau1;
    QRadioButton *optNiveau2;
    toolkit::CommandButton *cmdInstellen;
    toolkit::Frame *fraInstellen2;
    QCheckBox *chkGeluid;
    toolkit::Frame *fraMuziek;
    std::array<QRadioButton *, 7> optMuziek;
    std::array<QString, 7> optMuziekTag;
    QPushButton *cmdMuziekKeuze;

    // Cursor pictures and their hot spots.
    toolkit::Image *curPijl;
    toolkit::Image *curHand;

    // The exercise state, as the text the hidden fields hold.
    QString txtKeuze = QStringLiteral("0");
    QString txtKeuze2 = QStringLiteral("0");
    QString txtTotaal = QStringLiteral("0");
    std::array<QString, 4> txtBeeld1{"0", "0", "0", "0"};

    toolkit::Timer *tmrTitel;
    toolkit::Timer *tmrOgen1;
    toolkit::Timer *tmrOgen2;

    // What KiesReeks, LaadKaart and SchikDoelen draw and read.
    int Reeks = 1;
    int Omkeer = 1;
    int Schikking = 1;
    std::array<QString, 4> BronBeeld;
    std::array<QString, 4> PartnerBeeld;
    std::array<QString, 4> BronNaam;
    std::array<QString, 4> PartnerNaam;

    // The marquee and the eyes: places in twips, the screen in pixels.
    QString TitelTekst;
    std::array<float, 2> PupilX{};
    float PupilY = 0;
    float PupilBereik = 0;
    float SchermBreedte = 0;
    float SchermHoogte = 0;
    qint16 OogBeeld = 0;
    qint16 OogStap = 0;

signals:
    // The exit icon (or the window manager's close button) was pressed: the
    // program's closing sequence takes over.
    void exitRequested();
    // Card i was picked up by a tap or a key (not by the start of a drag).
    void cardPickedUp(int i);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeButtonPressed() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createLayout();
    void connectHandlers();
    // The first two steps of the set-up.
    void TitelInstellen();
    void OgenInstellen();
    // Loads a picture named by the pairs file; on failure reports it with its line.
    bool loadPairPicture(const QString &field, int lineNumber, toolkit::Picture *picture);
    // Reads the pairs file for a set-up; false when the game can't go on.
    bool readPairsFile();
    // Keeps a message for the end of the set-up, unless it was told before.
    void tellOnce(const QString &message);
    // The steps of a right drop on target j, with the picture it takes.
    void placeCard(int j, const toolkit::Picture &picture);
    void pickUpCard(int i);
    void putDownCard();
    void setUpKeyboard();
    // The places Tab and Shift+Tab go through, in order; with reachableOnly,
    // only those the mouse can reach now.
    QList<QWidget *> tabStops(bool reachableOnly = true) const;
    void markTarget(int j);
    void markCard(int i);

    toolkit::Random m_random;
    toolkit::DragController *m_drag;
    toolkit::FocusMark *m_focusMark = nullptr;
    int m_pickedCard = -1;
    QPoint m_formPressPos;
    bool m_formPressed = false;
    PairsFile m_paren;
    QString m_parenPath;
    // The file m_paren was read from: its own pictures lie beside it, even
    // when a later reading, from another place, failed.
    QString m_parenSource;
    // After the first complete set-up, a broken file no longer ends the game.
    bool m_dealtBefore = false;
    QHash<QString, toolkit::Picture> m_goodPictures;
    QSet<QString> m_toldProblems;
    QStringList m_problems;
    QPoint m_handHotSpot{13, 5};
    QPoint m_pijlHotSpot{2, 4};
    QPointer<frmGebruik> m_gebruik;
};
