/*
 * Builds the game's window, ties its controls and timers to their handlers, and answers the form's
 * own mouse and close events. Set-up runs once, in the constructor, and ends with the first
 * exercise. After that the small handlers here either hand a timer's tick to the title or the
 * eyes, or emit a signal that asks the rest of the program for info, help or the exit.
 */
#include "board/frmPlonkies.h"
#include "pairs/PairsReader.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

using namespace pairs;

namespace board {

using namespace toolkit;

// The base class is built before m_previewPairs, so the window kind is taken from the parameter
// and not from isPreview().
frmPlonkies::frmPlonkies(const pairs::StoredSettings &settings, const QString &previewPairs)
    : Form(previewPairs.isEmpty() ? Form::MainWindow : Form::Ordinary)
    , m_previewPairs(previewPairs)
    , m_dealer(readPairs)
{
    // The steps below work on the controls in m_ui, whose pointers are null until the layout has
    // made them.
    createLayout();
    applySettings(settings);
    if (isPreview())
        setUpPreview();
    setUpKeyboard();
    setUpSwitches();
    connectHandlers();
    // Last, because the first exercise is set up at the level the settings have put in the
    // controls.
    Form_Load();
}

frmPlonkies::~frmPlonkies() = default;

void frmPlonkies::showBoard()
{
    showCoveringScreen();
}

void frmPlonkies::stopSpeaking()
{
    // m_audio is a QPointer: null before setAudio() and again once the audio object is deleted.
    if (m_audio)
        m_audio->stopSpeaking();
}

int frmPlonkies::niveau() const
{
    // With neither button checked the level is 2.
    return m_ui.optNiveau1->isChecked() ? 1 : 2;
}

void frmPlonkies::connectHandlers()
{
    for (int i = 0; i < Cards; ++i) {
        // Each lambda copies i, so it keeps its own card number after the loop ends.
        connect(m_ui.imgBeeld1[i], &Control::mouseDown, this, [this, i] { imgBeeld1_MouseDown(i); });
        connect(m_ui.imgBeeld1[i], &Control::mouseMoved, this, [this, i] { imgBeeld1_MouseMove(i); });
        connect(m_ui.imgBeeld2[i], &Control::dragOver, this, [this, i] { imgBeeld2_DragOver(i); });
        connect(m_ui.imgBeeld2[i], &Control::dragDropped, this, [this, i] { imgBeeld2_DragDrop(i); });
        // A target can get its card in two ways: dragDropped ends a drag, clicked ends a tap to
        // place.
        connect(m_ui.imgBeeld2[i], &Control::clicked, this, [this, i] { imgBeeld2_Click(i); });
        connect(m_ui.imgBeeld3[i], &Control::clicked, this, [this, i] { imgBeeld3_Click(i); });
    }
    connect(m_ui.Label1, &Control::clicked, this, &frmPlonkies::Label1_Click);
    connect(m_ui.Label2, &Control::clicked, this, &frmPlonkies::Label2_Click);
    connect(this, &frmPlonkies::cardPickedUp, this, &frmPlonkies::sayPickedCard);
    // The signal gives only the control, so its index is looked up; a source that is not a card
    // does nothing.
    connect(m_drag, &DragController::tapped, this, [this](Control *source) {
        for (int i = 0; i < Cards; ++i) {
            if (source == m_ui.imgBeeld1[i])
                imgBeeld1_Click(i);
        }
    });
    // A card in hand that is dragged after all, or another card dragged: the
    // drag takes over and the card in hand is put down.
    connect(m_drag, &DragController::dragged, this, &frmPlonkies::putDownCard);
    connect(m_ui.cmdOpnieuw, &QPushButton::clicked, this, &frmPlonkies::cmdOpnieuw_Click);
    connect(m_ui.imgInstellen, &Control::clicked, this, &frmPlonkies::imgInstellen_Click);
    connect(m_ui.cmdInstellen, &QPushButton::clicked, this, &frmPlonkies::cmdInstellen_Click);
    connect(m_ui.imgMuziek, &Control::clicked, this, &frmPlonkies::imgMuziek_Click);
    connect(m_ui.imgMuziek2, &Control::clicked, this, &frmPlonkies::imgMuziek2_Click);
    // Qt emits clicked for a press but not for setChecked(), so a tune set by code does not run
    // the handler.
    for (int i = 0; i < int(m_ui.optMuziek.size()); ++i)
        connect(m_ui.optMuziek[i], &QRadioButton::clicked, this, [this, i] { optMuziek_Click(i); });
    connect(m_ui.cmdMuziekKeuze, &QPushButton::clicked, this, &frmPlonkies::cmdMuziekKeuze_Click);
    connect(m_ui.tmrTitel, &Timer::timer, this, &frmPlonkies::tmrTitel_Timer);
    connect(m_ui.tmrOgen1, &Timer::timer, this, &frmPlonkies::tmrOgen1_Timer);
    connect(m_ui.tmrOgen2, &Timer::timer, this, &frmPlonkies::tmrOgen2_Timer);
    connect(m_ui.imgInfo, &Control::clicked, this, &frmPlonkies::imgInfo_Click);
    connect(m_ui.imgHelp, &Control::clicked, this, &frmPlonkies::imgHelp_Click);
    connect(m_ui.imgSluiten, &Control::clicked, this, &frmPlonkies::imgSluiten_Click);
}

void frmPlonkies::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    Form_MouseMove();
}

void frmPlonkies::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_formPressed = true;
    m_formPressPos = event->position().toPoint();
}

void frmPlonkies::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint moved = event->position().toPoint() - m_formPressPos;
    // A tap needs a press on the form itself and a small move: with a drag distance of 10, a move
    // of 3 across and 4 down counts 7 and is a tap, 6 and 4 is not.
    const bool tap = m_formPressed && moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
    m_formPressed = false;
    if (tap)
        Form_Click();
}

void frmPlonkies::imgInfo_Click()
{
    // The page shows first, so the desktop never goes bare in between.
    emit aboutRequested();
    hide();
}

void frmPlonkies::imgHelp_Click()
{
    emit helpRequested();
}

void frmPlonkies::tmrTitel_Timer()
{
    m_titel.tmrTitel_Timer();
}

void frmPlonkies::tmrOgen1_Timer()
{
    // Pupils that stay put rest their timer until the pointer moves: an idle
    // board would otherwise wake the game ten times a second for nothing.
    if (!m_ogen->tmrOgen1_Timer())
        m_ui.tmrOgen1->restUntilPointerMoves();
    // Other handlers can run inside this call, so it comes after the work on the eyes.
    processPendingEvents();
}

void frmPlonkies::tmrOgen2_Timer()
{
    m_ogen->tmrOgen2_Timer();
}

void frmPlonkies::imgSluiten_Click()
{
    emit exitRequested();
}

void frmPlonkies::closeButtonPressed()
{
    // A preview just closes; the program goes on.
    if (isPreview()) {
        stopSpeaking();
        closeAndDeleteLater();
        return;
    }
    // This only emits exitRequested(); the window does not close itself here.
    imgSluiten_Click();
}

void frmPlonkies::closeEvent(QCloseEvent *event)
{
    // The base class goes first, since it may refuse the close, and then the timers must keep
    // running.
    Form::closeEvent(event);
    // The window's timers run until it is closed, not until it is deleted.
    if (event->isAccepted()) {
        for (Timer *timer : {m_ui.tmrTitel, m_ui.tmrOgen1, m_ui.tmrOgen2, m_ui.tmrScan})
            timer->setEnabled(false);
    }
}

} // namespace board
