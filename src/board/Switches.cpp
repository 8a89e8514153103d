// Play with one or two switches: the core's scanner lights the cards, the
// targets and "Nog eens ?" one after the other, and a switch (Space or Enter,
// as a switch interface sends them) chooses the one lit. The toolbar, the
// settings and the exit are never lit: a child must not leave the game or
// change its settings by accident. Mouse, touch and keys play on beside it.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/FocusMark.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Logging.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <cmath>
#include <utility>

namespace board {

using namespace toolkit;
using spel::Scanner;

namespace {
// Seen from across a classroom: twice the keyboard's mark and more, blue
// while a card is chosen, dark orange while one is in hand.
constexpr int ScanMarkWidth = 10;
const QColor ScanBlue(0x00, 0x00, 0xC0);
const QColor ScanInHand(0xD0, 0x50, 0x00);

bool isSwitchKey(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

void frmPlonkies::setUpSwitches()
{
    m_scanClock.start();
    connect(m_ui.tmrScan, &Timer::timer, this, &frmPlonkies::tmrScan_Timer);
    connect(m_ui.cboSchakelaar, &QComboBox::currentIndexChanged, this, &frmPlonkies::cboSchakelaar_Click);
    connect(m_ui.cboSnelheid, &QComboBox::currentIndexChanged, this, &frmPlonkies::cboSchakelaar_Click);
    // A name said or not, the scan waits for it only while the sounds are on.
    connect(m_ui.chkGeluid, &QCheckBox::toggled, this, [this] { followBoard(true); });
    cboSchakelaar_Click();
}

void frmPlonkies::boardChanged()
{
    if (m_scanner.mode() == Scanner::Mode::Off || std::exchange(m_followPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followPending = false;
            followBoard(false);
        },
        Qt::QueuedConnection);
}

Scanner::Mode frmPlonkies::switchMode() const
{
    const QString id = m_ui.cboSchakelaar->currentId();
    // A preview plays with the mouse: it has no settings panel to turn it off.
    if (isPreview() || id == QLatin1String("0") || id.isEmpty())
        return Scanner::Mode::Off;
    return id == QLatin1String("1") ? Scanner::Mode::OneSwitch : Scanner::Mode::TwoSwitches;
}

qint64 frmPlonkies::scanNow() const
{
    // On the scale of the timers, so a test that shortens them shortens the scan too.
    return qint64(std::llround(double(m_scanClock.elapsed()) / Timer::timeScale()));
}

void frmPlonkies::cboSchakelaar_Click()
{
    const Scanner::Mode mode = switchMode();
    m_scanner.setMode(mode, m_ui.cboSnelheid->currentId().toInt());
    // The switches' keys are taken from every control of the window only while they scan.
    if (mode != Scanner::Mode::Off && !m_switchKeys) {
        qApp->installEventFilter(this);
        m_switchKeys = true;
    } else if (mode == Scanner::Mode::Off && m_switchKeys) {
        qApp->removeEventFilter(this);
        m_switchKeys = false;
    }
    followBoard(true);
}

Scanner::Round frmPlonkies::scanRound() const
{
    Scanner::Round round;
    const spel::Oefening &oefening = m_dealer.oefening();
    round.complete = oefening.complete() && m_ui.cmdOpnieuw->isVisible();
    round.inHand = m_pickedCard;
    for (int j = 0; j < Cards; ++j)
        round.targetFilled[j] = oefening.placed(j);
    for (int i = 0; i < Cards; ++i)
        round.cardPlaced[i] = cardPlaced(i);
    return round;
}

void frmPlonkies::followBoard(bool always)
{
    if (m_scanner.mode() == Scanner::Mode::Off) {
        m_scanner.stop();
        m_ui.tmrScan->setEnabled(false);
        m_focusMark->setScanned(nullptr, 0, QColor());
        return;
    }
    const Scanner::Round round = scanRound();
    const auto same = [](const Scanner::Round &a, const Scanner::Round &b) {
        return a.cardPlaced == b.cardPlaced && a.targetFilled == b.targetFilled && a.inHand == b.inHand
               && a.complete == b.complete;
    };
    // A move by mouse or key that changed nothing leaves the scan where it is.
    if (!always && m_scanned && same(round, m_scanRound))
        return;
    m_scanRound = round;
    m_scanned = true;
    m_scanner.setWaitForSpeech(m_audio && m_ui.chkGeluid->isChecked());
    m_scanner.start(round, scanNow());
    showScan();
}

void frmPlonkies::showScan()
{
    if (m_scanner.lightings() != m_scanLightings) {
        m_scanLightings = m_scanner.lightings();
        const Scanner::Item item = m_scanner.highlighted();
        QWidget *lit = nullptr;
        QString name;
        switch (item.kind) {
        case Scanner::Kind::Card:
            lit = m_ui.imgBeeld1[item.index];
            name = m_dealer.oefening().BronNaam(item.index);
            break;
        case Scanner::Kind::Target:
            // The picture the target stands under: the partner the child looks for.
            lit = m_ui.imgBeeld2[item.index];
            name = m_ui.lblBeeld3[item.index]->caption();
            break;
        case Scanner::Kind::Back:
            lit = m_ui.imgBeeld1[item.index];
            name = QStringLiteral("terug");
            break;
        case Scanner::Kind::Again:
            lit = m_ui.cmdOpnieuw;
            name = m_ui.cmdOpnieuw->text();
            break;
        case Scanner::Kind::None:
            break;
        }
        const double scale = layoutScale().factor;
        m_focusMark->setScanned(lit, int(std::lround(ScanMarkWidth * std::max(1.0, scale))),
                                m_pickedCard >= 0 ? ScanInHand : ScanBlue);
        if (lit && m_audio && m_ui.chkGeluid->isChecked())
            m_audio->say(name);
        if (lcSwitches().isInfoEnabled()) {
            const char *kinds[] = {"none", "card", "target", "back", "again"};
            const bool right = item.kind == Scanner::Kind::Target && m_pickedCard >= 0
                               && m_ui.imgBeeld2[item.index]->tag() == m_ui.imgBeeld1[m_pickedCard]->tag();
            qCInfo(lcSwitches).noquote() << (m_scanner.resting() ? "rest" : "lit") << kinds[int(item.kind)]
                                         << item.index << (right ? "right" : "") << "placed"
                                         << m_dealer.oefening().total();
        }
        emit scanLit();
    }
    // The timer runs only while something is due: an idle board stays asleep.
    const qint64 due = m_scanner.nextStepAt();
    if (due < 0) {
        m_ui.tmrScan->setEnabled(false);
        return;
    }
    m_ui.tmrScan->setInterval(int(std::max<qint64>(1, due - scanNow())));
    m_ui.tmrScan->setEnabled(true);
}

void frmPlonkies::tmrScan_Timer()
{
    m_scanner.advance(scanNow());
    showScan();
}

void frmPlonkies::speechEnded()
{
    m_scanner.feed(Scanner::Input::SpeechEnded, scanNow());
    showScan();
}

bool frmPlonkies::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return Form::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!widget || widget->window() != this || !isSwitchKey(key) || m_scanner.mode() == Scanner::Mode::Off)
        return Form::eventFilter(watched, event);
    // A switch held down repeats as a keyboard does: one press is one press.
    if (!key->isAutoRepeat())
        switchKey(key->key() == Qt::Key_Space ? 1 : 2, type == QEvent::KeyPress);
    return true;
}

void frmPlonkies::switchKey(int which, bool down)
{
    using Input = Scanner::Input;
    const Input input = which == 1 ? (down ? Input::Switch1Down : Input::Switch1Up)
                                   : (down ? Input::Switch2Down : Input::Switch2Up);
    const Scanner::Item chosen = m_scanner.feed(input, scanNow());
    switch (chosen.kind) {
    case Scanner::Kind::Card:
        pickUpCard(chosen.index);
        break;
    case Scanner::Kind::Target:
        // Right, it sticks; wrong, the card stays in hand and the targets are lit again.
        imgBeeld2_Click(chosen.index);
        break;
    case Scanner::Kind::Back:
        putDownCard();
        break;
    case Scanner::Kind::Again:
        cmdOpnieuw_Click();
        return; // the new round starts the scan over its cards
    case Scanner::Kind::None:
        showScan();
        return;
    }
    followBoard(true);
}

} // namespace board
