// What the voice says besides the names at a drop: the instruction, the name
// prompt's question, and the name of a partner picture, for children who
// can't read yet. Only while the sounds are on.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Label.h"

#include <QCheckBox>

namespace board {

void frmPlonkies::sayInstruction()
{
    if (m_audio && m_ui.chkGeluid->isChecked())
        m_audio->say(m_ui.Label1->caption() + m_ui.Label2->caption());
}

void frmPlonkies::sayNameQuestion()
{
    if (m_audio && m_ui.chkGeluid->isChecked())
        m_audio->say(QStringLiteral("Hoe heet jij?"));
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
    if (m_audio && m_ui.chkGeluid->isChecked())
        m_audio->say(m_ui.lblBeeld3[j]->caption());
}

void frmPlonkies::sayPickedCard(int i)
{
    if (m_audio && m_ui.chkGeluid->isChecked())
        m_audio->say(m_dealer.oefening().BronNaam(i));
}

} // namespace board
