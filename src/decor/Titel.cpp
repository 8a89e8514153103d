// The marquee: the window's caption turns one character to the left every
// 600 ms. Nothing else writes the caption.
#include "board/frmPlonkies.h"

void frmPlonkies::TitelInstellen()
{
    // At every new exercise the run of spaces, and so the pause between two
    // passes of the name, grows by 30 characters.
    TitelTekst = QString(30, QLatin1Char(' ')) + caption();
}

void frmPlonkies::tmrTitel_Timer()
{
    TitelTekst = TitelTekst.mid(1) + TitelTekst.left(1);
    setCaption(TitelTekst);
}
