#include "screens/frmEinde.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/sound/Speech.h"

#include <QDebug>

namespace screens {

using namespace toolkit;

// One string, runs of spaces and all; the label wraps it at its width.
const QString frmEinde::Bedankt = QStringLiteral(
    "Vond je het de moeite waard ?                  Fijn zo !                "
    "Bedankt voor je moeite en ...          tot een volgende keer !");

frmEinde::frmEinde(const QString &naam)
    : Form(Form::MainWindow)
{
    setCaption(QStringLiteral("  PLONKIES"));
    setBackgroundColor(Grey);
    setRestoredClientSize(15240, 10905);

    // The picture's top edge lies above the client area, as laid out.
    imgEinde = new Image(this, true);
    imgEinde->place(2280, -120, 7815, 6015);
    Label2 = makeLabel(this, 4080, 5520, 1815, 495, DarkBlue, 20.25, Qt::AlignLeft, QStringLiteral("Bedankt,"));
    lblNaam = makeLabel(this, 6000, 5520, 1590, 480, Red, 20.25, Qt::AlignHCenter, QString());
    lblNaam->setAutoSize(true);
    Label1 = makeLabel(this, 4080, 6120, 4815, 1455, DarkBlue, 15.75, Qt::AlignLeft, Bedankt);
    Label1->setWordWrap(true);
    stackFrontToBack({Label2, lblNaam, Label1, imgEinde});

    // The end comes from the first tick, 3500 ms after creation, whatever the child does.
    Timer1 = new Timer(this, 3500);
    connect(Timer1, &Timer::timer, this, &frmEinde::Timer1_Timer);

    Form_Load(naam);
}

void frmEinde::showScreen()
{
    showCoveringScreen();
}

void frmEinde::Form_Load(const QString &naam)
{
    m_naam = naam.isEmpty() ? QStringLiteral("plonkie") : naam;
    lblNaam->setCaption(m_naam);
    // Nothing here depends on the picture: without it the screen still thanks
    // the child and the timer still ends the program.
    const QString path = Directories::programPath(QStringLiteral("\\Beeld") + QStringLiteral("\\jongenmeisje.gif"));
    QString error;
    imgEinde->setPicture(Picture::load(path, &error));
    if (!error.isEmpty())
        qWarning().noquote() << "plonkies:" << path << error;
}

void frmEinde::sayThanks()
{
    Speech::instance().say(spokenThanks(m_naam));
}

QString frmEinde::spokenThanks(const QString &naam)
{
    const QString words = Speech::sayableWords(naam.isEmpty() ? QStringLiteral("plonkie") : naam);
    return words.isEmpty() ? QStringLiteral("Bedankt!") : QStringLiteral("Bedankt, %1!").arg(words);
}

void frmEinde::Timer1_Timer()
{
    if (m_ended)
        return;
    m_ended = true;
    Timer1->setEnabled(false);
    // The end does not wait for a long name to be said.
    Speech::instance().stop();
    if (m_then)
        m_then();
    else
        endProgram(0);
}

} // namespace screens
