// The main window's loudspeaker button, notes button and tune panel.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Shape.h"

#include <QRadioButton>

namespace board {

void frmPlonkies::imgMuziek_Click()
{
    if (m_audio) {
        m_audio->toggleMusic();
        // A toggle that found the player neither playing nor stopped changed nothing.
        const BoardAudio::Music state = m_audio->music();
        if (state == BoardAudio::Music::Playing || state == BoardAudio::Music::Stopped)
            m_musicOn = state == BoardAudio::Music::Playing;
    }
    showMusicState();
    emit settingsChanged();
}

void frmPlonkies::imgMuziek2_Click()
{
    m_ui.imgMuziek2->setEnabled(false);
    m_ui.fraMuziek->show();
}

void frmPlonkies::optMuziek_Click(int i)
{
    m_ui.optMuziek[i]->setChecked(true);
    if (m_audio)
        m_audio->chooseTune(m_ui.optMuziekTag[i]);
}

void frmPlonkies::cmdMuziekKeuze_Click()
{
    m_ui.fraMuziek->hide();
    m_ui.imgMuziek2->setEnabled(true);
    const QString played = m_audio ? m_audio->playChosenTune() : QString();
    // O.K. plays, also after the music was switched off.
    m_musicOn = true;
    if (!played.isEmpty())
        m_chosenTune = played;
    showMusicState();
    emit settingsChanged();
}

void frmPlonkies::showMusicState()
{
    bool silent = !m_musicOn;
    // A tune that could not be opened leaves the player closed: no music,
    // whatever the switch says.
    if (m_audio)
        silent = silent || m_audio->music() == BoardAudio::Music::Closed;
    m_ui.musicOff->setVisible(silent);
}

void frmPlonkies::setAudio(BoardAudio *audio)
{
    if (m_audio)
        disconnect(m_audio, nullptr, this, nullptr);
    m_audio = audio;
    if (m_audio) {
        connect(m_audio, &BoardAudio::musicChanged, this, &frmPlonkies::showMusicState);
        m_audio->setPlayedPairsFile(m_dealer.source());
        connect(m_audio, &BoardAudio::speechEnded, this, &frmPlonkies::speechEnded);
    }
    showMusicState();
    // The names are said from now on, and the scan waits for them.
    followBoard(true);
}

} // namespace board
