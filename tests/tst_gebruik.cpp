// The about page: back to the same exercise, the two links, the hand cursor,
// and the usage agreement (the shipped file's form, read-only, missing).
#include "BoardFixture.h"
#include "BuildConfig.h"
#include "board/frmPlonkies.h"
#include "screens/Programma.h"
#include "screens/frmGebruik.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/platform/Links.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QtTest>

using namespace board;
using namespace screens;

// Drives the about page with clicks, keys and close requests, then checks the page and the board
// it returns to. Tests that need the way back go through Programma: openPage clicks the main
// window's info icon, the page is closed, and the main window is examined again; the others build
// a frmGebruik alone. A test that needs the agreement first copies it into its own BoardFixture,
// while shippedAgreementForm reads the file beside the program and opens no window. The link
// opener and the queue of posted deletions outlive a single test, so cleanup settles both.
class GebruikTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void sameExerciseReturns_data();
    void sameExerciseReturns();
    void openedAndClosedSeveralTimes();
    void linksOpenTheirUrls();
    void handCursorOnlyOverTheLinks();
    void agreementCannotBeChanged();
    void missingAgreementSaysSo();
    void shippedAgreementForm();

private:
    // A fixture with a copy of the shipped agreement.
    static void copyAgreement(BoardFixture &fixture);
    static frmGebruik *openPage(Programma &programma);
    static QList<QWidget *> windowsOfKind(const char *className);
};

namespace {
// What a child would see of the exercise on the board.
struct Board
{
    QStringList flags, tags, names;
    QList<bool> dots;
    QString total;
    QList<QImage> targets;

    // Take it only while the window shows: isVisible() is false for a child of a hidden window, so
    // names would come out empty and dots all false. A hidden label counts as an empty name,
    // whatever its caption.
    explicit Board(frmPlonkies &w)
    {
        total = w.oefening().txtTotaal();
        for (int j = 0; j < 4; ++j) {
            flags << w.oefening().txtBeeld1(j);
            tags << w.ui().imgBeeld2[j]->tag();
            names << (w.ui().lblBeeld2[j]->isVisible() ? w.ui().lblBeeld2[j]->caption() : QString());
            dots << w.ui().shpPunt[j]->isVisible();
            targets << w.ui().imgBeeld2[j]->grab().toImage();
        }
    }
    // QImage compares by content, so a target drawn differently fails even when its flag and tag
    // still agree.
    bool operator==(const Board &o) const
    {
        return flags == o.flags && tags == o.tags && names == o.names && dots == o.dots && total == o.total
               && targets == o.targets;
    }
};
} // namespace

// Runs after each test and each data row, also after a failed one. The opener set in
// linksOpenTheirUrls holds a reference to a local list, so it must not outlive that test.
void GebruikTest::cleanup()
{
    toolkit::setLinkOpener(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// QFile::copy never overwrites, so this counts on the fixture having no agreement of its own yet.
void GebruikTest::copyAgreement(BoardFixture &fixture)
{
    QFile::copy(QCoreApplication::applicationDirPath() + "/Data/Overeenkomst.txt",
                fixture.dir() + "/Data/Overeenkomst.txt");
}

// Gives null when the click opened no page, which callers check. QVERIFY returns without a value
// and can't be used here, hence qFatal.
frmGebruik *GebruikTest::openPage(Programma &programma)
{
    QTest::mouseClick(programma.hoofdvenster()->ui().imgInfo, Qt::LeftButton);
    frmGebruik *page = programma.gebruik();
    if (page && !QTest::qWaitForWindowExposed(page))
        qFatal("the about page did not show");
    return page;
}

// Hidden windows count too. The name must include the namespace, as in "screens::frmGebruik", and
// inherits() also matches derived classes.
QList<QWidget *> GebruikTest::windowsOfKind(const char *className)
{
    QList<QWidget *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits(className))
            found << window;
    }
    return found;
}

void GebruikTest::sameExerciseReturns_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Alt+A") << "Alt+A";
    QTest::newRow("window's close button") << "close";
}

