// The main window's controls, at their places in twips, in their stacking order.
#include "board/frmPlonkies.h"
#include "board/NameLabel.h"
#include "toolkit/Buttons.h"
#include "toolkit/Colours.h"
#include "toolkit/Directories.h"
#include "toolkit/Drag.h"
#include "toolkit/Fonts.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Shape.h"
#include "toolkit/Timer.h"

using namespace toolkit;

namespace {

const QColor Background(0xE0, 0xE0, 0xE0);
const QColor NameRed(0xC0, 0x00, 0x00);
const QColor InstructionBlue(0x00, 0x00, 0xC0);
const QColor Green(0x00, 0xFF, 0x00);
const QColor TitleBarText(0x00, 0x00, 0x00);

Picture programPicture(const QString &literal)
{
    return loadRequiredPicture(Directories::programPath(literal));
}

Image *makeImage(QWidget *parent, bool stretch, double left, double top, double width, double height)
{
    auto *image = new Image(parent, stretch);
    image->place(left, top, width, height);
    return image;
}

Image *makeIcon(QWidget *parent, double left, const QString &picture, const QString &tooltip)
{
    Image *icon = makeImage(parent, false, left, 7560, 630, 630);
    icon->setPicture(programPicture(picture));
    icon->setToolTip(tooltip);
    return icon;
}

Frame *makeFrame(QWidget *parent, double left, double top, double width, double height,
                 const QColor &captionColor, const QFont &captionFont, const QString &caption)
{
    auto *frame = new Frame(parent);
    frame->place(left, top, width, height);
    frame->setBackgroundColor(PaleYellow);
    frame->setCaptionColor(captionColor);
    frame->setFont(captionFont);
    frame->setCaption(caption);
    frame->hide();
    return frame;
}

} // namespace

