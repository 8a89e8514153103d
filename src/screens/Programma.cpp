#include "screens/Programma.h"
#include "board/frmPlonkies.h"
#include "help/frmHelp.h"
#include "music/frmMuziek.h"
#include "pairs/Settings.h"
#include "screens/GameAudio.h"
#include "screens/frmEinde.h"
#include "screens/frmGebruik.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Image.h"
#include "toolkit/platform/Dialogs.h"
#include "toolkit/platform/Errors.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/sound/MediaPlayer.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

using namespace board;
using namespace help;
using namespace music;

namespace screens {

Programma::Programma() = default;
Programma::~Programma()
{
    // After the event loop no step runs, so a window still here can go now.
    qDeleteAll(helpWindows());
    delete m_gebruik.data();
    delete m_hoofdvenster.data();
}

void Programma::prepareAudio()
{
    toolkit::SoundEffects::instance().open();
    toolkit::MediaPlayer::prepareInBackground();
    toolkit::Speech::instance().open();
}

const pairs::StoredSettings &Programma::storedSettings()
{
    if (!m_settings)
        m_settings = pairs::Settings::load();
    return *m_settings;
}

void Programma::saveSettings()
{
    if (!m_hoofdvenster)
        return;
    pairs::StoredSettings now = m_hoofdvenster->settings();
    // Not the board's: the school's, kept as they came.
    now.klasmodus = storedSettings().klasmodus;
    now.fixed = storedSettings().fixed;
    if (m_settings && *m_settings == now)
        return;
    QString error;
    if (pairs::Settings::save(now, &error)) {
        m_settings = now;
        return;
    }
    // What is stored stays as it was, so the next change tries again; the
    // teacher hears of it once, not at every click.
    if (m_toldSettingsNotSaved)
        return;
    m_toldSettingsNotSaved = true;
    toolkit::reportProblem(QStringLiteral("De instellingen zijn niet bewaard: %1\n\nPlonkies speelt verder; "
                                          "bij de volgende start gelden de instellingen van daarvoor.")
                               .arg(error));
}

void Programma::startMusicHost()
{
    if (m_muziek)
        return;
    prepareAudio();
    const pairs::StoredSettings &settings = storedSettings();
    m_muziek = std::make_unique<frmMuziek>(settings.music);
    if (!settings.tune.isEmpty())
        m_muziek->txtMuziek = settings.tune;
}

frmPlonkies *Programma::openMainWindow()
{
    if (m_hoofdvenster)
        return m_hoofdvenster.data();
    pairs::StoredSettings settings = storedSettings();
    settings.klasmodus = klasmodus();
    m_hoofdvenster = new frmPlonkies(settings);
    new GameAudio(m_hoofdvenster.data());
    connect(m_hoofdvenster.data(), &frmPlonkies::settingsChanged, this, &Programma::saveSettings);
    connect(m_hoofdvenster.data(), &frmPlonkies::exitRequested, this, &Programma::closingSequence);
    connect(m_hoofdvenster.data(), &frmPlonkies::aboutRequested, this, &Programma::openAboutPage);
    connect(m_hoofdvenster.data(), &frmPlonkies::helpRequested, this, &Programma::openHelpWindow);
    m_hoofdvenster->showBoard();
    return m_hoofdvenster.data();
}

frmPlonkies *Programma::hoofdvenster() const
{
    return m_hoofdvenster.data();
}

frmGebruik *Programma::openAboutPage()
{
    if (!m_gebruik) {
        m_gebruik = new frmGebruik(m_hoofdvenster.data());
        m_gebruik->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_gebruik->setLinksFollowed(!klasmodus());
    m_gebruik->showPage();
    return m_gebruik.data();
}

frmGebruik *Programma::gebruik() const
{
    return m_gebruik.data();
}

void Programma::closeMainWindow()
{
    if (m_hoofdvenster)
        m_hoofdvenster->closeAndDeleteLater();
}

void Programma::closingSequence()
{
    if (m_einde)
        return;
    const bool soundOn = m_hoofdvenster ? m_hoofdvenster->settings().sound : storedSettings().sound;
    m_einde = std::make_unique<frmEinde>(Naam);
    if (klasmodus())
        m_einde->setThen([this] { nextChild(); });
    m_einde->showScreen();
    if (soundOn)
        m_einde->sayThanks();
    for (toolkit::Form *help : helpWindows())
        help->closeForm();
    // Called from the window's own click: it goes once that click is done.
    closeMainWindow();
}

void Programma::addHelpWindow(toolkit::Form *window)
{
    m_helpWindows.append(window);
}

QList<toolkit::Form *> Programma::helpWindows() const
{
    QList<toolkit::Form *> open;
    for (const QPointer<toolkit::Form> &window : m_helpWindows) {
        if (window)
            open.append(window.data());
    }
    return open;
}

frmHelp *Programma::openHelpWindow()
{
    auto *window = new frmHelp;
    addHelpWindow(window);
    // Above the board, so a click on the board can't bury it.
    if (m_hoofdvenster)
        window->setOwner(m_hoofdvenster.data());
    window->show();
    return window;
}

void Programma::setKlasmodus(bool on)
{
    m_klasmodusAsked = on;
}

bool Programma::klasmodus()
{
    const bool on = m_klasmodusAsked || storedSettings().klasmodus;
    // Once, as the first window asks: the grown-up's end from every window.
    if (on && !m_endChordWatched) {
        m_endChordWatched = true;
        qApp->installEventFilter(this);
    }
    return on;
}

void Programma::welcomeChild(board::frmPlonkies *hoofdvenster)
{
    // A child who plays with switches can't type: no grown-up needed at every
    // start, as Escape skips the prompt.
    if (hoofdvenster->scanner().mode() == spel::Scanner::Mode::Off) {
        hoofdvenster->sayNameQuestion();
        Naam = toolkit::askText(hoofdvenster, frmIntro::NaamTitel, frmIntro::NaamVraag);
    }
    if (Naam.isEmpty())
        Naam = QStringLiteral("plonkie");
    hoofdvenster->sayInstruction();
}

void Programma::nextChild()
{
    // Called from the end screen's own tick: it goes once that tick is done.
    if (m_einde) {
        m_einde->hide();
        m_einde.release()->deleteLater();
    }
    // Nothing of the child before: a fresh board, no name. The board before
    // closed at the exit and deletes itself.
    Naam.clear();
    m_hoofdvenster = nullptr;
    QTimer::singleShot(0, this, [this] { welcomeChild(openMainWindow()); });
}

bool Programma::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        if (key->key() == Qt::Key_Q && (key->modifiers() & chord) == chord) {
            qInfo("plonkies: klasmodus ended by a grown-up's Ctrl+Alt+Q");
            toolkit::endProgram(0);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace screens