void GebruikTest::sameExerciseReturns()
{
    QFETCH(QString, how);
    BoardFixture fixture;
    copyAgreement(fixture);
    Programma programma;
    frmPlonkies &w = *programma.openMainWindow();
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Cards 0 to 2 are placed and card 3 is kept back, so the total goes from 3 to 4 only after
    // the return.
    for (int i = 0; i < 3; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QCOMPARE(w.oefening().txtTotaal(), QStringLiteral("3"));
    const Board before(w);
    const QRect geometry = w.geometry();

    // A QPointer turns null when the page is deleted, which is how the end of the page is noticed
    // below.
    QPointer<frmGebruik> page = openPage(programma);
    QVERIFY(page);
    QVERIFY(!w.isVisible());
    QCOMPARE(page->frameGeometry(), page->screen()->availableGeometry());
    QCOMPARE(page->minimumSize(), page->maximumSize());
    QCOMPARE(page->caption(), QStringLiteral("   ZOMTEK - Uw partner in educatieve software"));

    if (how == "button") {
        QTest::mouseClick(page->cmdSluit, Qt::LeftButton);
    } else if (how == "Alt+A") {
        // Qt matches a shortcut only in the active window, so the key has to wait for the
        // activation.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTest::keyClick(page->windowHandle(), Qt::Key_A, Qt::AltModifier);
    } else {
        page->close();
    }
    // The access key presses the button as a click would, a moment later.
    QTRY_VERIFY(w.isVisible());
    QTRY_VERIFY(!page);
    QCOMPARE(w.geometry(), geometry);
    QVERIFY(w.isMaximized());
    QVERIFY(Board(w) == before);
    // The last card still plays where it left off.
    dragCardTo(w, 3, centreIn(w, w.ui().shpPunt[matchingTarget(w, 3)]));
    QCOMPARE(w.oefening().txtTotaal(), QStringLiteral("4"));
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void GebruikTest::openedAndClosedSeveralTimes()
{
    BoardFixture fixture;
    copyAgreement(fixture);
    Programma programma;
    frmPlonkies &w = *programma.openMainWindow();
    showForTest(w);
    for (int round = 0; round < 3; ++round) {
        frmGebruik *page = openPage(programma);
        QVERIFY(page);
        QCOMPARE(windowsOfKind("screens::frmGebruik").size(), 1);
        QTest::mouseClick(page->cmdSluit, Qt::LeftButton);
        QTest::qWait(0);
        // Comparing with the list of &w alone shows both that no second main window was made and
        // that the first was kept.
        QCOMPARE(windowsOfKind("board::frmPlonkies"), QList<QWidget *>{&w});
        QTRY_VERIFY(windowsOfKind("screens::frmGebruik").isEmpty());
        QVERIFY(w.isVisible());
    }
}

void GebruikTest::linksOpenTheirUrls()
{
    BoardFixture fixture;
    copyAgreement(fixture);
    QStringList opened;
    // Fully encoded, so %20 stays as it is; the default form of toString would turn it back into a
    // space.
    toolkit::setLinkOpener([&opened](const QUrl &url) { opened << url.toString(QUrl::FullyEncoded); });
    frmGebruik page(nullptr);
    page.showPage();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(page.lblMail->caption(), QStringLiteral(PLONKIES_MAKER_EMAIL));
    QCOMPARE(page.lblURL->caption(), QStringLiteral(PLONKIES_MAKER_WEBSITE));
    QVERIFY(!page.lblURL->caption().endsWith(QLatin1Char('/')));
    // The whole address shows, however long the build made it.
    for (toolkit::Label *link : {page.lblMail, page.lblURL})
        QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(link->caption()));

    const QString mail = QStringLiteral("mailto:" PLONKIES_MAKER_EMAIL
                                        "?subject=Een%20bedenking,%20een%20vraagje,%20...%20voor%20ZOMTEK.");
    // The caption has no closing slash, but the link that is opened does.
    const QString web = QStringLiteral(PLONKIES_MAKER_WEBSITE "/");
    QTest::mouseClick(page.lblMail, Qt::LeftButton);
    QTest::mouseClick(page.lblMail, Qt::LeftButton);
    QTest::mouseClick(page.lblURL, Qt::LeftButton);
    // The captions beside them are no links.
    QTest::mouseClick(page.lblEmail, Qt::LeftButton);
    QTest::mouseClick(page.lblWebsite, Qt::LeftButton);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(opened, (QStringList{mail, mail, web}));
    QVERIFY(page.isVisible());
    QCOMPARE(page.lblMail->caption(), QStringLiteral(PLONKIES_MAKER_EMAIL));
}

void GebruikTest::handCursorOnlyOverTheLinks()
{
    BoardFixture fixture;
    copyAgreement(fixture);
    frmGebruik page(nullptr);
    for (toolkit::Label *link : {page.lblMail, page.lblURL}) {
        // BitmapCursor is the shape Qt reports for a cursor made from a pixmap.
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().hotSpot(), QPoint(13, 5));
        QCOMPARE(link->cursor().pixmap().size(), QSize(32, 32));
    }
    for (QWidget *other : QList<QWidget *>{&page, page.lblEmail, page.lblWebsite, page.lblGebruik, page.imgZomtek})
        QCOMPARE(other->cursor().shape(), Qt::ArrowCursor);
    // The page is never shown here, so isVisible() would be false for every child; isHidden()
    // tells whether this one is hidden itself.
    QVERIFY(page.curHand->isHidden());
}

