// Plonkies Maker's window on a school laptop's screen, driven as a teacher
// would: a photo dropped on a card, a word typed in the search, a save, and
// the question when she closes with unsaved changes.
#include "board/PairsCheck.h"
#include "board/PairsReader.h"
#include "maker/CardCell.h"
#include "maker/frmMaker.h"
#include "toolkit/Directories.h"
#include "toolkit/Themes.h"

#include <QtTest>

#include <QtWidgets>

using maker::CardCell;
using maker::frmMaker;

namespace {
// Answers the question that is about to open with the button of this text.
void answerWith(const QString &button)
{
    QTimer::singleShot(0, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(button)));
    });
}

void dropFile(QWidget *target, const QString &file)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

void clickButton(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QPushButton *>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

class TestMaker : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_data;
    QTemporaryDir m_photos;
    std::unique_ptr<frmMaker> m_window;

    // A teacher's copy of the farm theme, open in the window.
    void openCopy()
    {
        QListWidget *list = m_window->themeList();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == QStringLiteral("De boerderij (spel)"))
                list->setCurrentRow(row);
        }
        QVERIFY(m_window->document()->isReadOnly());
        clickButton(m_window.get(), QStringLiteral("Kopie"));
        QVERIFY(!m_window->document()->isReadOnly());
        QCOMPARE(m_window->document()->name(), QStringLiteral("De boerderij (kopie)"));
        QCOMPARE(m_window->themeList()->currentItem()->text(), QStringLiteral("De boerderij (kopie)"));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(QColor(0x20, 0x60, 0xc0));
        QVERIFY(photo.save(m_photos.filePath("pluto.png")));
        QVERIFY(photo.save(m_photos.filePath("IMG_2041.png")));
    }
    void init()
    {
        m_window = std::make_unique<frmMaker>();
        m_window->resize(1366, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        if (m_window->isVisible() && m_window->document()->isModified()) {
            answerWith(QStringLiteral("Niet opslaan"));
            m_window->close();
        }
        m_window.reset();
        QDir(toolkit::Themes::userFolder()).removeRecursively();
    }

    // Everything fits the laptop's screen: no card outside the window.
    void fitsTheScreen()
    {
        QVERIFY(m_window->minimumSizeHint().width() <= 1366);
        QVERIFY(m_window->minimumSizeHint().height() <= 740);
        for (int line = 1; line <= 15; ++line) {
            for (int field = 0; field < 4; ++field) {
                CardCell *cell = m_window->cell(line, field);
                const QRect shown(cell->mapTo(m_window.get(), QPoint()), cell->size());
                QVERIFY2(m_window->rect().contains(shown), qPrintable(cell->objectName()));
            }
        }
    }

    // A photo dropped from the file manager lands on the card, in the theme's
    // own Beeld/, the card named after its file; a camera's file name leaves
    // the name as it was.
    void dropPhoto()
    {
        openCopy();
        CardCell *cell = m_window->cell(4, 1);
        dropFile(cell, m_photos.filePath("IMG_2041.png"));
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("honing"));
        QCOMPARE(m_window->document()->field(4, 1), QStringLiteral("\\Beeld\\foto.png"));
        dropFile(cell, m_photos.filePath("pluto.png"));
        QVERIFY(!cell->pictureLabel()->pixmap().isNull());
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("pluto"));
        const QString literal = m_window->document()->field(4, 1);
        QCOMPARE(literal, QStringLiteral("\\Beeld\\pluto.png"));
        QVERIFY(QFileInfo(m_window->document()->folder() + "/Beeld/pluto.png").isFile());
        QVERIFY(m_window->document()->isModified());
    }

    // A word typed in the search shows the library's picture; a click fills
    // the chosen card, picture and name, undone in one step.
    void searchLibrary()
    {
        openCopy();
        CardCell *cell = m_window->cell(2, 3);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClicks(m_window->searchField(), QStringLiteral("fiets"));
        QListWidget *results = m_window->results();
        QVERIFY(results->count() > 0);
        QCOMPARE(results->item(0)->text(), QStringLiteral("fiets"));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QCOMPARE(m_window->document()->field(2, 3), QStringLiteral("\\Beeld\\fiets.svg"));
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("fiets"));
        QVERIFY(QFileInfo(m_window->document()->folder() + "/Beeld/fiets.svg").isFile());
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_window->document()->field(2, 3), QStringLiteral("\\Beeld\\spiegelei.svg"));
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("spiegelei"));
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("fiets"));
    }

    // A name too wide shows on its card and in the list; a click on the list
    // chooses the card.
    void problemOnCard()
    {
        openCopy();
        CardCell *cell = m_window->cell(7, 2);
        QVERIFY(!cell->hasProblem());
        cell->nameEdit()->setFocus();
        cell->nameEdit()->selectAll();
        QTest::keyClicks(cell->nameEdit(), QStringLiteral("olifantenslurfparade"));
        QTest::keyClick(cell->nameEdit(), Qt::Key_Return);
        QVERIFY(cell->hasProblem());
        QCOMPARE(cell->toolTip(), QStringLiteral("Deze naam is te lang voor het kaartje."));
        QListWidget *problems = m_window->problemList();
        QCOMPARE(problems->count(), 1);
        QCOMPARE(problems->item(0)->text(),
                 QStringLiteral("Regel 7, niveau 2: Deze naam is te lang voor het kaartje."));
        QTest::mouseClick(m_window->cell(1, 0), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(problems->viewport(), Qt::LeftButton, {},
                          problems->visualItemRect(problems->item(0)).center());
        QVERIFY(cell->styleSheet().contains(QStringLiteral("#cfe3ff")));
    }

    // Ctrl+S: the game lists the theme and its own reader reads it, both levels.
    void saveForTheGame()
    {
        openCopy();
        dropFile(m_window->cell(1, 0), m_photos.filePath("pluto.png"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->document()->isModified());
        const QString folder = m_window->document()->folder();
        const toolkit::Theme theme = toolkit::Themes::find(toolkit::Themes::list(),
                                                           QStringLiteral("mijn/") + QFileInfo(folder).fileName());
        QCOMPARE(theme.naam, QStringLiteral("De boerderij (kopie)"));
        for (int level = 1; level <= 2; ++level) {
            spel::PairsFile file;
            QString error;
            QVERIFY2(readPairs(theme.pairsFile, level, &file, &error), qPrintable(error));
        }
        PairsCheck check;
        QString error;
        QVERIFY(check.run(theme.pairsFile, &error));
        QVERIFY(check.problems().isEmpty());
        QCOMPARE(check.serves(1) && check.serves(2), true);
    }

    // Closing with unsaved changes asks; each answer does what it says.
    void closeAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("onDisk"); // line 5's first name afterwards
        QTest::newRow("Annuleren") << "Annuleren" << false << "konijn";
        QTest::newRow("Niet opslaan") << "Niet opslaan" << true << "konijn";
        QTest::newRow("Opslaan") << "Opslaan" << true << "konijntje";
    }
    void closeAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(QString, onDisk);
        openCopy();
        QLineEdit *name = m_window->cell(5, 0)->nameEdit();
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("konijntje"));
        QTest::keyClick(name, Qt::Key_Tab);
        QVERIFY(m_window->document()->isModified());
        const QString pairs = m_window->document()->pairsFile();
        answerWith(answer);
        QCOMPARE(m_window->close(), closed);
        QCOMPARE(m_window->isVisible(), !closed);
        spel::PairsFile file;
        QString error;
        QVERIFY(loadPairs(pairs, &file, &error));
        QCOMPARE(file.fields(5).value(4), onDisk);
    }
};

QTEST_MAIN(TestMaker)
#include "tst_maker.moc"
