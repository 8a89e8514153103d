// The main window's loudspeaker button, notes button and tune panel.
#include "board/frmPlonkies.h"
#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QRadioButton>

void frmPlonkies::imgMuziek_Click()
{
    MuziekAanUit();
    // A toggle that found the player neither playing nor stopped changed nothing.
    if (frmMuziek *host = frmMuziek::instance()) {
        const int state = host->MediaPlayer1->lastPlayState();
        if (state == toolkit::MediaPlayer::Playing || state == toolkit::MediaPlayer::Stopped)
            m_musicOn = state == toolkit::MediaPlayer::Playing;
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
    if (frmMuziek *host = frmMuziek::instance())
        host->txtMuziek = m_ui.optMuziekTag[i];
}

void frmPlonkies::cmdMuziekKeuze_Click()
{
    m_ui.fraMuziek->hide();
    m_ui.imgMuziek2->setEnabled(true);
    SpeelKeuze();
    // O.K. plays, also after the music was switched off.
    m_musicOn = true;
    if (frmMuziek *host = frmMuziek::instance())
        m_chosenTune = host->txtMuziek;
    showMusicState();
    emit settingsChanged();
}

void frmPlonkies::showMusicState()
{
    bool silent = !m_musicOn;
    // A tune that could not be opened leaves the player closed: no music,
    // whatever the switch says.
    if (frmMuziek *host = frmMuziek::instance())
        silent = silent || host->MediaPlayer1->lastPlayState() == toolkit::MediaPlayer::Closed;
    m_ui.musicOff->setVisible(silent);
}
