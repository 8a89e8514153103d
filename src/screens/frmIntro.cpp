#include "screens/frmIntro.h"
#include "board/frmPlonkies.h"
#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "screens/Programma.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"
#include "toolkit/platform/Dialogs.h"
#include "toolkit/platform/Memory.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QTimer>

using namespace board;
using namespace music;

namespace screens {

using namespace toolkit;

const QString frmIntro::NaamTitel = QStringLiteral("JE NAAM IS ...");
const QString frmIntro::NaamVraag = QStringLiteral("Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
                                                   "Gebruik in dit scherm even de knop 'HELP'\r\n"
                                                   "voor iets meer uitleg bij dit programma.");

namespace {
QIcon programIcon()
{
    const Picture picture = loadRequiredPicture(
        Directories::programPath(QStringLiteral("\\Beeld\\plonkies-icoon.svg")));
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(picture.pixmap(QSize(size, size), 1.0));
    return icon;
}
} // namespace

frmIntro::frmIntro(Programma &programma, int startUpDelayMs)
    : Form(Form::Borderless)
    , m_programma(programma)
{
    setBackgroundColor(Grey);
    setRestoredClientSize(7215, 5130);

    FrameIntro = new Frame(this);
    FrameIntro->place(240, 120, 6720, 4770);
    FrameIntro->setBackgroundColor(Grey);

    imgZomtek = new Image(FrameIntro, true);
    imgZomtek->place(120, 240, 3255, 2175);
    imgZomtek->setPicture(loadRequiredPicture(Directories::programPath(QStringLiteral("\\Beeld\\zomtek.svg"))));

    Label1 = makeLabel(FrameIntro, 3600, 240, 2910, 765, Red, 32.25, Qt::AlignHCenter, QStringLiteral("Plonkies"));
    Label1->setAutoSize(true);
    lblVersion = makeLabel(FrameIntro, 4440, 2160, 1125, 285, Blue, 12, Qt::AlignHCenter, QStringLiteral("Versie 1.0"));
    lblVersion->setAutoSize(true);
    lblIntro2 = makeLabel(FrameIntro, 1200, 3000, 4455, 255, Blue, 9.75, Qt::AlignLeft,
                          QStringLiteral(" DEZE SOFTWARE IS \"FREEWARE\" (GRATIS)."));
    lblIntro3 = makeLabel(FrameIntro, 960, 3480, 5055, 615, Blue, 9.75, Qt::AlignHCenter,
                          QStringLiteral("KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP "
                                         "\"INFO ZOMTEK\" VOOR MEER UITLEG."));
    lblIntro3->setWordWrap(true);
    lblZwap = makeLabel(FrameIntro, 1320, 4200, 4215, 375, Red, 9.75, Qt::AlignLeft,
                        QStringLiteral("Met dank aan : All Internet Community - ..."));
    for (Label *label : {lblIntro2, lblIntro3, lblZwap})
        label->setBackgroundColor(Grey);

    Timer1 = new Timer(this, startUpDelayMs);
    connect(Timer1, &Timer::timer, this, &frmIntro::Timer1_Timer);
}

void frmIntro::paintEvent(QPaintEvent *)
{
    // The fixed dialog border: a raised edge, since the window has no title bar.
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::white);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    // The device and the voice take a while to open (the SoundFont loads on
    // a thread of its own): do it while the child reads the intro, once its
    // first frame is on the screen.
    // The icon's three renders wait for it too: the intro is borderless, and
    // the windows that show it come later.
    if (!m_audioPrepared) {
        m_audioPrepared = true;
        QTimer::singleShot(0, this, [this] {
            setProgramIcon();
            m_programma.prepareAudio();
        });
    }
}

void frmIntro::setProgramIcon()
{
    if (m_iconSet)
        return;
    m_iconSet = true;
    QApplication::setWindowIcon(programIcon());
}

void frmIntro::Timer1_Timer()
{
    // Only the first tick starts the program; later ones, also those while the
    // name prompt waits, must not open a second window or prompt.
    if (m_startUpRun)
        return;
    m_startUpRun = true;
    Timer1->setEnabled(false);
    setProgramIcon();

    m_programma.startMusicHost();
    // Music left off last time stays off, the intro tune too.
    if (m_programma.muziek()->musicOn()) {
        StartMuziek();
        MuziekAanUit();
        MuziekAanUit();
    }
    frmPlonkies *hoofdvenster = m_programma.openMainWindow();
    // A child who plays with switches can't type: no grown-up needed at every
    // start, as Escape skips the prompt.
    if (hoofdvenster->scanner().mode() == spel::Scanner::Mode::Off) {
        hoofdvenster->sayNameQuestion();
        m_programma.Naam = askText(hoofdvenster, NaamTitel, NaamVraag);
    }
    if (m_programma.Naam.isEmpty())
        m_programma.Naam = QStringLiteral("plonkie");
    hoofdvenster->sayInstruction();
    closeForGood();
    // The intro, the name prompt and the start-up's passing buffers are gone:
    // the board is what stays for the rest of the session.
    releaseFreedMemory();
}

} // namespace screens
