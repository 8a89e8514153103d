/*
 * Creates the one music host, registers it for the music routines and loads the intro tune,
 * playing or silent as musicOn says.
 */
#include "music/frmMuziek.h"
#include "music/Muziek.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QCloseEvent>

namespace music {

namespace {
frmMuziek *theHost = nullptr;
}

frmMuziek::frmMuziek(bool musicOn)
    : Form(Form::Borderless)
    , MediaPlayer1(new toolkit::MediaPlayer(this))
    , m_musicOn(musicOn)
{
    // Must come before the loading below: StartMuziek() and LoadIntroTuneSilently() look the host
    // up through instance() and do nothing when it is null.
    theHost = this;
    if (m_musicOn)
        Form_Load();
    else
        LoadIntroTuneSilently();
}

frmMuziek::~frmMuziek()
{
    if (theHost == this)
        theHost = nullptr;
}

frmMuziek *frmMuziek::instance()
{
    return theHost;
}

void frmMuziek::Form_Load()
{
    StartMuziek();
    // Two toggles cancel out: a playing tune is stopped, then started again.
    MuziekAanUit();
    MuziekAanUit();
}

void frmMuziek::Form_Unload()
{
    if (MediaPlayer1->playState() == toolkit::MediaPlayer::Playing)
        MediaPlayer1->stop();
}

void frmMuziek::closeEvent(QCloseEvent *event)
{
    // The game never closes its host; whoever else does, the music stops with it.
    Form_Unload();
    event->accept();
}

} // namespace music
