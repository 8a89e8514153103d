#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "spel/Tunes.h"
#include "toolkit/files/Directories.h"
#include "toolkit/sound/MediaPlayer.h"

namespace music {

using toolkit::MediaPlayer;

namespace {

// Under the current directory when the tune is there, else beside the
// program, so a game started from a launcher elsewhere still has its music.
QString tunePath(int n)
{
    return toolkit::Directories::findDataFile(QStringLiteral("\\Geluid\\") + QLatin1String(spel::tuneFile(n)));
}

} // namespace

void StartMuziek()
{
    frmMuziek *host = frmMuziek::instance();
    if (!host)
        return;
    host->MediaPlayer1->setFileName(tunePath(spel::IntroTune));
    host->MediaPlayer1->play();
}

void LoadIntroTuneSilently()
{
    if (frmMuziek *host = frmMuziek::instance())
        host->MediaPlayer1->setFileName(tunePath(spel::IntroTune));
}

void MuziekAanUit()
{
    frmMuziek *host = frmMuziek::instance();
    if (!host)
        return;
    MediaPlayer *player = host->MediaPlayer1;
    if (player->playState() == MediaPlayer::Playing) {
        player->stop();
        return;
    }
    // While the player is in any other state (no tune open, say) this does nothing.
    if (player->playState() == MediaPlayer::Stopped)
        player->play();
}

void SpeelKeuze()
{
    frmMuziek *host = frmMuziek::instance();
    if (!host)
        return;
    MediaPlayer *player = host->MediaPlayer1;
    player->stop();
    for (int n = 1; n <= spel::IntroTune; ++n) {
        if (host->txtMuziek.toDouble() == n)
            player->setFileName(tunePath(n));
    }
    player->setPlayCount(20);
    player->play();
}

} // namespace music
