// A tune really sounds: SDL's disk audio driver writes the mixed output to a
// file, and what the synth wrote there is not silence. It plays in real time,
// so it is kept short.
#include "toolkit/sound/MediaPlayer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using toolkit::MediaPlayer;

class MusicSoundTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tuneIsHeard_data();
    void tuneIsHeard();
    void unreadableTuneIsRefusedBeforeTheSynth();

private:
    QTemporaryDir m_dir;
    QString m_output;
};

void MusicSoundTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_output = m_dir.filePath("mix.raw");
    // Before the audio module opens the device.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_output));
    QVERIFY2(MediaPlayer::prepare(), "no synth: see the plonkies.audio warning");
}

void MusicSoundTest::tuneIsHeard_data()
{
    QTest::addColumn<QString>("tune");
    QTest::newRow("a tune of ours") << QCoreApplication::applicationDirPath() + "/Geluid/cooleys.mid";
    // A teacher's tune beside the game's, on an instrument none of ours uses
    // (a music box, program 10): it needs more than the SoundFont cut for ours.
    QByteArray musicBox("MThd\0\0\0\6\0\0\0\1\x01\xe0"
                        "MTrk\0\0\0\x10"
                        "\x00\xc0\x0a"
                        "\x00\x90\x3c\x64"
                        "\x9e\x00\x80\x3c\x00" // four seconds later
                        "\x00\xff\x2f\x00",
                        38);
    const QString path = m_dir.filePath("speeldoos.mid");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(musicBox);
    file.close();
    QTest::newRow("someone else's tune") << path;
}

void MusicSoundTest::tuneIsHeard()
{
    QFETCH(QString, tune);
    MediaPlayer player;
    player.setFileName(tune);
    QFile output(m_output);
    QVERIFY(output.open(QIODevice::ReadOnly));
    const qint64 before = output.size();
    player.play();
    QTest::qWait(1200);
    QCOMPARE(player.playState(), int(MediaPlayer::Playing));
    player.stop();

    // 44.1 kHz, 16-bit, stereo; skip what was written before the tune started.
    output.seek(before);
    const QByteArray bytes = output.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qint64 count = bytes.size() / 2;
    QVERIFY2(count > 44100, qPrintable(QString::number(count))); // over half a second written
    int peak = 0;
    double energy = 0;
    for (qint64 i = 0; i < count; ++i) {
        peak = qMax(peak, std::abs(int(samples[i])));
        energy += double(samples[i]) * samples[i];
    }
    const double rms = std::sqrt(energy / double(count));
    QVERIFY2(peak > 2000 && rms > 200, qPrintable(QString("peak %1, rms %2").arg(peak).arg(rms)));
}

void MusicSoundTest::unreadableTuneIsRefusedBeforeTheSynth()
{
    // The header looks right but the track is rubbish: the synth would take it
    // without a word and play nothing, so it is refused before, said once,
    // and the player never reads as playing.
    QByteArray rubbish("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x10", 22);
    rubbish.append(QByteArray(16, '\xff'));
    const QString path = m_dir.filePath("rubbish.mid");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rubbish);
    file.close();

    MediaPlayer player;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no music from .*rubbish.mid: track 1 is cut off"));
    player.setFileName(path);
    player.play();
    QCOMPARE(player.playState(), int(MediaPlayer::Closed));
}

QTEST_MAIN(MusicSoundTest)
#include "tst_music_sound.moc"
