#pragma once
#include "toolkit/controls/Form.h"

namespace toolkit {
class Frame;
class Image;
class Label;
class Timer;
} // namespace toolkit

namespace screens {

class Programma;

// The first window: name, version, the maker's logo and three lines of text.
// Its timer's first tick runs the start-up of the whole program.
class frmIntro : public toolkit::Form
{
    Q_OBJECT
public:
    // The start-up runs startUpDelayMs after the intro is created; tests
    // that let the real timer fire shorten the three seconds.
    static constexpr int StartUpDelayMs = 3000;
    explicit frmIntro(Programma &programma, int startUpDelayMs = StartUpDelayMs);

    void Timer1_Timer();

    static const QString NaamTitel;
    static const QString NaamVraag;

    toolkit::Frame *FrameIntro;
    toolkit::Image *imgZomtek;
    toolkit::Label *Label1;
    toolkit::Label *lblVersion;
    toolkit::Label *lblIntro2;
    toolkit::Label *lblIntro3;
    toolkit::Label *lblZwap;
    toolkit::Timer *Timer1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Programma &m_programma;
    bool m_startUpRun = false;
    bool m_audioPrepared = false;
    bool m_iconSet = false;
    // Renders and sets the program's icon, once: after the first frame, or at
    // the start-up when no frame came first.
    void setProgramIcon();
};

} // namespace screens
