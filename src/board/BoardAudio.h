#pragma once
#include <QObject>
#include <QString>

namespace board {

// What the board asks of the sound: the voice, the drop's effect and the
// music. The program gives the board one (screens/GameAudio.h); a board
// without one plays in silence.
class BoardAudio : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The music as the last operation left it; NoPlayer without a music host.
    enum class Music { NoPlayer, Playing, Stopped, Closed, Other };

    // Cuts the speech still going and says the text now.
    virtual void say(const QString &text) = 0;
    // The text waits for the effect now playing; the wave file thenEffect,
    // when given, follows it.
    virtual void sayAfterEffect(const QString &text, const QString &thenEffect = QString()) = 0;
    virtual void stopSpeaking() = 0;
    virtual void playEffect(const QString &waveFile) = 0;
    // The pronunciation table beside the pairs file played comes first.
    virtual void setPlayedPairsFile(const QString &pairsFile) = 0;

    // Off when it plays, on when it is stopped; in any other state nothing.
    virtual void toggleMusic() = 0;
    // The tune the panel's O.K. will play.
    virtual void chooseTune(const QString &tag) = 0;
    // Plays the chosen tune; its tag, or empty without a music host.
    virtual QString playChosenTune() = 0;
    virtual Music music() const = 0;

signals:
    // The music changed, by the board or by itself (a tune that fails).
    void musicChanged();
    // A text said has been heard to its end (not one cut by a new say or a
    // stop); at once when there is no voice to say it.
    void speechEnded();
};

} // namespace board
