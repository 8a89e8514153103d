#pragma once
#include "toolkit/Form.h"

namespace toolkit {
class MediaPlayer;
}

// The hidden music host: the media player and the number of the chosen tune.
// The start-up creates the one host; it is never shown and lives to the end.
class frmMuziek : public toolkit::Form
{
    Q_OBJECT
public:
    frmMuziek();
    ~frmMuziek() override;

    // The host the music routines address; null until the start-up creates it.
    static frmMuziek *instance();

    void Form_Load();
    void Form_Unload();

    toolkit::MediaPlayer *MediaPlayer1;
    QString txtMuziek = QStringLiteral("7");

protected:
    void closeEvent(QCloseEvent *event) override;
};
