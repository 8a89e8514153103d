#pragma once
#include "board/BoardAudio.h"

namespace board {
class frmPlonkies;
}

namespace screens {

// The board's sound as the program has it: the toolkit's voice and effects,
// and the music of the one music host, when there is one.
class GameAudio : public board::BoardAudio
{
    Q_OBJECT
public:
    // Gives the board its sound; a child of the board, so it goes with it.
    explicit GameAudio(board::frmPlonkies *board);

    void say(const QString &text) override;
    void sayAfterEffect(const QString &text, const QString &thenEffect = QString()) override;
    void stopSpeaking() override;
    void playEffect(const QString &waveFile) override;
    void setPlayedPairsFile(const QString &pairsFile) override;

    void toggleMusic() override;
    void chooseTune(const QString &tag) override;
    QString playChosenTune() override;
    Music music() const override;
};

} // namespace screens