void frmPlonkies::createLayout()
{
    setCaption(QStringLiteral("  PLONKIES"));
    setBackgroundColor(Background);
    setRestoredClientSize(20715, 13365);
    setMouseTracking(true);

    Line1 = new Line(this, TitleBarText, 2, 12000, 8400, 12000, 0);
    Line2 = new Line(this, TitleBarText, 2, 0, 8400, 12000, 8400);

    // The card column.
    Shape2 = new Shape(this, Shape::Rectangle, PaleYellow, 360, 0, 2055, 7455);
    for (int i = 0; i < 4; ++i) {
        imgBeeld1[i] = makeImage(this, true, 480, 120 + 1800 * i, 1785, 1785);
        imgBeeld1[i]->setTag(QString::number(i + 1));
        imgBeeld1[i]->setMouseTracking(true);
    }

    // The drag preview.
    imgDrag = makeImage(this, true, 2880, 3720, 720, 720);
    imgDrag->setSingleBorder(true);
    Shape1 = new Shape(this, Shape::Rectangle, PaleYellow, 2880, 3720, 735, 735);

    // The watching eyes. The box is disabled: the pointer over it belongs to the window.
    Picture1 = new PictureBox(this);
    Picture1->place(2640, 2880, 1455, 735);
    Picture1->setBackgroundColor(Red);
    Picture1->setPicture(programPicture(QStringLiteral("\\Beeld\\ogen.svg")));
    Picture1->setEnabled(false);
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    const Picture pupil = programPicture(QStringLiteral("\\Beeld\\pupil.svg"));
    for (int i = 0; i < 2; ++i) {
        Pupil[i] = makeImage(Picture1, false, 120 + 720 * i, 240, 375, 375);
        Pupil[i]->setPicture(pupil);
    }
    imgOgen = makeImage(Picture1, false, 0, 0, 1455, 735);
    const double eyeFrameTops[4] = {9360, 9120, 9480, 10080};
    for (int i = 0; i < 4; ++i) {
        Image1[i] = makeImage(this, false, 9600, eyeFrameTops[i], 1455, 735);
        Image1[i]->setPicture(programPicture(QStringLiteral("\\Beeld\\oog%1.svg").arg(i)));
        Image1[i]->hide();
    }
    imgOgen->setPicture(Image1[0]->picture());

    // The partner row and the target row.
    const double nameLefts[2][4] = {{3960, 5880, 7920, 9720}, {3960, 5880, 7800, 9720}};
    for (int j = 0; j < 4; ++j) {
        const double column = 4200 + 1920 * j;
        const double alternating = (j % 2 == 0) ? 0 : 360;
        lblBeeld3[j] = makeLabel(this, nameLefts[0][j], 1680 + alternating, NameLabel::Width, NameLabel::Height,
                                 NameRed, NameLabel::Points,
                                 Qt::AlignHCenter, QStringLiteral("tandenborstel"));
        imgBeeld3[j] = makeImage(this, true, column, 2520, 1785, 1785);
        imgBeeld2[j] = makeImage(this, true, column, 4440, 1785, 1785);
        shpPunt[j] = new Shape(this, Shape::Circle, Red, column + 600, 5040, 615, 615);
        lblBeeld2[j] = makeLabel(this, nameLefts[1][j], 6360 + alternating, NameLabel::Width, NameLabel::Height,
                                 NameRed, NameLabel::Points,
                                 Qt::AlignHCenter, QStringLiteral("tandenborstel"));
    }

    // The instruction.
    Label1 = makeLabel(this, 3000, 240, 8460, 360, InstructionBlue, 15.75, Qt::AlignHCenter,
                       QStringLiteral("Sleep de beeldjes uit het GELE vak "));
    Label2 = makeLabel(this, 3120, 600, 8460, 480, InstructionBlue, 15.75, Qt::AlignHCenter,
                       QStringLiteral("naar het RODE bolletje onder het beeldje dat erbij past."));

    // The end of an exercise.
    lblTotaal = makeLabel(this, 6000, 7560, 2415, 615, InstructionBlue, 26.25, Qt::AlignLeft,
                          QStringLiteral("goed zo !"));
    imgGoed = makeImage(this, true, 5280, 7440, 600, 600);
    imgGoed->hide();
    cmdOpnieuw = new CommandButton(this, QStringLiteral("Nog eens ?"), Green);
    placeWidget(cmdOpnieuw, 8640, 7560, 2295, 735);
    cmdOpnieuw->setFont(layoutFont("Arial", 18, true));
    cmdOpnieuw->hide();

    // The toolbar.
    shp1 = new Shape(this, Shape::Rectangle, PaleYellow, 360, 7440, 4455, 855);
    imgInfo = makeIcon(this, 480, QStringLiteral("\\Beeld\\knop-info.svg"), QStringLiteral("Over ZOMTEK"));
    imgMuziek = makeIcon(this, 1200, QStringLiteral("\\Beeld\\knop-muziek.svg"), QStringLiteral("MUZIEK : aan / uit"));
    imgMuziek2 = makeIcon(this, 1920, QStringLiteral("\\Beeld\\knop-muziekkeuze.svg"),
                          QStringLiteral("ACHTERGRONDMUZIEK : maak je keuze"));
    imgHelp = makeIcon(this, 2640, QStringLiteral("\\Beeld\\knop-help.svg"), QStringLiteral("HELP : Uitleg"));
    imgInstellen = makeIcon(this, 3360, QStringLiteral("\\Beeld\\knop-instellen.svg"), QStringLiteral("INSTELLINGEN"));
    imgSluiten = makeIcon(this, 4080, QStringLiteral("\\Beeld\\knop-sluiten.svg"), QStringLiteral("AFSLUITEN"));

    // The settings panels.
    fraInstellen = makeFrame(this, 1440, 5400, 3375, 1935, InstructionBlue, layoutFont("Arial", 14.25),
                             QStringLiteral("hoe wil je de beeldjes ? "));
    optNiveau1 = makeOptionButton(fraInstellen, QStringLiteral("gemakkelijk"), PaleYellow, Red);
    placeWidget(optNiveau1, 240, 360, 2415, 495);
    optNiveau2 = makeOptionButton(fraInstellen, QStringLiteral("moeilijker"), PaleYellow, Red);
    placeWidget(optNiveau2, 240, 840, 2415, 495);
    for (QRadioButton *option : {optNiveau1, optNiveau2})
        option->setFont(layoutFont("Arial", 14.25, true));
    optNiveau1->setChecked(true);
    cmdInstellen = new CommandButton(fraInstellen, QStringLiteral("Sluiten"), Green);
    placeWidget(cmdInstellen, 960, 1320, 1095, 495);
    cmdInstellen->setFont(layoutFont("Arial", 15.75));

    fraInstellen2 = makeFrame(this, 1440, 4560, 3375, 855, InstructionBlue, layoutFont("Arial", 14.25),
                              QStringLiteral("geluiden ?"));
    chkGeluid = makeCheckBox(fraInstellen2, QStringLiteral("aan / uit"), PaleYellow, Red);
    placeWidget(chkGeluid, 240, 480, 2535, 255);
    chkGeluid->setFont(layoutFont("Arial", 15.75, true));
    chkGeluid->setChecked(true);

    // The music panel; its options' Tags do not follow their order.
    fraMuziek = makeFrame(this, 1080, 3840, 2295, 3495, QColor(0x00, 0x00, 0x80), layoutFont("Arial", 12, true),
                          QStringLiteral(" Kies de muziek :"));
    const char *tunes[7] = {"even dansen ?", "Iers deuntje 1", "kleine symfonie", "Iers deuntje 2",
                            "piano-muziek",  "Iers deuntje 3", "regendansje"};
    const char *tags[7] = {"5", "1", "2", "7", "4", "3", "6"};
    const double widths[7] = {1935, 1815, 1935, 1815, 1815, 1815, 1815};
    for (int i = 0; i < 7; ++i) {
        optMuziek[i] = makeOptionButton(fraMuziek, QString::fromUtf8(tunes[i]), PaleYellow, Qt::black);
        placeWidget(optMuziek[i], 120, 360 + 360 * i, widths[i], 345);
        optMuziek[i]->setFont(layoutFont("MS Sans Serif", 12));
        keepCaptionWhole(optMuziek[i]);
        optMuziekTag[i] = QString::fromLatin1(tags[i]);
    }
    cmdMuziekKeuze = new QPushButton(QStringLiteral("O.K."), fraMuziek);
    placeWidget(cmdMuziekKeuze, 720, 3000, 855, 375);
    cmdMuziekKeuze->setFont(layoutFont("MS Sans Serif", 12));

    // The cursor pictures, never shown.
    curPijl = makeImage(this, false, 1560, 9360, 465, 480);
    curPijl->setPicture(programPicture(QStringLiteral("\\Beeld\\cursor-pijl.svg")));
    curPijl->hide();
    curHand = makeImage(this, false, 1440, 8760, 465, 480);
    curHand->setPicture(programPicture(QStringLiteral("\\Beeld\\cursor-hand.svg")));
    curHand->hide();

    tmrTitel = new Timer(this, 600);
    tmrOgen1 = new Timer(this, 100);
    tmrOgen2 = new Timer(this, 3000);

    m_drag = new DragController(this);

    QList<QWidget *> frontToBack{fraMuziek, fraInstellen, Picture1, fraInstellen2, cmdOpnieuw};
    for (int j = 3; j >= 0; --j)
        frontToBack << shpPunt[j];
    for (int i = 0; i < 4; ++i)
        frontToBack << imgBeeld1[i];
    for (int j = 3; j >= 0; --j)
        frontToBack << lblBeeld2[j];
    for (int j = 3; j >= 0; --j)
        frontToBack << lblBeeld3[j];
    frontToBack << imgMuziek << imgInstellen << imgHelp << imgSluiten << imgMuziek2 << imgInfo
                << Label1 << imgBeeld3[3] << imgBeeld3[2] << imgBeeld3[1] << Shape2 << imgDrag
                << Shape1 << imgBeeld3[0] << Line2 << Line1 << lblTotaal;
    for (int j = 3; j >= 0; --j)
        frontToBack << imgBeeld2[j];
    frontToBack << imgGoed << shp1 << Label2;
    stackFrontToBack(frontToBack);
    // Inside the eyes box the pupils lie in front of the eye frame.
    stackFrontToBack({Pupil[1], Pupil[0], imgOgen});
}
