// The start-up from the intro's timer: the main window, the name prompt, the name.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Timer.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace board;
using namespace screens;

// Runs the intro form's start-up, mostly by calling Timer1_Timer directly, and checks the prompt,
// the stored name, the main window and the reported messages. The prompt is modal, so Timer1_Timer
// does not return while it is open. A test that expects the prompt therefore queues its answer
// beforehand, as a zero-delay shot or a repeating timer, and the prompt's own event loop runs it.
// Each test builds the fixture first, then Programma, then the intro that works on it, and reads
// the outcome from Programma, the windows or fixture.fatalMessages.
class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void nameFromThePrompt_data();
    void nameFromThePrompt();
    void laterTicksStartNothing();
    void introTimerStartsTheGame();
    void introLayout();
    void missingInterfacePictureIsReported_data();
    void missingInterfacePictureIsReported();
    void missingDataFolderIsReported();
};

namespace {
// Travels through the data table as an int and is cast back in the test, so the enum needs no
// metatype of its own.
enum class Answer { Ok, Cancel, Close };

// Answers the modal prompt once it is open, and records what it showed.
struct PromptAnswerer
{
    QString typed;
    Answer answer = Answer::Ok;
    QString seenTitle;
    QString seenPrompt;
    bool boardVisibleBehind = false;
    // Stays 0 when the shot finds no prompt, so comparing it with 1 catches a missing prompt as
    // well as a doubled one.
    int openDialogs = 0;

    // Call this before the start-up, which blocks once the prompt is open. The shot keeps this
    // object and programma by reference, so both must live until it has run. It fires once only: a
    // prompt that opens later gets no answer.
    void arm(Programma &programma)
    {
        QTimer::singleShot(0, [this, &programma] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Searching from the parent finds sibling prompts too, where the active modal widget
            // alone would show just the topmost.
            openDialogs = int(dialog->parentWidget()->findChildren<QInputDialog *>().size());
            seenTitle = dialog->windowTitle();
            seenPrompt = dialog->labelText();
            // Must be read now, while the prompt is still open; after the answer it would say
            // nothing about what stood behind it.
            boardVisibleBehind = programma.hoofdvenster() && programma.hoofdvenster()->isVisible();
            auto *edit = dialog->findChild<QLineEdit *>();
            // keyClicks takes ASCII only, and 10,000 key clicks take too long.
            const bool ascii = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 128; });
            // The 30-character name is typed key by key; the 10,000 characters and "Zoë" are set
            // in one go.
            if (typed.size() > 100 || !ascii)
                edit->setText(typed);
            else
                QTest::keyClicks(edit, typed);
            // Each branch has to end the dialog, or Timer1_Timer would never return to the test.
            // Return reaches OK through the dialog's default button.
            if (answer == Answer::Ok)
                QTest::keyClick(edit, Qt::Key_Return);
            else if (answer == Answer::Cancel)
                dialog->reject();
            else
                dialog->close();
        });
    }
};
} // namespace

void StartupTest::nameFromThePrompt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("naam");

    QTest::newRow("empty, OK") << "" << int(Answer::Ok) << "plonkie";
    // Text typed before cancelling or closing is dropped: "Sanne" is in the field, yet the name
    // becomes "plonkie".
    QTest::newRow("cancelled") << "Sanne" << int(Answer::Cancel) << "plonkie";
    QTest::newRow("closed") << "Sanne" << int(Answer::Close) << "plonkie";
    // Only an empty answer gets the fallback name; blanks count as a name and are not trimmed.
    QTest::newRow("three spaces") << "   " << int(Answer::Ok) << "   ";
    const QString thirty = "Anna-Sophie van den Berghe 123";
    QTest::newRow("30 characters") << thirty << int(Answer::Ok) << thirty;
    // 5 letters times 2000. The prompt asks for 15 at most, but the whole text is expected back,
    // so that limit is a request and nothing is cut.
    const QString long10k = QString("Lotte").repeated(2000);
    QTest::newRow("10000 characters") << long10k << int(Answer::Ok) << long10k;
    QTest::newRow("accents kept") << QString::fromUtf8("Zoë") << int(Answer::Ok) << QString::fromUtf8("Zoë");
}

