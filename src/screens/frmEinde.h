#pragma once
#include "toolkit/controls/Form.h"
#include <functional>

namespace toolkit {
class Image;
class Label;
class Timer;
} // namespace toolkit

namespace screens {

// The end screen: a picture and a thank-you to the child by name. Its timer's
// first tick ends the whole program.
class frmEinde : public toolkit::Form
{
    Q_OBJECT
public:
    // Lays out the screen and runs its creation handler with the player's name.
    explicit frmEinde(const QString &naam);

    // Opens maximised, over the restored size centred on the screen.
    void showScreen();

    void Form_Load(const QString &naam);
    // Says "Bedankt, <name>!" for children who can't read; the end cuts it.
    void sayThanks();
    // What sayThanks says for a name: its sayable words only, "plonkie" for
    // no name.
    static QString spokenThanks(const QString &naam);
    void Timer1_Timer();
    // What the end of the thanks does in place of ending the program: the
    // computer corner's next child.
    void setThen(std::function<void()> then) { m_then = std::move(then); }

    static const QString Bedankt;

    toolkit::Image *imgEinde;
    toolkit::Label *Label2;
    toolkit::Label *lblNaam;
    toolkit::Label *Label1;
    toolkit::Timer *Timer1;

private:
    QString m_naam;
    bool m_ended = false;
    std::function<void()> m_then;
};

} // namespace screens
