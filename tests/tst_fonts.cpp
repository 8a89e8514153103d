// The game's own font configuration: the same faces as the system's
// configuration gives it, a configuration the user chose still wins, and only
// the game's two font folders are read. Fontconfig is set up once a process,
// so each case runs in a child process of this test.
#include "BuildConfig.h"
#include "toolkit/platform/GameFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

#include <cstring>
#include <fontconfig/fontconfig.h>

namespace {

// In the child: what the game would draw with, one "key: value" a line.
int describeFonts(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("PLONKIES_GAME_FONTS"))
        toolkit::useGameFonts();
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out << "Arial: " << QFontInfo(QFont(QStringLiteral("Arial"))).family() << '\n';
    out << "MS Sans Serif: " << QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family() << '\n';
    out << "default: " << QFontInfo(QGuiApplication::font()).family() << '\n';
    out << "families: " << QFontDatabase::families().join(QLatin1Char('|')) << '\n';
    QStringList folders;
    if (FcStrList *list = FcConfigGetFontDirs(nullptr)) {
        while (FcChar8 *folder = FcStrListNext(list))
            folders << QFile::decodeName(reinterpret_cast<const char *>(folder));
        FcStrListDone(list);
    }
    out << "folders: " << folders.join(QLatin1Char('|')) << '\n';
    return 0;
}

} // namespace

class FontsTest : public QObject
{
    Q_OBJECT
private slots:
    void sameFacesAsTheSystemGives();
    void aConfigurationOfTheUsersOwnWins();

private:
    // key -> value, as the child printed them.
    static QMap<QString, QString> fonts(bool gameFonts, const QString &userConfiguration = QString());
};

QMap<QString, QString> FontsTest::fonts(bool gameFonts, const QString &userConfiguration)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    environment.remove(QStringLiteral("FONTCONFIG_PATH"));
    if (gameFonts)
        environment.insert(QStringLiteral("PLONKIES_GAME_FONTS"), QStringLiteral("1"));
    if (!userConfiguration.isEmpty())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), userConfiguration);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--describe-fonts")});
    QMap<QString, QString> found;
    if (!child.waitForFinished(20000) || child.exitCode() != 0) {
        qWarning() << "the child failed:" << child.readAllStandardError();
        return found;
    }
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            found.insert(line.left(colon), line.mid(colon + 2));
    }
    return found;
}

void FontsTest::sameFacesAsTheSystemGives()
{
    const QMap<QString, QString> system = fonts(false);
    const QMap<QString, QString> game = fonts(true);
    QVERIFY(!game.isEmpty());
    for (const char *key : {"Arial", "MS Sans Serif", "default"})
        QCOMPARE(game.value(QLatin1String(key)), system.value(QLatin1String(key)));
    QCOMPARE(game.value(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    // Only the two folders are read (the game's fonts' own), so every family
    // is one of theirs, or one of Qt's generic names.
    QCOMPARE(game.value(QStringLiteral("folders")).split(QLatin1Char('|')),
             QStringList({QFileInfo(QStringLiteral(PLONKIES_SANS_FONT)).path(),
                          QFileInfo(QStringLiteral(PLONKIES_FALLBACK_FONT)).path()}));
    const QStringList generic{QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    const QStringList families = game.value(QStringLiteral("families")).split(QLatin1Char('|'));
    for (const QString &family : families)
        QVERIFY2(family.startsWith(QLatin1String("Liberation")) || family.startsWith(QLatin1String("DejaVu"))
                     || generic.contains(family),
                 qPrintable(family));
}

void FontsTest::aConfigurationOfTheUsersOwnWins()
{
    // A user's configuration with DejaVu alone: no Liberation Sans for Arial then.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig>\n"
               "  <dir>"
               + QFileInfo(QStringLiteral(PLONKIES_FALLBACK_FONT)).path().toUtf8() + "</dir>\n  <cachedir>"
               + dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
    file.close();
    const QMap<QString, QString> game = fonts(true, path);
    QVERIFY(!game.isEmpty());
    QCOMPARE(game.value(QStringLiteral("folders")), QFileInfo(QStringLiteral(PLONKIES_FALLBACK_FONT)).path());
    QVERIFY2(!game.value(QStringLiteral("families")).contains(QLatin1String("Liberation")),
             qPrintable(game.value(QStringLiteral("families"))));
}

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--describe-fonts") == 0)
        return describeFonts(argc, argv);
    QCoreApplication app(argc, argv);
    FontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
