#include "decor/Ogen.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Screen.h"

namespace decor {

using namespace toolkit;

Ogen::Ogen(const Controls &controls)
    : m_controls(controls)
{
}

void Ogen::OgenInstellen()
{
    const Image *imgOgen = m_controls.imgOgen;
    const auto &Pupil = m_controls.Pupil;
    m_pupilX[0] = imgOgen->leftTwips() - Pupil[0]->widthTwips() / 2 + 250 + 30;
    m_pupilX[1] = imgOgen->widthTwips() / 2 + imgOgen->leftTwips() - Pupil[1]->widthTwips() / 2 + 250 - 30;
    m_pupilY = imgOgen->topTwips() - Pupil[0]->heightTwips() / 2 + 250;
    m_pupilBereik = imgOgen->widthTwips() / 2 - 500;
    const QSize screen = screenSize();
    m_schermBreedte = screen.width();
    m_schermHoogte = screen.height();
    // The frame stays: a new exercise halfway through a blink closes the lids
    // again from where they are.
    m_oogStap = 1;
}

bool Ogen::tmrOgen1_Timer()
{
    const QPoint pointer = pointerPosition();
    // With no screen size to divide by, the pupils keep to their base places.
    const double across = m_schermBreedte > 0 ? m_pupilBereik * double(pointer.x()) / m_schermBreedte : 0.0;
    const double down = m_schermHoogte > 0 ? m_pupilBereik * double(pointer.y()) / m_schermHoogte : 0.0;
    const double top = down + m_pupilY;
    const double left = static_cast<float>(across + m_pupilX[0]);
    const bool moved = left != m_controls.Pupil[0]->leftTwips() || top != m_controls.Pupil[0]->topTwips();
    m_controls.Pupil[0]->moveTo(left, top);
    m_controls.Pupil[1]->moveTo(static_cast<float>(across + m_pupilX[1]), top);
    return moved;
}

void Ogen::tmrOgen2_Timer()
{
    // The step turns at both ends, at -1 as at 4.
    const int next = m_oogBeeld + m_oogStap;
    if (next < 0 || next > 3)
        m_oogStap = -m_oogStap;
    m_oogBeeld += m_oogStap;
    m_controls.imgOgen->setPicture(m_controls.Image1[m_oogBeeld]->picture());
    m_controls.tmrOgen2->setInterval(m_oogBeeld == 0 ? 3000 : 100);
}

} // namespace decor
