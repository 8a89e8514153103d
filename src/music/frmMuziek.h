#pragma once
#include "toolkit/controls/Form.h"

namespace toolkit {
class MediaPlayer;
}

namespace music {

// The hidden music host: the media player and the number of the chosen tune.
// The start-up creates the one host; it is never shown and lives to the end.
class frmMuziek : public toolkit::Form
{
    Q_OBJECT
public:
    // With musicOn false (the music was left off last time) the intro tune
    // is loaded but does not play.
    explicit frmMuziek(bool musicOn = true);
    ~frmMuziek() override;

    // The host the music routines address; null until the start-up creates it.
    static frmMuziek *instance();

    void Form_Load();
    void Form_Unload();

    bool musicOn() const { return m_musicOn; }

    toolkit::MediaPlayer *MediaPlayer1;
    QString txtMuziek = QStringLiteral("7");

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_musicOn;
};

} // namespace music
