// The main window's loudspeaker button, notes button and tune panel.
#include "board/frmPlonkies.h"
#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"

#include <QRadioButton>

void frmPlonkies::imgMuziek_Click()
{
    MuziekAanUit();
}

void frmPlonkies::imgMuziek2_Click()
{
    // Stays disabled while the panel is open; cmdMuziekKeuze_Click() enables it again.
    imgMuziek2->setEnabled(false);
    fraMuziek->show();
}

void frmPlonkies::optMuziek_Click(int i)
{
    optMuziek[i]->setChecked(true);
    // Only notes the choice: SpeelKeuze() reads txtMuziek when cmdMuziekKeuze_Click() calls it, so
    // the tune does not change before then.
    if (frmMuziek *host = frmMuziek::instance())
        host->txtMuziek = optMuziekTag[i];
}

void frmPlonkies::cmdMuziekKeuze_Click()
{
    fraMuziek->hide();
    imgMuziek2->setEnabled(true);
    SpeelKeuze();
}
