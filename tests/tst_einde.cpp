// The exit icon's closing sequence, the end screen, and the end of the program.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "music/frmMuziek.h"
#include "screens/Programma.h"
#include "screens/frmEinde.h"
#include "screens/frmGebruik.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Links.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QImageReader>
#include <QInputDialog>
#include <QLineEdit>
#include <QtTest>

using namespace board;
using namespace music;
using namespace screens;

class EindeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void thanksTheChildByName_data();
    void thanksTheChildByName();
    void onlyTheEndScreenRemains_data();
    void onlyTheEndScreenRemains();
    void closeButtonRunsTheClosingSequence();
    void endPictureMissingOrBroken_data();
    void endPictureMissingOrBroken();
    void timerEndsTheProgramWhateverTheChildDoes();
    void realEndLeavesTheEventLoopWithStatusZero();
    void shippedEndPicture();
    void klasmodusWelcomesTheNextChild();

private:
    // Opens the main window through the program, as the start-up does, with a
    // copy of the real end picture in the fixture.
    frmPlonkies *openMainWindow(Programma &programma, BoardFixture &fixture);
    static QList<QWidget *> visibleWindows();

    QList<int> m_endings;
};

void EindeTest::init()
{
    m_endings.clear();
    toolkit::setEndHandler([this](int status) { m_endings << status; });
}

void EindeTest::cleanup()
{
    toolkit::setEndHandler(nullptr);
    // Windows closed by the sequence go once the event loop turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmPlonkies *EindeTest::openMainWindow(Programma &programma, BoardFixture &fixture)
{
    QFile::copy(QCoreApplication::applicationDirPath() + "/Beeld/jongenmeisje.gif",
                fixture.dir() + "/Beeld/jongenmeisje.gif");
    frmPlonkies *w = programma.openMainWindow();
    if (!QTest::qWaitForWindowExposed(w))
        qFatal("the main window did not show");
    return w;
}

QList<QWidget *> EindeTest::visibleWindows()
{
    QList<QWidget *> visible;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            visible << window;
    }
    return visible;
}

void EindeTest::thanksTheChildByName_data()
{
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("shown");

    QTest::newRow("typed") << "Sanne"
                           << "Sanne";
    QTest::newRow("prompt cancelled") << ""
                                      << "plonkie";
    QTest::newRow("spaces kept") << "  Tim "
                                 << "  Tim ";
    QTest::newRow("long") << "Anna-Sophie Marie-Louise van den Berghe-De Smedt"
                          << "Anna-Sophie Marie-Louise van den Berghe-De Smedt";
}

