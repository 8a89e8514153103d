// Dragging a card, matching it with a target, and the score: the core judges
// every drop, from a drag, a tap or a key alike; the board shows what it did.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/files/Directories.h"

#include <QCheckBox>

namespace board {

using namespace toolkit;
using Drop = spel::Oefening::Drop;

namespace {
// The card in hand: red shows on its yellow column and differs from the keyboard's blue mark.
const QColor PickedOutline(0xE0, 0x00, 0x00);
} // namespace

void frmPlonkies::imgBeeld1_MouseDown(int i)
{
    m_dealer.oefening().pickCard(i);
    drag().startDrag(m_ui.imgBeeld1[i], m_ui.imgBeeld1[i]->pressPoint());
    m_ui.imgDrag->setPicture(m_ui.imgBeeld1[i]->picture());
    m_ui.imgBeeld1[i]->setPointer(m_ui.curHand->picture(), m_handHotSpot);
}

void frmPlonkies::imgBeeld1_MouseMove(int i)
{
    m_ui.imgBeeld1[i]->setPointer(m_ui.curPijl->picture(), m_pijlHotSpot);
    m_ui.imgDrag->clearPicture();
}

void frmPlonkies::Form_MouseMove()
{
    m_ui.imgDrag->clearPicture();
}

void frmPlonkies::imgBeeld2_DragOver(int j)
{
    m_dealer.oefening().dragOver(j);
}

void frmPlonkies::imgBeeld2_DragDrop(int j)
{
    showDrop(j, m_dealer.oefening().drop(j), m_ui.imgDrag->picture());
}

void frmPlonkies::showDrop(int j, Drop drop, const Picture &picture)
{
    if (drop == Drop::Refused)
        return;
    m_ui.imgBeeld2[j]->setPicture(picture);
    m_ui.shpPunt[j]->hide();
    m_ui.lblBeeld2[j]->show();
    // The card's name follows the blip; at the fourth target the ending sound
    // follows the name, so neither cuts the other off.
    const bool complete = drop == Drop::Complete;
    boardChanged();
    if (m_audio && m_ui.chkGeluid->isChecked()) {
        m_audio->playEffect(Directories::programPath(QStringLiteral("\\Geluid\\blip.wav")));
        if (!complete)
            m_audio->sayAfterEffect(m_ui.lblBeeld2[j]->caption());
    }
    if (complete) {
        m_ui.lblTotaal->setCaption(QStringLiteral("goed zo !"));
        m_ui.imgGoed->show();
        m_ui.cmdOpnieuw->show();
        // The keyboard goes straight on to the next exercise.
        m_ui.cmdOpnieuw->setFocus(Qt::OtherFocusReason);
        if (m_audio && m_ui.chkGeluid->isChecked())
            m_audio->sayAfterEffect(m_ui.lblBeeld2[j]->caption(),
                                    Directories::programPath(QStringLiteral("\\Geluid\\goed.wav")));
    }
}

void frmPlonkies::cmdOpnieuw_Click()
{
    stopSpeaking();
    Form_Load();
}

// A press and release on card i without moving: it is picked up, or put back
// when it was the one in hand.
void frmPlonkies::imgBeeld1_Click(int i)
{
    if (m_pickedCard == i)
        putDownCard();
    else
        pickUpCard(i);
}

// A tap on target j drops the card in hand there, by the rules of a drop. A
// refused drop keeps it in hand.
void frmPlonkies::imgBeeld2_Click(int j)
{
    if (m_pickedCard < 0)
        return;
    m_dealer.oefening().dragOver(j);
    const Drop drop = m_dealer.oefening().drop(j);
    if (drop == Drop::Refused)
        return;
    // The card's own picture: the preview may have been cleared since.
    const Picture picture = m_ui.imgBeeld1[m_pickedCard]->picture();
    putDownCard();
    showDrop(j, drop, picture);
}

// A tap on the background, the yellow column among it, puts the card back.
void frmPlonkies::Form_Click()
{
    putDownCard();
}

void frmPlonkies::pickUpCard(int i)
{
    putDownCard();
    m_pickedCard = i;
    m_dealer.oefening().pickCard(i);
    m_ui.imgDrag->setPicture(m_ui.imgBeeld1[i]->picture());
    m_ui.imgBeeld1[i]->setOutline(PickedOutline);
    boardChanged();
    emit cardPickedUp(i);
}

void frmPlonkies::putDownCard()
{
    if (m_pickedCard < 0)
        return;
    m_ui.imgBeeld1[m_pickedCard]->setOutline(QColor());
    m_pickedCard = -1;
    boardChanged();
}

} // namespace board