void GebruikTest::agreementCannotBeChanged()
{
    BoardFixture fixture;
    copyAgreement(fixture);
    QFile file(fixture.dir() + "/Data/Overeenkomst.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text box separates lines with a bare LF, and a closing one would add an empty 51st
    // block. Of the 5207 characters, 50 CRs and the last LF go, which leaves 5156.
    const QString shipped = QString::fromUtf8(file.readAll()).replace("\r\n", "\n").chopped(1);
    frmGebruik page(nullptr);
    page.showPage();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QPlainTextEdit *text = page.Text2;
    QCOMPARE(text->toPlainText(), shipped);
    QCOMPARE(text->blockCount(), 50);

    // Gives Ctrl+V something to paste; with an empty clipboard the text would stay the same
    // anyway.
    QApplication::clipboard()->setText(QStringLiteral("ingeplakt"));
    text->setFocus();
    QTest::keyClicks(text, "abc");
    for (auto key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
        QTest::keyClick(text, key);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), shipped);

    // It scrolls to its last line, and can be selected.
    QScrollBar *bar = text->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(text->cursorRect().bottom() <= text->viewport()->height());
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // Only sizes are compared, because selectedText() puts U+2029 where toPlainText() has "\n",
    // one character for one.
    QCOMPARE(text->textCursor().selectedText().size(), shipped.size());
}

// No copyAgreement here, so the page must open and close without the file and show a single line
// naming it.
void GebruikTest::missingAgreementSaysSo()
{
    BoardFixture fixture;
    Programma programma;
    frmPlonkies &w = *programma.openMainWindow();
    showForTest(w);
    frmGebruik *page = openPage(programma);
    QVERIFY(page);
    const QString said = page->Text2->toPlainText();
    QVERIFY2(!said.contains(QLatin1Char('\n')), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("Overeenkomst.txt")), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("bestaat niet")), qPrintable(said));
    QVERIFY(fixture.fatalMessages.isEmpty());
    QTest::mouseClick(page->cmdSluit, Qt::LeftButton);
    QVERIFY(w.isVisible());
}

// The form the agreement keeps: counted as the text box would hold it, in
// characters with each CR and LF counted.
void GebruikTest::shippedAgreementForm()
{
    QFile file(QCoreApplication::applicationDirPath() + "/Data/Overeenkomst.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Unlike QString::fromUtf8, the decoder reports malformed bytes through hasError().
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(!text.startsWith(QChar(0xFEFF)));

    // Counts UTF-16 units, not bytes: "ë" is one here but two in the file.
    QCOMPARE(text.size(), 5207);
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    // The text ends in CRLF, so the split gives 51 parts, the last one empty; that one is dropped.
    QStringList lines = text.split(QLatin1String("\r\n"));
    lines.removeLast();
    QCOMPARE(lines.size(), 50);
    int empty = 0, paragraphs = 0, longest = 0;
    for (int k = 0; k < lines.size(); ++k) {
        // The split took out each CRLF pair, so a CR or LF still in a line stands alone.
        QVERIFY2(!lines[k].contains(QLatin1Char('\r')) && !lines[k].contains(QLatin1Char('\n')),
                 qPrintable(QString("line %1 has a lone CR or LF").arg(k + 1)));
        // A paragraph starts at a filled line that is first or follows an empty one; k == 0 is
        // tested first so that lines[-1] is never read. Ten paragraphs with nine empty lines means
        // exactly one between neighbours and none at either end.
        if (lines[k].isEmpty())
            ++empty;
        else if (k == 0 || lines[k - 1].isEmpty())
            ++paragraphs;
        longest = qMax(longest, int(lines[k].size()));
    }
    QCOMPARE(empty, 9);
    QCOMPARE(paragraphs, 10);
    QCOMPARE(longest, 167);
    QVERIFY(text.contains(QStringLiteral("ë")));
    QVERIFY(text.contains(QStringLiteral("ï")));
}

QTEST_MAIN(GebruikTest)
#include "tst_gebruik.moc"
