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
    imgBeeld2[j]->setPicture(imgDrag->picture());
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
