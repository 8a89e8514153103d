// The watching eyes: the pupils mirror where the pointer is on the screen,
// and every three seconds the lids close through three frames and open again.
#include "board/frmPlonkies.h"
#include "toolkit/Image.h"
#include "toolkit/Screen.h"
#include "toolkit/Timer.h"

using namespace toolkit;

void frmPlonkies::OgenInstellen()
{
    PupilX[0] = imgOgen->leftTwips() - Pupil[0]->widthTwips() / 2 + 250 + 30;
    PupilX[1] = imgOgen->widthTwips() / 2 + imgOgen->leftTwips() - Pupil[1]->widthTwips() / 2 + 250 - 30;
    PupilY = imgOgen->topTwips() - Pupil[0]->heightTwips() / 2 + 250;
    PupilBereik = imgOgen->widthTwips() / 2 - 500;
    const QSize screen = screenSize();
    SchermBreedte = screen.width();
    SchermHoogte = screen.height();
    // The frame stays: a new exercise halfway through a blink closes the lids
    // again from where they are.
    OogStap = 1;
}

void frmPlonkies::tmrOgen1_Timer()
{
    const QPoint pointer = pointerPosition();
    // With no screen size to divide by, the pupils keep to their base places.
    const double across = SchermBreedte > 0 ? PupilBereik * double(pointer.x()) / SchermBreedte : 0.0;
    const double down = SchermHoogte > 0 ? PupilBereik * double(pointer.y()) / SchermHoogte : 0.0;
    const double top = down + PupilY;
    Pupil[0]->moveTo(static_cast<float>(across + PupilX[0]), top);
    Pupil[1]->moveTo(static_cast<float>(across + PupilX[1]), top);
    processPendingEvents();
}

void frmPlonkies::tmrOgen2_Timer()
{
    // The step turns at both ends, at -1 as at 4.
    const int next = OogBeeld + OogStap;
    if (next < 0 || next > 3)
        OogStap = -OogStap;
    OogBeeld += OogStap;
    imgOgen->setPicture(Image1[OogBeeld]->picture());
    tmrOgen2->setInterval(OogBeeld == 0 ? 3000 : 100);
}
