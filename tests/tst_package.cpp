// The Debian package, made by CPack from this build tree as `make package`
// makes it: what it holds, and what lintian says of it (nothing, when lintian
// is installed: scripts/deps installs it).
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// What one finished program leaves behind. The tests read the status first, since the output means
// little if the program did not run to its end.
struct Run
{
    // Stays -1 when the program could not start, ran out of time or crashed, so it cannot be
    // mistaken for a normal exit code.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends or timeoutMs has passed. Output is read only after a finish in
// time; on a timeout the caller gets just the note in err.
Run run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Run result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Lets the killed process really end before the QProcess goes out of scope, which would
        // otherwise warn of a process still running.
        process.waitForFinished();
        result.err = "timed out";
        return result;
    }
    // The exit code has meaning only after a normal exit; a crash becomes -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class tst_package : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other tests if it fails, so they can rely on m_deb and
    // m_files.
    void initTestCase();
    void holds_data();
    void holds();
    void control();
    void lintianSaysNothing();

private:
    // Deletes the directory, and the package in it, when the test object goes.
    QTemporaryDir m_out;
    QString m_deb;
    QStringList m_files; // the package's paths, without the leading "."
};

void tst_package::initTestCase()
{
    QVERIFY(m_out.isValid());
    const Run cpack = run(QStringLiteral(CPACK_COMMAND_PATH),
                          {"--config", QStringLiteral(PLONKIES_BUILD_DIR "/CPackConfig.cmake"), "-B", m_out.path()},
                          240000);
    QVERIFY2(cpack.status == 0, (cpack.out + cpack.err).constData());
    const QStringList debs = QDir(m_out.path()).entryList({"plonkies_*.deb"});
    // A failed check returns here, so first() below never meets an empty list.
    QCOMPARE(debs.size(), 1);
    m_deb = m_out.filePath(debs.first());

    const Run contents = run("dpkg-deb", {"--contents", m_deb}, 30000);
    QCOMPARE(contents.status, 0);
    for (const QByteArray &line : contents.out.split('\n')) {
        // Each entry ends in its path, after a mode, owner, size and date. Skipping the space and
        // the dot turns " ./usr/games/plonkies" into "/usr/games/plonkies". The empty piece after
        // the last newline has no match and drops out.
        const int at = line.indexOf(" ./");
        if (at >= 0)
            m_files << QString::fromUtf8(line.mid(at + 2));
    }
}

void tst_package::holds_data()
{
    QTest::addColumn<QString>("path");
    // A game's programs lie in /usr/games; the data stay ../share/plonkies from there.
    QTest::newRow("game") << "/usr/games/plonkies";
    QTest::newRow("checker") << "/usr/games/plonkies-controle";
    QTest::newRow("pairs file") << "/usr/share/plonkies/Data/plonkies.txt";
    QTest::newRow("manual page") << "/usr/share/man/man6/plonkies.6.gz";
    QTest::newRow("checker's manual page") << "/usr/share/man/man6/plonkies-controle.6.gz";
    QTest::newRow("Dutch manual page") << "/usr/share/man/nl/man6/plonkies.6.gz";
    QTest::newRow("checker's Dutch manual page") << "/usr/share/man/nl/man6/plonkies-controle.6.gz";
    QTest::newRow("copyright") << "/usr/share/doc/plonkies/copyright";
    QTest::newRow("changelog") << "/usr/share/doc/plonkies/changelog.gz";
    QTest::newRow("launcher") << "/usr/share/applications/nl.zomtek.plonkies.desktop";
    QTest::newRow("Maker") << "/usr/games/plonkies-maker";
    QTest::newRow("Maker's manual page") << "/usr/share/man/man6/plonkies-maker.6.gz";
    QTest::newRow("Maker's Dutch manual page") << "/usr/share/man/nl/man6/plonkies-maker.6.gz";
    QTest::newRow("Maker's launcher") << "/usr/share/applications/nl.zomtek.plonkies.maker.desktop";
    QTest::newRow("Maker's metainfo") << "/usr/share/metainfo/nl.zomtek.plonkies.maker.metainfo.xml";
    QTest::newRow("Maker's icon") << "/usr/share/icons/hicolor/scalable/apps/nl.zomtek.plonkies.maker.svg";
}

void tst_package::holds()
{
    QFETCH(QString, path);
    // Compares whole paths, so a manual page without its .gz fails too.
    QVERIFY2(m_files.contains(path), qPrintable(m_files.join('\n')));
}

void tst_package::control()
{
    const Run fields = run("dpkg-deb", {"--field", m_deb, "Section", "Maintainer"}, 30000);
    QCOMPARE(fields.status, 0);
    // With two fields asked for, dpkg-deb puts the name before each value.
    QCOMPARE(fields.out, QByteArray("Section: games\nMaintainer: ZOMTEK <plonkies@example.org>\n"));
    // The audio module is the game's own plugin: no ldconfig run at install.
    const Run info = run("dpkg-deb", {"--info", m_deb}, 30000);
    QVERIFY2(!info.out.contains("postinst") && !info.out.contains("postrm"), info.out.constData());
}

void tst_package::lintianSaysNothing()
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        QSKIP("lintian is not installed (scripts/deps installs it)");
    const Run said = run(lintian, {m_deb}, 240000);
    QStringList findings;
    for (const QByteArray &line : said.out.split('\n')) {
        // Only errors and warnings count; lintian's other lines are passed over.
        if (line.startsWith("E:") || line.startsWith("W:"))
            findings << QString::fromUtf8(line);
    }
    // Lintian may exit with a nonzero code because of its findings, so only -1 fails here. Without
    // this check, a run that broke off would look like one without findings.
    QVERIFY2(said.status >= 0, said.err.constData());
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join('\n')));
}

// Needs no display: the tests only start programs and read their output.
QTEST_GUILESS_MAIN(tst_package)
#include "tst_package.moc"