void EindeTest::thanksTheChildByName()
{
    QFETCH(QString, naam);
    QFETCH(QString, shown);
    BoardFixture fixture;
    Programma programma;
    programma.Naam = naam;
    frmPlonkies *w = openMainWindow(programma, fixture);

    QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
    frmEinde *einde = programma.einde();
    QVERIFY(einde);
    QVERIFY(QTest::qWaitForWindowExposed(einde));
    QCOMPARE(einde->caption(), QStringLiteral("  PLONKIES"));
    QCOMPARE(einde->Label2->caption(), QStringLiteral("Bedankt,"));
    QCOMPARE(einde->lblNaam->caption(), shown);
    // The name sits right of "Bedankt," whatever its length, all of it shown.
    QCOMPARE(einde->lblNaam->pos(), QPoint(400, 368));
    QVERIFY(einde->lblNaam->width() >= einde->lblNaam->fontMetrics().horizontalAdvance(shown));
    QVERIFY(einde->lblNaam->width() <= einde->lblNaam->fontMetrics().horizontalAdvance(shown) + 1);
    QCOMPARE(einde->Label1->caption().size(), 134);
    QCOMPARE(einde->Label1->caption(),
             QStringLiteral("Vond je het de moeite waard ?                  Fijn zo !                "
                            "Bedankt voor je moeite en ...          tot een volgende keer !"));
    QCOMPARE(einde->imgEinde->geometry(), QRect(152, -8, 521, 401));
    QCOMPARE(einde->imgEinde->picture().naturalSize(), QSize(521, 401));
    // The labels lie in front of the picture's lower edge.
    QCOMPARE(einde->childAt(QPoint(290, 380)), einde->Label2);
    QCOMPARE(einde->childAt(QPoint(402, 380)), einde->lblNaam);
    QCOMPARE(einde->childAt(QPoint(290, 200)), einde->imgEinde);
    // It covers the screen at a size nobody can change, as the main window does.
    QCOMPARE(einde->frameGeometry(), einde->screen()->availableGeometry());
    QCOMPARE(einde->minimumSize(), einde->maximumSize());
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void EindeTest::onlyTheEndScreenRemains_data()
{
    QTest::addColumn<int>("helpWindows");
    QTest::newRow("no help window") << 0;
    QTest::newRow("one help window") << 1;
    QTest::newRow("two help windows") << 2;
}

void EindeTest::onlyTheEndScreenRemains()
{
    QFETCH(int, helpWindows);
    BoardFixture fixture;
    Programma programma;
    programma.Naam = QStringLiteral("Sanne");
    QPointer<frmPlonkies> w = openMainWindow(programma, fixture);
    QList<QPointer<toolkit::Form>> helps;
    // Help windows opened as the child opens them: a click on the help icon each.
    for (int k = 0; k < helpWindows; ++k)
        QTest::mouseClick(w->ui().imgHelp, Qt::LeftButton);
    for (toolkit::Form *help : programma.helpWindows())
        helps << help;
    QCOMPARE(helps.size(), helpWindows);
    QCOMPARE(visibleWindows().size(), 1 + helpWindows);

    QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
    QVERIFY(programma.einde());
    QCOMPARE(visibleWindows(), QList<QWidget *>{programma.einde()});
    // The closed windows are freed, and nothing ended yet: that is the timer's.
    QTRY_VERIFY(!w);
    for (const auto &help : helps)
        QTRY_VERIFY(!help);
    QVERIFY(programma.helpWindows().isEmpty());
    QVERIFY(m_endings.isEmpty());
    QVERIFY(programma.einde()->Timer1->isEnabled());
}

void EindeTest::closeButtonRunsTheClosingSequence()
{
    BoardFixture fixture;
    Programma programma;
    QPointer<frmPlonkies> w = openMainWindow(programma, fixture);
    // The window manager's close button arrives as a close request.
    w->close();
    QVERIFY(programma.einde());
    QCOMPARE(visibleWindows(), QList<QWidget *>{programma.einde()});
    // A second request while the end screen shows opens no second one.
    frmEinde *first = programma.einde();
    programma.closingSequence();
    QCOMPARE(programma.einde(), first);
    QTRY_VERIFY(!w);
}

void EindeTest::endPictureMissingOrBroken_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("broken") << QByteArray("GIF89a\x09\x02not a picture");
}

void EindeTest::endPictureMissingOrBroken()
{
    QFETCH(QByteArray, bytes);
    BoardFixture fixture;
    if (!bytes.isEmpty())
        writeFile(fixture.dir() + "/Beeld/jongenmeisje.gif", bytes);
    frmEinde einde(QStringLiteral("Sanne"));
    einde.showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&einde));
    QVERIFY(einde.imgEinde->picture().isNull());
    QCOMPARE(einde.lblNaam->caption(), QStringLiteral("Sanne"));
    QVERIFY(fixture.fatalMessages.isEmpty());
    einde.Timer1_Timer();
    QCOMPARE(m_endings, QList<int>{0});
}

