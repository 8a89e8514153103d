// The real audio module, heard through SDL's disk driver, which writes what
// the device would play to a file: silence all the time, and the effects
// mixed into it.
#include "toolkit/files/Directories.h"
#include "toolkit/sound/SoundEffects.h"

#include <QtTest>

namespace {
// The warnings of the plonkies.audio category, caught on their way out.
QStringList audioWarnings;
QtMessageHandler passOn = nullptr;

void catchAudioWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "plonkies.audio") == 0)
        audioWarnings << text;
    passOn(type, context, text);
}
} // namespace

class AudioTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void effectIsHeard();
    void brokenEffectSaysWhyOnce_data();
    void brokenEffectSaysWhyOnce();

private:
    // Samples the device has been given since the byte offset, and how
    // many of them are louder than the faintest hiss.
    int loudSamplesSince(qint64 offset, qint64 *end = nullptr) const;
    qint64 written() const { return QFileInfo(m_output).size(); }

    QTemporaryDir m_dir;
    QString m_output;
};

void AudioTest::initTestCase()
{
    m_output = m_dir.filePath("device.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_output));
    passOn = qInstallMessageHandler(catchAudioWarnings);
    QVERIFY(toolkit::SoundEffects::instance().open());
    QVERIFY(audioWarnings.isEmpty());
}

void AudioTest::cleanupTestCase()
{
    qInstallMessageHandler(passOn);
}

int AudioTest::loudSamplesSince(qint64 offset, qint64 *end) const
{
    QFile file(m_output);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray bytes = file.readAll();
    if (end)
        *end = offset + bytes.size();
    // Signed 16-bit samples, little-endian, as the device was opened.
    int loud = 0;
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const qint16 sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (qAbs(int(sample)) > 64)
            ++loud;
    }
    return loud;
}

void AudioTest::effectIsHeard()
{
    // Before any effect, the device plays silence.
    QTRY_VERIFY(written() > 8192);
    qint64 heardUpTo = 0;
    QCOMPARE(loudSamplesSince(0, &heardUpTo), 0);

    toolkit::SoundEffects::instance().play(toolkit::Directories::programPath("\\Geluid\\blip.wav"));
    // The blip lasts 0.15 s: thousands of samples, on both channels.
    QTRY_VERIFY_WITH_TIMEOUT(loudSamplesSince(heardUpTo & ~3) > 2000, 5000);
    QVERIFY(audioWarnings.isEmpty());
}

void AudioTest::brokenEffectSaysWhyOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // none: the file is missing
    QTest::newRow("missing") << "weg.wav" << QByteArray();
    QTest::newRow("not a wave file") << "kapot.wav" << QByteArray("RIFF? no, just some text");
}

void AudioTest::brokenEffectSaysWhyOnce()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(file);
    if (!bytes.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    audioWarnings.clear();
    for (int i = 0; i < 3; ++i)
        toolkit::SoundEffects::instance().play(path);
    QCOMPARE(audioWarnings.size(), 1);
    QVERIFY2(audioWarnings.first().contains(path), qPrintable(audioWarnings.first()));
    // SDL's own reason follows the path.
    const QString reason = audioWarnings.first().section(path, 1).section(':', 1).trimmed();
    QVERIFY2(!reason.isEmpty(), qPrintable(audioWarnings.first()));
}

QTEST_GUILESS_MAIN(AudioTest)
#include "tst_audio.moc"
