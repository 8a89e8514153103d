#pragma once
#include <QString>

namespace toolkit {
class Form;
}

namespace decor {

// The marquee: the window's caption turns one character to the left at every
// step. Nothing else writes the caption.
class Titel
{
public:
    explicit Titel(toolkit::Form &window);

    // At every new exercise the run of spaces, and so the pause between two
    // passes of the name, grows by 30 characters.
    void TitelInstellen();
    // One step, every 600 ms.
    void tmrTitel_Timer();

    const QString &TitelTekst() const { return m_titelTekst; }

private:
    toolkit::Form &m_window;
    QString m_titelTekst;
};

} // namespace decor