void StartupTest::nameFromThePrompt()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, naam);
    BoardFixture fixture;
    Programma programma;
    frmIntro intro(programma);
    intro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&intro));
    // Empty before the start-up, so the name checked below can only have been set by it.
    QCOMPARE(programma.Naam, QString());

    PromptAnswerer answerer;
    answerer.typed = typed;
    answerer.answer = Answer(answer);
    answerer.arm(programma);
    intro.Timer1_Timer();

    QCOMPARE(programma.Naam, naam);
    QCOMPARE(programma.Naam.size(), naam.size());
    QCOMPARE(answerer.seenTitle, QString("JE NAAM IS ..."));
    QCOMPARE(answerer.seenPrompt, QString("Vul even je naam in. (maximum 15 tekens a.u.b.)\r\n\r\n"
                                          "Gebruik in dit scherm even de knop 'HELP'\r\n"
                                          "voor iets meer uitleg bij dit programma."));
    QVERIFY(answerer.boardVisibleBehind);
    QCOMPARE(answerer.openDialogs, 1);
    QVERIFY(!intro.isVisible());
    QVERIFY(programma.hoofdvenster()->isVisible());
    QVERIFY(fixture.fatalMessages.isEmpty());
}

namespace {
// Counts every name prompt that shows, wherever it comes from.
class PromptCounter : public QObject
{
public:
    // A filter on the application sees the events of every widget, whatever its parent. Qt drops
    // it when this object is destroyed.
    PromptCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QInputDialog *>(watched))
            ++count;
        // False passes the event on; true would swallow it and keep the watched object from
        // handling it.
        return false;
    }
};
} // namespace

void StartupTest::laterTicksStartNothing()
{
    BoardFixture fixture;
    Programma programma;
    frmIntro intro(programma);
    intro.show();

    PromptCounter prompts;
    frmPlonkies *windowDuringPrompt = nullptr;
    bool tickedDuringPrompt = false;
    // While the prompt waits, a further tick arrives; then every prompt that
    // is open gets "Tim", so a second one would be counted, not hang the test.
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!tickedDuringPrompt) {
            tickedDuringPrompt = true;
            windowDuringPrompt = programma.hoofdvenster();
            // Queued, not called here, so the tick arrives from the prompt's event loop once this
            // handler has returned, as a real one would.
            QTimer::singleShot(0, &intro, &frmIntro::Timer1_Timer);
            return;
        }
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), "Tim");
        dialog->accept();
    });
    answerer.start();
    intro.Timer1_Timer();
    // The answerer is still running here, so a second prompt left open would be answered before
    // the counts are checked.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    answerer.stop();
    QVERIFY(tickedDuringPrompt);
    QCOMPARE(prompts.count, 1);
    QCOMPARE(programma.Naam, QString("Tim"));
    QCOMPARE(programma.hoofdvenster(), windowDuringPrompt);

    // And after the answer, a late tick neither asks again nor changes the name.
    bool promptAgain = false;
    // Queued before the call, because a second prompt would block inside it and nothing else would
    // close it.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget()) {
            promptAgain = true;
            QApplication::activeModalWidget()->close();
        }
    });
    intro.Timer1_Timer();
    // Without a prompt the shot may still be waiting. It writes to a local by reference, so it is
    // run here, before the check and before the test ends.
    QCoreApplication::processEvents();
    QVERIFY(!promptAgain);
    QCOMPARE(prompts.count, 1);
    QCOMPARE(programma.Naam, QString("Tim"));
    QCOMPARE(programma.hoofdvenster(), windowDuringPrompt);
    // Counts the windows Qt knows of, so a second board that programma does not point to is found
    // too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<frmPlonkies *>(w) != nullptr; }),
             1);
}

