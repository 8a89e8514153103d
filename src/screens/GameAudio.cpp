/*
 * Passes the board's requests for speech, effects and music on to the toolkit's shared objects and
 * the music host, and returns their signals as the board's own. The methods that use the host
 * directly look it up at each call and test for null, since the program can run without one. A
 * tune takes two calls: chooseTune stores its tag in the host, playChosenTune then starts it.
 */
#include "screens/GameAudio.h"
#include "board/frmPlonkies.h"
#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "toolkit/sound/MediaPlayer.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

using namespace board;
using namespace music;

namespace screens {

using toolkit::MediaPlayer;
using toolkit::Speech;

// The host's changes are connected only if it exists by now, so the music host has to be created
// before the board's audio.
GameAudio::GameAudio(frmPlonkies *board)
    : BoardAudio(board)
{
    // The player's own changes (a tune that fails, the start's intro) show too.
    if (frmMuziek *host = frmMuziek::instance())
        connect(host->MediaPlayer1, &MediaPlayer::operation, this, &BoardAudio::musicChanged);
    // Told to the board, whose switches wait for each name lit.
    connect(&Speech::instance(), &Speech::speechEnded, this, &BoardAudio::speechEnded);
    // Last, so the board receives an object whose signals are already connected.
    board->setAudio(this);
}

void GameAudio::say(const QString &text)
{
    Speech::instance().say(text);
}

void GameAudio::sayAfterEffect(const QString &text, const QString &thenEffect)
{
    Speech::instance().sayAfterEffect(text, thenEffect);
}

void GameAudio::stopSpeaking()
{
    Speech::instance().stop();
}

void GameAudio::playEffect(const QString &waveFile)
{
    toolkit::SoundEffects::instance().play(waveFile);
}

void GameAudio::setPlayedPairsFile(const QString &pairsFile)
{
    Speech::instance().setPlayedPairsFile(pairsFile);
}

void GameAudio::toggleMusic()
{
    MuziekAanUit();
}

void GameAudio::chooseTune(const QString &tag)
{
    if (frmMuziek *host = frmMuziek::instance())
        host->txtMuziek = tag;
}

QString GameAudio::playChosenTune()
{
    frmMuziek *host = frmMuziek::instance();
    if (!host)
        return QString();
    SpeelKeuze();
    // Read after SpeelKeuze, so the caller gets the tag the host holds by then; without a host the
    // result is empty.
    return host->txtMuziek;
}

BoardAudio::Music GameAudio::music() const
{
    const frmMuziek *host = frmMuziek::instance();
    if (!host)
        return Music::NoPlayer;
    switch (host->MediaPlayer1->lastPlayState()) {
    case MediaPlayer::Playing:
        return Music::Playing;
    case MediaPlayer::Stopped:
        return Music::Stopped;
    case MediaPlayer::Closed:
        return Music::Closed;
    default:
        // Any other player state; NoPlayer is kept for a missing host.
        return Music::Other;
    }
}

} // namespace screens