void EindeTest::timerEndsTheProgramWhateverTheChildDoes()
{
    BoardFixture fixture;
    for (const QString &tune : QDir(QCoreApplication::applicationDirPath() + "/Geluid").entryList({"*.mid"}))
        QFile::copy(QCoreApplication::applicationDirPath() + "/Geluid/" + tune, fixture.dir() + "/Geluid/" + tune);
    auto programma = std::make_unique<Programma>();
    programma->startMusicHost();
    toolkit::MediaPlayer *player = programma->muziek()->MediaPlayer1;
    QCOMPARE(player->playState(), int(toolkit::MediaPlayer::Playing));
    frmPlonkies *w = openMainWindow(*programma, fixture);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
    frmEinde *einde = programma->einde();
    QCOMPARE(einde->Timer1->interval(), 3500);
    // The closing sequence leaves the music playing; it goes with the program.
    QCOMPARE(player->playState(), int(toolkit::MediaPlayer::Playing));

    // Clicks, keys and the close button change nothing.
    QTest::mouseClick(einde, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::keyClick(einde, Qt::Key_Escape);
    QTest::keyClick(einde, Qt::Key_Return);
    einde->close();
    QVERIFY(einde->isVisible());
    QTest::qWait(3000);
    QVERIFY(m_endings.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!m_endings.isEmpty(), 3000);
    QVERIFY2(clock.elapsed() >= 3300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_endings, QList<int>{0});
    // Later ticks end nothing again.
    einde->Timer1_Timer();
    QCOMPARE(m_endings, QList<int>{0});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    programma.reset();
    QVERIFY(!frmMuziek::instance());
}

void EindeTest::realEndLeavesTheEventLoopWithStatusZero()
{
    toolkit::setEndHandler(nullptr);
    BoardFixture fixture;
    frmEinde einde(QStringLiteral("Sanne"));
    einde.showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&einde));
    // The end screen refuses to be closed, which would hold up a polite quit.
    QTimer::singleShot(0, &einde, &frmEinde::Timer1_Timer);
    QTimer::singleShot(3000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!einde.isVisible());
}

void EindeTest::shippedEndPicture()
{
    QImageReader reader(QCoreApplication::applicationDirPath() + "/Beeld/jongenmeisje.gif");
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), QSize(521, 401));
}

QTEST_MAIN(EindeTest)
namespace {
// Answers the next name prompt with the name as soon as it is open.
void answerNamePrompt(const QString &name)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), name);
        dialog->accept();
    });
    poll->start();
}
} // namespace

// In the computer corner each child's exit thanks her and then asks the next
// child's name over a fresh board, in the same run; the settings and the
// about page's links are closed to children; Ctrl+Alt+Q ends it.
void EindeTest::klasmodusWelcomesTheNextChild()
{
    BoardFixture fixture;
    Programma programma;
    programma.setKlasmodus(true);
    programma.Naam = QStringLiteral("Sanne");
    QPointer<frmPlonkies> w = openMainWindow(programma, fixture);
    QVERIFY(!w->ui().imgInstellen->isVisible());
    QString previous = programma.Naam;
    for (const QString &next : {QStringLiteral("Tim"), QStringLiteral("Noor"), QString()}) {
        completeExercise(*w);
        QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
        QPointer<frmEinde> einde = programma.einde();
        QVERIFY(einde);
        QCOMPARE(einde->lblNaam->caption(), previous);
        answerNamePrompt(next);
        einde->Timer1_Timer();
        QTRY_VERIFY(programma.hoofdvenster() && programma.hoofdvenster() != w && !programma.Naam.isEmpty());
        QTRY_VERIFY(!einde);
        QTRY_VERIFY(!w);
        w = programma.hoofdvenster();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        previous = next.isEmpty() ? QStringLiteral("plonkie") : next;
        QCOMPARE(programma.Naam, previous);
        // A fresh round: nothing placed.
        QCOMPARE(w->oefening().txtTotaal(), QStringLiteral("0"));
        QVERIFY(!w->ui().imgInstellen->isVisible());
        QVERIFY(m_endings.isEmpty());
    }

    QList<QUrl> opened;
    const toolkit::LinkOpener before = toolkit::setLinkOpener([&opened](const QUrl &url) { opened << url; });
    frmGebruik *page = programma.openAboutPage();
    QTest::mouseClick(page->lblMail, Qt::LeftButton);
    QTest::mouseClick(page->lblURL, Qt::LeftButton);
    toolkit::setLinkOpener(before);
    QVERIFY(opened.isEmpty());
    page->cmdSluit_Click();

    // A child's Ctrl+Q is no grown-up's end.
    QTest::keyClick(w.data(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(m_endings.isEmpty());
    QTest::keyClick(w.data(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_endings, QList<int>{0});
}

#include "tst_einde.moc"
