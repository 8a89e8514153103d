#pragma once
#include <QtGlobal>
#include <array>

namespace toolkit {
class Image;
class Timer;
} // namespace toolkit

namespace decor {

// The watching eyes: the pupils mirror where the pointer is on the screen,
// and every three seconds the lids close through three frames and open again.
// The controls are the window's; places are in twips, the screen in pixels.
class Ogen
{
public:
    struct Controls
    {
        toolkit::Image *imgOgen;
        std::array<toolkit::Image *, 2> Pupil;
        std::array<toolkit::Image *, 4> Image1; // the four frames of a blink
        toolkit::Timer *tmrOgen2;
    };
    explicit Ogen(const Controls &controls);

    void OgenInstellen();
    // The pupils, every 100 ms; true when they moved. The window yields after it.
    bool tmrOgen1_Timer();
    // The next frame of a blink.
    void tmrOgen2_Timer();

    float PupilX(int i) const { return m_pupilX.at(i); }
    float PupilY() const { return m_pupilY; }
    float PupilBereik() const { return m_pupilBereik; }
    float SchermBreedte() const { return m_schermBreedte; }
    float SchermHoogte() const { return m_schermHoogte; }
    qint16 OogBeeld() const { return m_oogBeeld; }
    qint16 OogStap() const { return m_oogStap; }

private:
    Controls m_controls;
    std::array<float, 2> m_pupilX{};
    float m_pupilY = 0;
    float m_pupilBereik = 0;
    float m_schermBreedte = 0;
    float m_schermHoogte = 0;
    qint16 m_oogBeeld = 0;
    qint16 m_oogStap = 0;
};

} // namespace decor
