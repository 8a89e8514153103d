#pragma once
#include "toolkit/Form.h"

namespace toolkit {
class Image;
class Label;
class Timer;
} // namespace toolkit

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
    void Timer1_Timer();

    static const QString Bedankt;

    toolkit::Image *imgEinde;
    toolkit::Label *Label2;
    toolkit::Label *lblNaam;
    toolkit::Label *Label1;
    toolkit::Timer *Timer1;

private:
    bool m_ended = false;
};
