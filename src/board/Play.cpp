// Dragging a card, matching it with a target, and the score.
#include "board/frmPlonkies.h"
#include "toolkit/Buttons.h"
#include "toolkit/Directories.h"
#include "toolkit/Drag.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Shape.h"
#include "toolkit/SoundEffects.h"
#include "toolkit/Speech.h"

using namespace toolkit;

namespace {
// The card in hand: red shows on its yellow column and differs from the keyboard's blue mark.
const QColor PickedOutline(0xE0, 0x00, 0x00);
} // namespace

void frmPlonkies::imgBeeld1_MouseDown(int i)
{
    txtKeuze = imgBeeld1[i]->tag();
    drag().startDrag(imgBeeld1[i], imgBeeld1[i]->pressPoint());
    imgDrag->setPicture(imgBeeld1[i]->picture());
    imgBeeld1[i]->setPointer(curHand->picture(), m_handHotSpot);
}

void frmPlonkies::imgBeeld1_MouseMove(int i)
{
    imgBeeld1[i]->setPointer(curPijl->picture(), m_pijlHotSpot);
    imgDrag->clearPicture();
}

void frmPlonkies::Form_MouseMove()
{
    imgDrag->clearPicture();
}

void frmPlonkies::imgBeeld2_DragOver(int j)
{
    txtKeuze2 = imgBeeld2[j]->tag();
}

void frmPlonkies::imgBeeld2_DragDrop(int j)
{
    if (txtKeuze2 != txtKeuze)
        return;
    placeCard(j, imgDrag->picture());
}

void frmPlonkies::placeCard(int j, const Picture &picture)
{
    imgBeeld2[j]->setPicture(picture);
    shpPunt[j]->hide();
    lblBeeld2[j]->show();
    txtBeeld1[j] = QStringLiteral("1");
    double total = 0;
    for (const QString &flag : txtBeeld1)
        total += flag.toDouble();
    txtTotaal = QString::number(total);
    // The card's name follows the blip; at the fourth target the ending sound
    // follows the name, so neither cuts the other off.
    const bool complete = txtTotaal.toDouble() == 4;
    if (chkGeluid->isChecked()) {
        SoundEffects::instance().play(Directories::programPath(QStringLiteral("\\Geluid\\blip.wav")));
        if (!complete)
            Speech::instance().sayAfterEffect(lblBeeld2[j]->caption());
    }
    if (complete) {
        lblTotaal->setCaption(QStringLiteral("goed zo !"));
        imgGoed->show();
        cmdOpnieuw->show();
        // The keyboard goes straight on to the next exercise.
        cmdOpnieuw->setFocus(Qt::OtherFocusReason);
        if (chkGeluid->isChecked())
            Speech::instance().sayAfterEffect(lblBeeld2[j]->caption(),
                                              Directories::programPath(QStringLiteral("\\Geluid\\goed.wav")));
    }
}

void frmPlonkies::cmdOpnieuw_Click()
{
    Speech::instance().stop();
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
    txtKeuze2 = imgBeeld2[j]->tag();
    if (txtKeuze2 != txtKeuze)
        return;
    // The card's own picture: the preview may have been cleared since.
    const Picture picture = imgBeeld1[m_pickedCard]->picture();
    putDownCard();
    placeCard(j, picture);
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
    txtKeuze = imgBeeld1[i]->tag();
    imgDrag->setPicture(imgBeeld1[i]->picture());
    imgBeeld1[i]->setOutline(PickedOutline);
    emit cardPickedUp(i);
}

void frmPlonkies::putDownCard()
{
    if (m_pickedCard < 0)
        return;
    imgBeeld1[m_pickedCard]->setOutline(QColor());
    m_pickedCard = -1;
}
