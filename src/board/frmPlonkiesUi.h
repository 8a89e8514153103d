#pragma once
#include "spel/Oefening.h"
#include "spel/Tunes.h"
#include <QString>
#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace toolkit {
class CommandButton;
class Frame;
class Image;
class Label;
class Line;
class PictureBox;
class Shape;
class Timer;
class ChoiceBox;
} // namespace toolkit

namespace board {

// The main window's controls, by the names the game's design gives them. The
// window creates them all (Layout.cpp) and owns them; everyone else only reads.
struct frmPlonkiesUi
{
    // The board.
    toolkit::Shape *Shape2 = nullptr;
    std::array<toolkit::Image *, spel::Oefening::Cards> imgBeeld1{};
    toolkit::Image *imgDrag = nullptr;
    toolkit::Shape *Shape1 = nullptr;
    toolkit::PictureBox *Picture1 = nullptr;
    std::array<toolkit::Image *, 2> Pupil{};
    toolkit::Image *imgOgen = nullptr;
    std::array<toolkit::Image *, 4> Image1{}; // the eyes' four frames
    std::array<toolkit::Label *, spel::Oefening::Cards> lblBeeld3{};
    std::array<toolkit::Image *, spel::Oefening::Cards> imgBeeld3{};
    std::array<toolkit::Image *, spel::Oefening::Cards> imgBeeld2{};
    std::array<toolkit::Shape *, spel::Oefening::Cards> shpPunt{};
    std::array<toolkit::Label *, spel::Oefening::Cards> lblBeeld2{};
    toolkit::Label *Label1 = nullptr;
    toolkit::Label *Label2 = nullptr;
    toolkit::Label *lblTotaal = nullptr;
    toolkit::Image *imgGoed = nullptr;
    toolkit::CommandButton *cmdOpnieuw = nullptr;
    toolkit::Line *Line1 = nullptr;
    toolkit::Line *Line2 = nullptr;

    // The toolbar.
    toolkit::Shape *shp1 = nullptr;
    toolkit::Image *imgInfo = nullptr;
    toolkit::Image *imgMuziek = nullptr;
    // Over the loudspeaker's corner while no music sounds.
    toolkit::Shape *musicOff = nullptr;
    toolkit::Image *imgMuziek2 = nullptr;
    toolkit::Image *imgHelp = nullptr;
    toolkit::Image *imgInstellen = nullptr;
    toolkit::Image *imgSluiten = nullptr;

    // The panels.
    toolkit::Frame *fraInstellen = nullptr;
    QRadioButton *optNiveau1 = nullptr;
    QRadioButton *optNiveau2 = nullptr;
    toolkit::CommandButton *cmdInstellen = nullptr;
    // How to play: the switches and their speed, the big board and the theme.
    toolkit::Frame *fraMore = nullptr;
    toolkit::Label *lblSchakelaar = nullptr;
    toolkit::ChoiceBox *cboSchakelaar = nullptr; // ids "0" off, "1" one switch, "2" two
    toolkit::Label *lblSnelheid = nullptr;
    toolkit::ChoiceBox *cboSnelheid = nullptr; // ids the scan time in ms
    QCheckBox *chkGrootBord = nullptr;
    toolkit::Label *lblThema = nullptr;
    toolkit::ChoiceBox *cboThema = nullptr;
    toolkit::Frame *fraInstellen2 = nullptr;
    QCheckBox *chkGeluid = nullptr;
    toolkit::Frame *fraMuziek = nullptr;
    std::array<QRadioButton *, spel::Tunes.size()> optMuziek{};
    std::array<QString, spel::Tunes.size()> optMuziekTag;
    QPushButton *cmdMuziekKeuze = nullptr;

    // Cursor pictures, never shown.
    toolkit::Image *curPijl = nullptr;
    toolkit::Image *curHand = nullptr;

    toolkit::Timer *tmrTitel = nullptr;
    toolkit::Timer *tmrOgen1 = nullptr;
    toolkit::Timer *tmrOgen2 = nullptr;
    // Runs only while switches scan the board.
    toolkit::Timer *tmrScan = nullptr;
};

} // namespace board
