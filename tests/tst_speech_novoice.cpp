// A machine without espeak-ng's voice data: the game sounds as it did before
// the voice, and says why once.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "screens/GameAudio.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QtTest>

using namespace board;
using namespace screens;

class NoVoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void effectsAsBeforeAndOneWarning();

private:
    QTemporaryDir m_emptyVoiceData;
};

void NoVoiceTest::initTestCase()
{
    qputenv("ESPEAK_DATA_PATH", QFile::encodeName(m_emptyVoiceData.path()));
    if (!toolkit::SoundEffects::instance().open())
        QSKIP("no audio device here, so no voice either way");
}

void NoVoiceTest::effectsAsBeforeAndOneWarning()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No voice: .*Dutch voice"));
    QTest::failOnWarning(QRegularExpression("No voice"));
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    QVERIFY(!toolkit::Speech::instance().open());
    completeExercise(w);
    w.sayInstruction();

    // Asked for all the same, but unheard; the ending sound plays as a plain effect.
    QCOMPARE(spoken.size(), 6); // five right drops and the instruction
    QCOMPARE(played.size(), 6); // the first card again, then three blips and the ending sound
    QVERIFY(played.at(4).at(0).toString().endsWith("/Geluid/blip.wav"));
    QVERIFY(played.at(5).at(0).toString().endsWith("/Geluid/goed.wav"));
}

QTEST_MAIN(NoVoiceTest)
#include "tst_speech_novoice.moc"
