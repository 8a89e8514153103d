#include "help/frmHelp.h"
#include "spel/TextLines.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/files/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace help {

using namespace toolkit;

const QString frmHelp::OntbrekendeTekst = QStringLiteral("De uitleg (Data/Help.txt) ontbreekt.");
const QString frmHelp::OngewoneTekst = QStringLiteral("De uitleg (Data/Help.txt) is geen gewoon bestand.");
const QString frmHelp::LegeTekst = QStringLiteral("De uitleg (Data/Help.txt) is leeg.");

namespace {
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Cyan(0x00, 0xFF, 0xFF);
// 3000 lines of a help text fit many times over; more is not read.
constexpr qint64 MaxHelpBytes = toolkit::limits::TextFile;
// Some 70 times the box's width: a line is cut there, so measuring it stays quick.
constexpr int MaxRegelTekens = 4000;

PictureBox *makeBox(QWidget *parent, const QColor &background)
{
    auto *box = new PictureBox(parent);
    box->place(0, 0, 8415, 4215);
    box->setBorder(PictureBox::Border::Sunken);
    box->setBackgroundColor(background);
    box->keepDrawing();
    return box;
}
} // namespace

frmHelp::frmHelp()
    : Form(Form::ToolWindow)
{
    setCaption(QStringLiteral("   UITLEG  BIJ  PLONKIES"));
    setBackgroundColor(Grey);
    setFixedClientSize(8415, 4920);
    setDeleteOnClose(true);
    createLayout();
    QString nothing;
    if (!Form_Load(&nothing)) {
        // Nothing to show: say so in the box, and let the window be closed at once.
        Regels = QStringList{nothing};
        AantalRegels = 1;
        startScroller();
        cmdEinde->show();
    }
}

frmHelp::~frmHelp() = default;

void frmHelp::createLayout()
{
    picEinde = makeBox(this, Qt::black);

    picBuffer = makeBox(this, Silver);
    picBuffer->surface()->setForeColor(Qt::white);
    picBuffer->surface()->setFont(QStringLiteral("Arial"), 12, true);
    picBuffer->hide();

    picBackBuffer = makeBox(this, Silver);
    picBackBuffer->surface()->setForeColor(Qt::white);
    picBackBuffer->surface()->setFont(QStringLiteral("Arial"), 12, true);
    picBackBuffer->hide();

    cmdEinde = new CommandButton(this, QStringLiteral("Sluiten"), Cyan);
    placeWidget(cmdEinde, 3720, 4320, 1215, 495);
    cmdEinde->setFont(layoutFont(QStringLiteral("Arial"), 15.75));
    connect(cmdEinde, &QPushButton::clicked, this, &frmHelp::cmdEinde_Click);

    tmrVeld = new Timer(this, 1);
    connect(tmrVeld, &Timer::timer, this, &frmHelp::tmrVeld_Timer);
}

QString frmHelp::helpFilePath()
{
    return Directories::programPath(QStringLiteral("\\Data") + QStringLiteral("\\Help.txt"));
}

bool frmHelp::Form_Load(QString *nothing)
{
    placeOnScreen(3000, 2400);
    AantalRegels = 1;
    DrawingSurface &buffer = *picBuffer->surface();
    buffer.setUnit(DrawingSurface::Unit::Pixels);
    buffer.setForeColor(Qt::white);
    buffer.setBackColor(Qt::black);

    QStringList lines;
    if (!readHelpFile(&lines, nothing))
        return false;
    Regels = lines;
    AantalRegels = qint16(lines.size());
    startScroller();
    return true;
}

bool frmHelp::readHelpFile(QStringList *lines, QString *nothing) const
{
    QByteArray bytes;
    QString error;
    if (!readDataFile(helpFilePath(), MaxHelpBytes + 1, &bytes, &error, SizeRule::ReadPrefix)) {
        *nothing = QFileInfo::exists(helpFilePath()) ? OngewoneTekst : OntbrekendeTekst;
        return false;
    }
    *lines = spel::boundedTextLines(bytes, MaxHelpBytes, MaxRegels, MaxRegelTekens);
    // An empty file, or one line too long to keep: nothing would ever scroll
    // past, and "Sluiten" only comes after the last line.
    if (std::all_of(lines->cbegin(), lines->cend(), [](const QString &line) { return line.trimmed().isEmpty(); })) {
        *nothing = LegeTekst;
        return false;
    }
    return true;
}

void frmHelp::startScroller()
{
    Verschuiving = qint32(picBuffer->surface()->scaleHeight());
    m_maten.fill(Maat(), AantalRegels);
    TekenVerloop(*picBackBuffer->surface());
    tmrVeld->setInterval(100);
    tmrVeld->setEnabled(true);
    cmdEinde->hide();
}

void frmHelp::cmdEinde_Click()
{
    closeForm();
}

void frmHelp::closeButtonPressed()
{
    // Nothing is lost by closing the help early; a child who has found the cross means it.
    closeForm();
}

void frmHelp::closeForm()
{
    tmrVeld->setEnabled(false);
    Form::closeForm();
}

} // namespace help
