/*
 * Puts 30 spaces before the window's caption, then moves the first character to the end at each
 * step.
 */
#include "decor/Titel.h"
#include "toolkit/controls/Form.h"

namespace decor {

Titel::Titel(toolkit::Form &window)
    : m_window(window)
{
}

void Titel::TitelInstellen()
{
    m_titelTekst = QString(30, QLatin1Char(' ')) + m_window.caption();
}

void Titel::tmrTitel_Timer()
{
    m_titelTekst = m_titelTekst.mid(1) + m_titelTekst.left(1);
    m_window.setCaption(m_titelTekst);
}

} // namespace decor
