/*
 * Builds and runs the about page: mail and website links, the user agreement in a scrolling box,
 * and one button to agree. The constructor lays out the controls, connects them, reads the
 * agreement and gives the links their hand pointer. The opener then calls setLinksFollowed, which
 * decides whether a click on a link does anything, and showPage. The agree button and the window's
 * close button both end in cmdSluit_Click, which brings back the main window before the page
 * closes.
 */
#include "screens/frmGebruik.h"
#include "BuildConfig.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/files/TextFile.h"
#include "toolkit/platform/Links.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace screens {

using namespace toolkit;

// lblMail_Click escapes only the spaces, so this text must stay free of &, # and %, which have a
// meaning of their own in a link.
const QString frmGebruik::Onderwerp = QStringLiteral("Een bedenking, een vraagje, ... voor ZOMTEK.");
const QString frmGebruik::OvereenkomstBestand = QStringLiteral("\\Data\\Overeenkomst.txt");

namespace {

// The given width is the least the label gets; the text is measured in the label's own font, so
// this works only after makeLabel has set it.
Label *makeLinkLabel(QWidget *parent, double left, double top, double width, const QString &caption)
{
    Label *label = makeLabel(parent, left, top, width, 375, Blue, 12, Qt::AlignLeft, caption);
    // The addresses are build settings: a longer one widens its label rather
    // than being cut off.
    const int textWidth = label->fontMetrics().horizontalAdvance(caption);
    if (textWidth > label->width())
        label->resize(textWidth, label->height());
    return label;
}
} // namespace

QString frmGebruik::emailAdres()
{
    // The macro must be a quoted string literal, as QStringLiteral takes nothing else.
    return QStringLiteral(PLONKIES_MAKER_EMAIL);
}

QString frmGebruik::websiteAdres()
{
    return QStringLiteral(PLONKIES_MAKER_WEBSITE);
}

frmGebruik::frmGebruik(QWidget *hoofdvenster)
    : Form(Form::MainWindow)
    , m_hoofdvenster(hoofdvenster)
{
    setCaption(QStringLiteral("   ZOMTEK - Uw partner in educatieve software"));
    setBackgroundColor(Grey);
    setRestoredClientSize(15240, 10110);

    imgZomtek = new Image(this, true);
    imgZomtek->place(360, 240, 3240, 2220);
    imgZomtek->setPicture(loadRequiredPicture(Directories::programPath(QStringLiteral("\\Beeld\\zomtek.svg"))));

    lblEmail = makeLinkLabel(this, 3840, 240, 1095, QStringLiteral("E-mail : "));
    lblMail = makeLinkLabel(this, 5760, 240, 3255, emailAdres());
    lblWebsite = makeLinkLabel(this, 3840, 1680, 1455, QStringLiteral("Website : "));
    lblURL = makeLinkLabel(this, 5760, 1680, 2655, websiteAdres());

    lblGebruik = makeLabel(this, 360, 2760, 4455, 495, Red, 14.25, Qt::AlignLeft,
                           QStringLiteral("GEBRUIKSOVEREENKOMST"));
    // Changed on a copy of the label's font, so its size and weight stay as makeLabel set them.
    QFont underlined = lblGebruik->font();
    underlined.setUnderline(true);
    lblGebruik->setLabelFont(underlined);

    // Read-only, but the child can still scroll and select.
    Text2 = new QPlainTextEdit(this);
    placeWidget(Text2, 360, 3360, 11535, 3735);
    Text2->setReadOnly(true);
    // After setReadOnly, which sets interaction flags of its own and would undo these.
    Text2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette yellow = Text2->palette();
    yellow.setColor(QPalette::Base, PaleYellow);
    Text2->setPalette(yellow);

    // The & makes Alt+A press the button.
    cmdSluit = new PushButton(this, QStringLiteral("Ik heb de overeenkomst gelezen en ga &akkoord"));
    placeWidget(cmdSluit, 4680, 7440, 3375, 615);
    cmdSluit->setFont(layoutFont("Arial", 9.75, true));

    curHand = new Image(this);
    curHand->place(2400, 8640, 465, 480);
    curHand->setPicture(loadRequiredPicture(Directories::programPath(QStringLiteral("\\Beeld\\cursor-hand.svg"))));
    // Stays hidden: it only holds the picture that Form_Load gives the links as their pointer, so
    // it must be loaded before that call.
    curHand->hide();

    connect(lblMail, &Control::clicked, this, &frmGebruik::lblMail_Click);
    connect(lblURL, &Control::clicked, this, &frmGebruik::lblURL_Click);
    connect(cmdSluit, &QPushButton::clicked, this, &frmGebruik::cmdSluit_Click);

    loadAgreement();
    Form_Load();
}

void frmGebruik::showPage()
{
    showCoveringScreen();
}

void frmGebruik::Form_Load()
{
    lblMail->setPointer(curHand->picture(), m_handHotSpot);
    lblURL->setPointer(curHand->picture(), m_handHotSpot);
}

// Puts an arrow over the pointer Form_Load set, so it has to run after it; the constructor's own
// call to Form_Load ensures that. The labels stay connected either way, and their click handlers
// test the flag.
void frmGebruik::setLinksFollowed(bool followed)
{
    m_linksFollowed = followed;
    // No hand over a link that goes nowhere.
    if (!followed) {
        lblMail->setCursor(Qt::ArrowCursor);
        lblURL->setCursor(Qt::ArrowCursor);
    }
}

void frmGebruik::lblMail_Click()
{
    if (!m_linksFollowed)
        return;
    // Spaces as %20: the mail program must see the subject as it reads.
    QString subject = Onderwerp;
    // "Een bedenking, een" becomes "Een%20bedenking,%20een".
    subject.replace(QLatin1Char(' '), QLatin1String("%20"));
    openLink(QUrl(QStringLiteral("mailto:") + emailAdres() + QStringLiteral("?subject=") + subject));
}

void frmGebruik::lblURL_Click()
{
    if (!m_linksFollowed)
        return;
    openLink(QUrl(websiteAdres() + QLatin1Char('/')));
}

void frmGebruik::cmdSluit_Click()
{
    // Shown first, so the screen is not left without a window in between; a page made without a
    // main window just closes.
    if (m_hoofdvenster)
        m_hoofdvenster->show();
    // Kept last: the opener sets the page to delete itself on close, so nothing of it should be
    // used afterwards.
    closeForm();
}

void frmGebruik::closeButtonPressed()
{
    // The window manager's close button agrees, as the button does.
    cmdSluit_Click();
}

void frmGebruik::loadAgreement()
{
    const QString path = Directories::programPath(OvereenkomstBestand);
    QByteArray bytes;
    QString error;
    if (!readDataFile(path, limits::TextFile, &bytes, &error)) {
        // A failed read puts the reason in the box and leaves the page usable. Both values go into
        // one arg call, so a %2 inside the path is not taken for a placeholder.
        Text2->setPlainText(
            QStringLiteral("De gebruiksovereenkomst kan niet worden gelezen (%1: %2).").arg(path, error));
        return;
    }
    // Joined with plain newlines, whatever line ends the file has, and set as plain text, so
    // markup in it would show as typed.
    Text2->setPlainText(decodeTextLines(bytes).join(QLatin1Char('\n')));
}

} // namespace screens