void StartupTest::introTimerStartsTheGame()
{
    BoardFixture fixture;
    Programma programma;
    frmIntro intro(programma, 50);
    intro.show();
    // Nothing but the intro's own timer runs the start-up here.
    PromptCounter prompts;
    bool boardBehindPrompt = false;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            boardBehindPrompt = programma.hoofdvenster() && programma.hoofdvenster()->isVisible();
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), "Sanne");
            dialog->accept();
        }
    });
    answerer.start();
    // Waiting here spins the event loop, which lets the intro's timer fire; the prompt then opens
    // inside this wait and the answerer closes it.
    QTRY_COMPARE(programma.Naam, QString("Sanne"));
    QCOMPARE(prompts.count, 1);
    QVERIFY(boardBehindPrompt);
    QVERIFY(programma.hoofdvenster()->isVisible());
    QVERIFY(!intro.isVisible());
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void StartupTest::introLayout()
{
    BoardFixture fixture;
    Programma programma;
    frmIntro intro(programma);
    QCOMPARE(intro.size(), QSize(481, 342));
    QCOMPARE(intro.Timer1->interval(), 3000);
    QVERIFY(intro.Timer1->isEnabled());
    QCOMPARE(intro.lblIntro2->caption(), QString(" DEZE SOFTWARE IS \"FREEWARE\" (GRATIS)."));
    QCOMPARE(intro.lblIntro3->caption(),
             QString("KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO ZOMTEK\" VOOR MEER UITLEG."));
    QVERIFY(intro.windowFlags() & Qt::FramelessWindowHint);
    // Closing it from outside does nothing; only the start-up closes it.
    intro.show();
    intro.close();
    QVERIFY(intro.isVisible());
    // The long text wraps: it shows on two lines within its box.
    const QImage shot = intro.lblIntro3->grab().toImage();
    // Looks for one strongly blue pixel in rows from up to, but not including, to. White fails on
    // its red, black on its blue, so neither passes for text.
    auto textInRows = [&shot](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).blue() > 200 && shot.pixelColor(x, y).red() < 100)
                    return true;
        return false;
    };
    // With a line height of 16, say, the bands are rows 0 to 15 and 16 to 31, and both must hold
    // text.
    const int lineHeight = QFontMetrics(intro.lblIntro3->font()).height();
    QVERIFY(textInRows(0, lineHeight));
    QVERIFY(textInRows(lineHeight, 2 * lineHeight));
}

namespace {
// For tests that look only at the messages. If the start-up stops before the prompt, the shot
// finds no dialog and does nothing, so the call returns either way.
void runStartUpCancellingThePrompt(frmIntro &intro)
{
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    intro.Timer1_Timer();
}
} // namespace

void StartupTest::missingInterfacePictureIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("junk"); // present but not a picture
    QTest::newRow("logo missing") << "Beeld/zomtek.svg" << false;
    QTest::newRow("window icon not a picture") << "Beeld/plonkies-icoon.svg" << true;
    QTest::newRow("toolbar icon missing") << "Beeld/knop-help.svg" << false;
    QTest::newRow("eye frame not a picture") << "Beeld/oog2.svg" << true;
    QTest::newRow("cursor missing") << "Beeld/cursor-hand.svg" << false;
}

void StartupTest::missingInterfacePictureIsReported()
{
    QFETCH(QString, file);
    QFETCH(bool, junk);
    BoardFixture fixture;
    const QString path = fixture.dir() + "/" + file;
    // Goes before the intro and main window are built, so neither can have loaded the intact
    // picture.
    QFile::remove(path);
    if (junk)
        writeFile(path, "<svg this is not");
    Programma programma;
    frmIntro intro(programma);
    runStartUpCancellingThePrompt(intro);
    // One fault may lead to further messages, so the number is left open; only the first must name
    // the file.
    QVERIFY(!fixture.fatalMessages.isEmpty());
    QVERIFY2(fixture.fatalMessages.first().contains(path), qPrintable(fixture.fatalMessages.first()));
}

void StartupTest::missingDataFolderIsReported()
{
    BoardFixture fixture;
    // Checked, since a folder left in place would make the test fail later for the wrong reason.
    QVERIFY(QDir(fixture.dir() + "/Data").removeRecursively());
    Programma programma;
    frmIntro intro(programma);
    runStartUpCancellingThePrompt(intro);
    // Exactly one message here, unlike the picture cases, and it names the pairs file rather than
    // just the folder.
    QCOMPARE(fixture.fatalMessages.size(), 1);
    QVERIFY2(fixture.fatalMessages.first().contains(fixture.dir() + "/Data/plonkies.txt"),
             qPrintable(fixture.fatalMessages.first()));
}

// Creates the QApplication that the widgets and PromptCounter's qApp rely on.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
