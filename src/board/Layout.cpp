// The main window's controls, at their places in twips, in their stacking order.
#include "board/frmPlonkies.h"
#include "pairs/NameLabel.h"
#include "spel/Tunes.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"

using namespace decor;
using namespace pairs;

namespace board {

using namespace toolkit;

namespace {

const QColor Background(0xE0, 0xE0, 0xE0);
const QColor NameRed(0xC0, 0x00, 0x00);
const QColor InstructionBlue(0x00, 0x00, 0xC0);
const QColor Green(0x00, 0xFF, 0x00);
const QColor TitleBarText(0x00, 0x00, 0x00);
// The top of the frame over the sounds panel, in twips.
constexpr double MoreTop = 2775;

// The leading backslash belongs to the literal: pictures are written here in the form that pairs
// files use too, "\Beeld\ogen.svg", and Directories::programPath turns that into a path.
Picture programPicture(const QString &literal)
{
    return loadRequiredPicture(Directories::programPath(literal));
}

// The parent given here owns the image, and left and top count from that parent's corner, not the
// window's: the pupils at top 240 lie 240 twips down in the eyes box.
Image *makeImage(QWidget *parent, bool stretch, double left, double top, double width, double height)
{
    auto *image = new Image(parent, stretch);
    image->place(left, top, width, height);
    return image;
}

// Only the left edge varies, so the icons stay in one row. Top 7560 and size 630 put them inside
// the toolbar's shape, which runs from 7440 to 8295: 120 twips free above and 105 below.
Image *makeIcon(QWidget *parent, double left, const QString &picture, const QString &tooltip)
{
    Image *icon = makeImage(parent, false, left, 7560, 630, 630);
    icon->setPicture(programPicture(picture));
    icon->setToolTip(tooltip);
    return icon;
}

Frame *makeFrame(QWidget *parent, double left, double top, double width, double height, const QColor &captionColor,
                 const QFont &captionFont, const QString &caption)
{
    auto *frame = new Frame(parent);
    frame->place(left, top, width, height);
    frame->setBackgroundColor(PaleYellow);
    frame->setCaptionColor(captionColor);
    frame->setFont(captionFont);
    frame->setCaption(caption);
    // Hidden before its controls are made: Qt shows children created in a hidden parent together
    // with that parent, so a panel's whole content appears with one show(), as imgMuziek2_Click()
    // does for the tunes.
    frame->hide();
    return frame;
}

} // namespace

// Builds everything once, in three steps that can't change places: first the controls, then the
// helpers that take pointers to them, last the stacking order, which names controls from all over
// the method. The order of creation therefore doesn't decide what covers what; a new control that
// overlaps another needs its place in the list at the end.
void frmPlonkies::createLayout()
{
    setCaption(QStringLiteral("  PLONKIES"));
    setBackgroundColor(Background);
    setRestoredClientSize(20715, 13365);
    // Without tracking Qt sends move events only while a button is down. Each widget has its own
    // setting, so the cards, which cover part of the window, get it separately below.
    setMouseTracking(true);

    m_ui.Line1 = new Line(this, TitleBarText, 2, BoardWidth, BoardHeight, BoardWidth, 0);
    m_ui.Line2 = new Line(this, TitleBarText, 2, 0, BoardHeight, BoardWidth, BoardHeight);

    // The card column.
    m_ui.Shape2 = new Shape(this, Shape::Rectangle, PaleYellow, 360, 0, 2055, 7455);
    // A card is 1785 high and the step is 1800, which leaves 15 twips between two cards. The
    // fourth one (i = 3) runs from 5520 to 7305, still inside the yellow column that ends at 7455.
    for (int i = 0; i < Cards; ++i) {
        m_ui.imgBeeld1[i] = makeImage(this, true, 480, 120 + 1800 * i, 1785, 1785);
        // The tag ties a card to its target: cardPlaced() looks for the target with the same tag
        // and asks the exercise about that target's index, not the card's.
        m_ui.imgBeeld1[i]->setTag(spel::Oefening::cardTag(i));
        m_ui.imgBeeld1[i]->setMouseTracking(true);
    }

    // The drag preview.
    m_ui.imgDrag = makeImage(this, true, 2880, 3720, 720, 720);
    m_ui.imgDrag->setSingleBorder(true);
    // Same corner as the preview and 15 twips larger each way. It comes directly after imgDrag in
    // the stacking list, so it lies behind the picture and doesn't cover it.
    m_ui.Shape1 = new Shape(this, Shape::Rectangle, PaleYellow, 2880, 3720, 735, 735);

    // The watching eyes. The box is disabled: the pointer over it belongs to the window.
    m_ui.Picture1 = new PictureBox(this);
    m_ui.Picture1->place(2640, 2880, 1455, 735);
    m_ui.Picture1->setBackgroundColor(Red);
    m_ui.Picture1->setPicture(programPicture(QStringLiteral("\\Beeld\\ogen.svg")));
    m_ui.Picture1->setEnabled(false);
    // Qt leaves a widget with this attribute out when it looks for what is under the pointer, its
    // children included, so the pupils and the eye frame need no setting of their own.
    m_ui.Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    const Picture pupil = programPicture(QStringLiteral("\\Beeld\\pupil.svg"));
    for (int i = 0; i < 2; ++i) {
        // Positions inside the box: the pupils start at 120 and 840, 375 wide, so both fit its
        // width of 1455.
        m_ui.Pupil[i] = makeImage(m_ui.Picture1, false, 120 + 720 * i, 240, 375, 375);
        m_ui.Pupil[i]->setPicture(pupil);
    }
    m_ui.imgOgen = makeImage(m_ui.Picture1, false, 0, 0, 1455, 735);
    // One top for each Image1. These images only hold the eye frames' pictures: they are hidden at
    // once and handed to Ogen below, while imgOgen is the one seen. A further frame needs a top
    // here as well as its oog file, numbered from 0.
    const double eyeFrameTops[] = {9360, 9120, 9480, 10080};
    for (int i = 0; i < int(m_ui.Image1.size()); ++i) {
        m_ui.Image1[i] = makeImage(this, false, 9600, eyeFrameTops[i], 1455, 735);
        m_ui.Image1[i]->setPicture(programPicture(QStringLiteral("\\Beeld\\oog%1.svg").arg(i)));
        m_ui.Image1[i]->hide();
    }
    // Has to follow the loop, which loads the picture that is taken over here.
    m_ui.imgOgen->setPicture(m_ui.Image1[0]->picture());

    // The partner row and the target row.
    const double nameLefts[2][Cards] = {{3960, 5880, 7920, 9720}, {3960, 5880, 7800, 9720}};
    for (int j = 0; j < Cards; ++j) {
        // The columns start at 4200, 6120, 8040 and 9960; a partner and the target below it share
        // one, so they stand exactly under each other.
        const double column = 4200 + 1920 * j;
        // Neighbouring names get different heights: the partners' names start at 1680, 2040, 1680
        // and 2040, the targets' at 6360, 6720, 6360 and 6720. The lower partner name still starts
        // above its picture at 2520, and the target names start below theirs, which end at 6225.
        const double alternating = (j % 2 == 0) ? 0 : 360;
        m_ui.lblBeeld3[j] = makeLabel(this, nameLefts[0][j], 1680 + alternating, NameLabel::Width, NameLabel::Height,
                                      NameRed, NameLabel::Points, Qt::AlignHCenter, QStringLiteral("tandenborstel"));
        m_ui.imgBeeld3[j] = makeImage(this, true, column, 2520, 1785, 1785);
        m_ui.imgBeeld2[j] = makeImage(this, true, column, 4440, 1785, 1785);
        // The dot sits in the middle of the target: 600 twips in from its left and its top (5040 -
        // 4440), with 570 left over on the other sides. It shows only because the stacking list
        // puts the dots before imgBeeld2.
        m_ui.shpPunt[j] = new Shape(this, Shape::Circle, Red, column + 600, 5040, 615, 615);
        m_ui.lblBeeld2[j] = makeLabel(this, nameLefts[1][j], 6360 + alternating, NameLabel::Width, NameLabel::Height,
                                      NameRed, NameLabel::Points, Qt::AlignHCenter, QStringLiteral("tandenborstel"));
    }

    // The instruction.
    m_ui.Label1 = makeLabel(this, 3000, 240, 8460, 360, InstructionBlue, 15.75, Qt::AlignHCenter,
                            QStringLiteral("Sleep de beeldjes uit het GELE vak "));
    m_ui.Label2 = makeLabel(this, 3120, 600, 8460, 480, InstructionBlue, 15.75, Qt::AlignHCenter,
                            QStringLiteral("naar het RODE bolletje onder het beeldje dat erbij past."));

    // The end of an exercise.
    m_ui.lblTotaal = makeLabel(this, 6000, 7560, 2415, 615, InstructionBlue, 26.25, Qt::AlignLeft,
                               QStringLiteral("goed zo !"));
    m_ui.imgGoed = makeImage(this, true, 5280, 7440, 600, 600);
    m_ui.imgGoed->hide();
    // More than looks depend on this button being hidden: Form_KeyDown() takes its being visible
    // as the sign that the exercise is complete, and then doesn't move the mark to a next card.
    m_ui.cmdOpnieuw = new CommandButton(this, QStringLiteral("Nog eens ?"), Green);
    placeWidget(m_ui.cmdOpnieuw, 8640, 7560, 2295, 735);
    m_ui.cmdOpnieuw->setFont(layoutFont("Arial", 18, true));
    m_ui.cmdOpnieuw->hide();

    // The toolbar.
    m_ui.shp1 = new Shape(this, Shape::Rectangle, PaleYellow, 360, 7440, 4455, 855);
    m_ui.imgInfo = makeIcon(this, 480, QStringLiteral("\\Beeld\\knop-info.svg"), QStringLiteral("Over ZOMTEK"));
    m_ui.imgMuziek = makeIcon(this, 1200, QStringLiteral("\\Beeld\\knop-muziek.svg"),
                              QStringLiteral("MUZIEK : aan / uit"));
    // A child of the loudspeaker icon, so its place counts from the icon's corner: 300 + 330 = 630
    // puts it right in the lower right corner. showMusicState() alone decides when it shows.
    m_ui.musicOff = new Shape(m_ui.imgMuziek, Shape::NotSign, Red, 300, 300, 330, 330);
    m_ui.musicOff->hide();
    m_ui.imgMuziek2 = makeIcon(this, 1920, QStringLiteral("\\Beeld\\knop-muziekkeuze.svg"),
                               QStringLiteral("ACHTERGRONDMUZIEK : maak je keuze"));
    m_ui.imgHelp = makeIcon(this, 2640, QStringLiteral("\\Beeld\\knop-help.svg"), QStringLiteral("HELP : Uitleg"));
    m_ui.imgInstellen = makeIcon(this, 3360, QStringLiteral("\\Beeld\\knop-instellen.svg"),
                                 QStringLiteral("INSTELLINGEN"));
    m_ui.imgSluiten = makeIcon(this, 4080, QStringLiteral("\\Beeld\\knop-sluiten.svg"), QStringLiteral("AFSLUITEN"));

    // The settings panels: the level and "Sluiten" at the bottom, the sounds
    // above them, and how to play above those, all within the toolbar's width
    // so the targets and their names stay free while they are open.
    m_ui.fraInstellen = makeFrame(this, 1440, 5400, 3375, 1935, InstructionBlue, layoutFont("Arial", 14.25),
                                  QStringLiteral("hoe wil je de beeldjes ? "));
    m_ui.optNiveau1 = makeOptionButton(m_ui.fraInstellen, QStringLiteral("gemakkelijk"), PaleYellow, Red);
    placeWidget(m_ui.optNiveau1, 240, 360, 2415, 495);
    m_ui.optNiveau2 = makeOptionButton(m_ui.fraInstellen, QStringLiteral("moeilijker"), PaleYellow, Red);
    placeWidget(m_ui.optNiveau2, 240, 840, 2415, 495);
    for (QRadioButton *option : {m_ui.optNiveau1, m_ui.optNiveau2})
        option->setFont(layoutFont("Arial", 14.25, true));
    // Radio buttons with the same parent switch each other off in Qt. The levels and the tunes are
    // separate choices because each set has its own frame; options moved into one frame would
    // become one group.
    m_ui.optNiveau1->setChecked(true);
    m_ui.cmdInstellen = new CommandButton(m_ui.fraInstellen, QStringLiteral("Sluiten"), Green);
    placeWidget(m_ui.cmdInstellen, 960, 1320, 1095, 495);
    m_ui.cmdInstellen->setFont(layoutFont("Arial", 15.75));

    // Stacked on the sounds panel as that one is on the level's, reaching up
    // over the card column and the eyes. Rows go on top: the caption
    // and "groot bord" move up by 480 twips a row and the frame grows upward
    // by as much, its top still below the instruction. Two rows so far: the
    // switches and their speed.
    constexpr double Rows = 2;
    // With two rows the frame starts at 2775 - 960 = 1815 and is 2760 high, so its bottom stays at
    // 4575 whatever the number of rows. A third row would bring the top to 1335, still below the
    // instruction, which ends at 1080; a fourth would reach 855 and cover part of it.
    constexpr double Row = 480;
    m_ui.fraMore = makeFrame(this, 1440, MoreTop - Rows * Row, 3375, 4575 - MoreTop + Rows * Row, InstructionBlue,
                             layoutFont("Arial", 14.25), QStringLiteral("hoe wil je spelen ?"));
    // Play with switches, and how long each item stays lit with one.
    m_ui.lblSchakelaar = makeLabel(m_ui.fraMore, 240, 420, 1395, 300, InstructionBlue, 12, Qt::AlignLeft,
                                   QStringLiteral("schakelaar :"));
    m_ui.cboSchakelaar = new ChoiceBox(m_ui.fraMore, PaleYellow, Qt::black);
    placeWidget(m_ui.cboSchakelaar, 1635, 360, 1650, 435);
    // The first text of each choice is its id, the second what the player reads.
    m_ui.cboSchakelaar->setChoices({{QStringLiteral("0"), QStringLiteral("uit"), QString(), QString()},
                                    {QStringLiteral("1"), QStringLiteral("1 knop"), QString(), QString()},
                                    {QStringLiteral("2"), QStringLiteral("2 knoppen"), QString(), QString()}});
    m_ui.lblSnelheid = makeLabel(m_ui.fraMore, 240, 420 + Row, 1395, 300, InstructionBlue, 12, Qt::AlignLeft,
                                 QStringLiteral("snelheid :"));
    m_ui.cboSnelheid = new ChoiceBox(m_ui.fraMore, PaleYellow, Qt::black);
    placeWidget(m_ui.cboSnelheid, 1635, 360 + Row, 1650, 435);
    // The ids are milliseconds, the captions the same time in seconds: "1500" reads "1,5 s".
    m_ui.cboSnelheid->setChoices({{QStringLiteral("1000"), QStringLiteral("1 s"), QString(), QString()},
                                  {QStringLiteral("1500"), QStringLiteral("1,5 s"), QString(), QString()},
                                  {QStringLiteral("2000"), QStringLiteral("2 s"), QString(), QString()},
                                  {QStringLiteral("3000"), QStringLiteral("3 s"), QString(), QString()},
                                  {QStringLiteral("5000"), QStringLiteral("5 s"), QString(), QString()}});
    // The id must be one of those in the list just above; change the two together.
    m_ui.cboSnelheid->setCurrentId(QStringLiteral("2000"));
    for (ChoiceBox *box : {m_ui.cboSchakelaar, m_ui.cboSnelheid})
        box->setFont(layoutFont("Arial", 12, true));
    m_ui.chkGrootBord = makeCheckBox(m_ui.fraMore, QStringLiteral("groot bord"), PaleYellow, Red);
    // Everything from here down is placed after the rows, so raising Rows moves it along. With two
    // rows this box starts at 1320, the theme's label at 1860 and its chooser at 2160, ending at
    // 2655 in a frame 2760 high.
    placeWidget(m_ui.chkGrootBord, 240, 360 + Rows * Row, 2535, 495);
    m_ui.chkGrootBord->setFont(layoutFont("Arial", 14.25, true));
    // The theme: which pairs the next exercise deals from. The chooser has
    // the whole width, so the longest shipped name shows whole.
    m_ui.lblThema = makeLabel(m_ui.fraMore, 240, 900 + Rows * Row, 2895, 300, InstructionBlue, 12, Qt::AlignLeft,
                              QStringLiteral("thema :"));
    // Made without choices: the themes are not filled in here.
    m_ui.cboThema = new ChoiceBox(m_ui.fraMore, PaleYellow, Qt::black);
    placeWidget(m_ui.cboThema, 60, 1200 + Rows * Row, 3225, 495);
    m_ui.cboThema->setFont(layoutFont("Arial", 12, true));

    // Ends at 5415, 15 twips over the top of the level's panel at 5400, just as fraMore ends 15
    // over this one's top at 4560. The panels join without a gap, and the stacking list decides
    // whose edge is seen.
    m_ui.fraInstellen2 = makeFrame(this, 1440, 4560, 3375, 855, InstructionBlue, layoutFont("Arial", 14.25),
                                   QStringLiteral("geluiden ?"));
    m_ui.chkGeluid = makeCheckBox(m_ui.fraInstellen2, QStringLiteral("aan / uit"), PaleYellow, Red);
    placeWidget(m_ui.chkGeluid, 240, 480, 2535, 255);
    m_ui.chkGeluid->setFont(layoutFont("Arial", 15.75, true));
    m_ui.chkGeluid->setChecked(true);

    // The music panel; its options' Tags do not follow their order.
    m_ui.fraMuziek = makeFrame(this, 1080, 3840, 2295, 3495, QColor(0x00, 0x00, 0x80), layoutFont("Arial", 12, true),
                               QStringLiteral(" Kies de muziek :"));
    // One width for each tune, in the order of spel::Tunes. When a tune is added and its width
    // forgotten this still compiles: C++ fills the missing entry with 0.
    const double widths[spel::Tunes.size()] = {1935, 1815, 1935, 1815, 1815, 1815, 1815};
    for (int i = 0; i < int(spel::Tunes.size()); ++i) {
        const spel::Tune &tune = spel::Tunes[i];
        m_ui.optMuziek[i] = makeOptionButton(m_ui.fraMuziek, QString::fromUtf8(tune.caption), PaleYellow, Qt::black);
        // Seven options fill the panel: the last starts at 2520 and ends at 2865, above O.K. at
        // 3000. An eighth would run from 2880 to 3225, behind or over that button, so the panel
        // must grow first.
        placeWidget(m_ui.optMuziek[i], 120, 360 + 360 * i, widths[i], 345);
        m_ui.optMuziek[i]->setFont(layoutFont("MS Sans Serif", 12));
        keepCaptionWhole(m_ui.optMuziek[i]);
        // Kept under the button's own index: optMuziek_Click(i) sends this tag to the sound, not
        // the index.
        m_ui.optMuziekTag[i] = QString::number(tune.tag);
    }
    m_ui.cmdMuziekKeuze = new QPushButton(QStringLiteral("O.K."), m_ui.fraMuziek);
    placeWidget(m_ui.cmdMuziekKeuze, 720, 3000, 855, 375);
    m_ui.cmdMuziekKeuze->setFont(layoutFont("MS Sans Serif", 12));

    // The cursor pictures, never shown.
    m_ui.curPijl = makeImage(this, false, 1560, 9360, 465, 480);
    m_ui.curPijl->setPicture(programPicture(QStringLiteral("\\Beeld\\cursor-pijl.svg")));
    m_ui.curPijl->hide();
    m_ui.curHand = makeImage(this, false, 1440, 8760, 465, 480);
    m_ui.curHand->setPicture(programPicture(QStringLiteral("\\Beeld\\cursor-hand.svg")));
    m_ui.curHand->hide();

    m_ui.tmrTitel = new Timer(this, 600);
    m_ui.tmrOgen1 = new Timer(this, 100);
    m_ui.tmrOgen2 = new Timer(this, 3000);
    m_ui.tmrScan = new Timer(this, spel::Scanner::DefaultScanMs);
    // The scan timer is the only one of the four switched off here; a board that isn't being
    // scanned has no use for its ticks.
    m_ui.tmrScan->setEnabled(false);

    m_drag = new DragController(this);
    // Ogen gets the pointers as they are at this moment, so the eyes' images and tmrOgen2 must
    // exist by now. The window owns the Ogen object; the controls remain with their Qt parents.
    m_ogen = std::make_unique<Ogen>(Ogen::Controls{m_ui.imgOgen, m_ui.Pupil, m_ui.Image1, m_ui.tmrOgen2});

    // Each settings panel lies in front of the one above it, all in front of the eyes.
    QList<QWidget *> frontToBack{m_ui.fraMuziek, m_ui.fraInstellen, m_ui.fraInstellen2,
                                 m_ui.fraMore,   m_ui.Picture1,     m_ui.cmdOpnieuw};
    // The dots come before the cards, the names and the targets, so none of those can hide one.
    for (int j = Cards - 1; j >= 0; --j)
        frontToBack << m_ui.shpPunt[j];
    for (int i = 0; i < Cards; ++i)
        frontToBack << m_ui.imgBeeld1[i];
    for (int j = Cards - 1; j >= 0; --j)
        frontToBack << m_ui.lblBeeld2[j];
    for (int j = Cards - 1; j >= 0; --j)
        frontToBack << m_ui.lblBeeld3[j];
    // The icons stand before shp1 and the cards before Shape2, because those yellow shapes are
    // backgrounds: put earlier in the list, they would cover what lies on them.
    frontToBack << m_ui.imgMuziek << m_ui.imgInstellen << m_ui.imgHelp << m_ui.imgSluiten << m_ui.imgMuziek2
                << m_ui.imgInfo << m_ui.Label1 << m_ui.imgBeeld3[3] << m_ui.imgBeeld3[2] << m_ui.imgBeeld3[1]
                << m_ui.Shape2 << m_ui.imgDrag << m_ui.Shape1 << m_ui.imgBeeld3[0] << m_ui.Line2 << m_ui.Line1
                << m_ui.lblTotaal;
    for (int j = Cards - 1; j >= 0; --j)
        frontToBack << m_ui.imgBeeld2[j];
    frontToBack << m_ui.imgGoed << m_ui.shp1 << m_ui.Label2;
    // Qt stacks only widgets with the same parent against each other. This list holds children of
    // the window, so the content of the eyes box needs a call of its own.
    stackFrontToBack(frontToBack);
    // Inside the eyes box the pupils lie in front of the eye frame.
    stackFrontToBack({m_ui.Pupil[1], m_ui.Pupil[0], m_ui.imgOgen});
}

} // namespace board
