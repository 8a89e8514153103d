// The Maker's preview: a theme that lies in no themes folder, played whole in
// the game's own board, in an ordinary window over the editor, without
// touching what the game remembers.
#include "BoardFixture.h"
#include "board/Preview.h"
#include "board/frmPlonkies.h"
#include "pairs/Settings.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"

#include <QtTest>

using namespace board;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A theme folder as the Maker writes it before it is saved: names and
// pictures of its own ("p", "q" at level 1, "pp", "qq" at level 2), so no
// card can come from the game's pairs.
QString writeTheme(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("Data"));
    QDir(folder).mkpath(QStringLiteral("Beeld"));
    QStringList lines;
    for (int n = 1; n <= 15; ++n) {
        lines << QStringLiteral("\\Beeld\\p%1.svg|\\Beeld\\q%1.svg|\\Beeld\\pp%1.svg|\\Beeld\\qq%1.svg|"
                                "p%1|q%1|pp%1|qq%1")
                     .arg(n);
        for (const char *kind : {"p", "q", "pp", "qq"})
            writeSvg(QStringLiteral("%1/Beeld/%2%3.svg").arg(folder, QLatin1String(kind)).arg(n),
                     QStringLiteral("#%1").arg(0x101010 * (n % 8) + (kind[1] ? 0x80 : 0x8000), 6, 16, QChar('0')));
    }
    const QString pairs = folder + QStringLiteral("/Data/plonkies.txt");
    writeFile(pairs, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return pairs;
}

// Every name on the board is one of the theme's at this level.
bool namesFromTheme(frmPlonkies &w, int level)
{
    static const QRegularExpression level1(QStringLiteral("^[pq]\\d+$"));
    static const QRegularExpression level2(QStringLiteral("^(pp|qq)\\d+$"));
    for (int j = 0; j < 4; ++j) {
        for (const toolkit::Label *label : {w.ui().lblBeeld2[j], w.ui().lblBeeld3[j]}) {
            if (!(level == 1 ? level1 : level2).match(label->caption()).hasMatch()) {
                qWarning("%s is no name of the theme at level %d", qPrintable(label->caption()), level);
                return false;
            }
        }
    }
    return true;
}

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void playsAWholeRoundOfAnUnsavedTheme_data();
    void playsAWholeRoundOfAnUnsavedTheme();
    void brokenThemeIsToldAndTheEditorGoesOn();
};

void PreviewTest::playsAWholeRoundOfAnUnsavedTheme_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("gemakkelijk") << 1;
    QTest::newRow("moeilijker") << 2;
}

void PreviewTest::playsAWholeRoundOfAnUnsavedTheme()
{
    QFETCH(int, level);
    BoardFixture fixture;
    // What the game remembers is the other level, the big board and a theme.
    pairs::StoredSettings stored;
    stored.level = 3 - level;
    stored.bigBoard = true;
    stored.music = false;
    stored.theme = QStringLiteral("mijn/dieren");
    QVERIFY(pairs::Settings::save(stored));
    const QByteArray settingsBefore = contents(pairs::Settings::filePath());
    QVERIFY(!settingsBefore.isEmpty());

    QTemporaryDir theme;
    const QString pairs = writeTheme(theme.path());
    QWidget editor;
    editor.setWindowTitle(QStringLiteral("Plonkies Maker"));
    editor.resize(1300, 700);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QPointer<QWidget> opened = Preview::open(pairs, level, &editor);
    auto *w = qobject_cast<frmPlonkies *>(opened.data());
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->niveau(), level);
    QVERIFY(namesFromTheme(*w, level));

    // An ordinary window over the editor, smaller than the screen.
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &editor);
    QVERIFY(!(w->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)));
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint || !(w->windowFlags() & Qt::CustomizeWindowHint));
    QVERIFY(w->minimumSize() != w->maximumSize());
    const QRect screen = w->screen()->availableGeometry();
    QVERIFY(w->width() < screen.width() && w->height() < screen.height());
    // The board fills the window, whatever its size.
    w->resize(600, 500);
    QTRY_COMPARE(w->size(), QSize(600, 500));
    QCOMPARE(w->layoutScale().factor, 600 / 800.0);
    QVERIFY(QRect(QPoint(), w->size()).contains(w->ui().cmdOpnieuw->geometry()));

    // A whole round, each card dragged onto its partner.
    completeExercise(*w);
    QCOMPARE(w->ui().lblTotaal->caption(), QStringLiteral("goed zo !"));
    QVERIFY(w->ui().imgGoed->isVisible());
    QVERIFY(w->ui().cmdOpnieuw->isVisible());

    // "Nog eens ?" deals again from the same pairs.
    QTest::mouseClick(w->ui().cmdOpnieuw, Qt::LeftButton);
    QVERIFY(!w->ui().cmdOpnieuw->isVisible());
    QCOMPARE(w->ui().lblTotaal->caption(), QString());
    QCOMPARE(w->niveau(), level);
    QVERIFY(namesFromTheme(*w, level));

    // The window manager's close button closes the preview alone.
    QVERIFY(w->close());
    QTRY_VERIFY(opened.isNull());
    QVERIFY(editor.isVisible());
    QVERIFY(fixture.fatalMessages.isEmpty());
    QVERIFY(fixture.problemMessages.isEmpty());
    QCOMPARE(contents(pairs::Settings::filePath()), settingsBefore);
}

void PreviewTest::brokenThemeIsToldAndTheEditorGoesOn()
{
    BoardFixture fixture;
    QTemporaryDir theme;
    const QString pairs = writeTheme(theme.path());
    QVERIFY(QFile::remove(theme.filePath(QStringLiteral("Beeld/p1.svg"))));
    // Every line without its pictures at level 1: any deal meets a hole.
    for (int n = 2; n <= 15; ++n)
        QVERIFY(QFile::remove(theme.filePath(QStringLiteral("Beeld/p%1.svg").arg(n))));
    QWidget editor;
    editor.show();

    QCOMPARE(Preview::open(pairs, 1, &editor), nullptr);
    QCOMPARE(fixture.problemMessages.size(), 1);
    QVERIFY(fixture.problemMessages.first().contains(QStringLiteral("kan een afbeelding")));
    QVERIFY(fixture.fatalMessages.isEmpty());
    QVERIFY(editor.findChildren<frmPlonkies *>().isEmpty());
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
