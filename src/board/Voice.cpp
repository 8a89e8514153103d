// What the voice says besides the names at a drop: the instruction, and the
// name of a partner picture, for children who can't read yet. Only while the
// sounds are on.
#include "board/frmPlonkies.h"
#include "toolkit/Label.h"
#include "toolkit/Speech.h"

#include <QCheckBox>

using namespace toolkit;

void frmPlonkies::sayInstruction()
{
    if (chkGeluid->isChecked())
        Speech::instance().say(Label1->caption() + Label2->caption());
}

void frmPlonkies::Label1_Click()
{
    sayInstruction();
}

void frmPlonkies::Label2_Click()
{
    sayInstruction();
}

void frmPlonkies::imgBeeld3_Click(int j)
{
    if (chkGeluid->isChecked())
        Speech::instance().say(lblBeeld3[j]->caption());
}

void frmPlonkies::sayPickedCard(int i)
{
    if (chkGeluid->isChecked())
        Speech::instance().say(BronNaam[i]);
}
