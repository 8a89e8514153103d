// Plonkies Maker's window on a school laptop's screen, driven as a teacher
// would: a photo dropped on a card, a word typed in the search, a save, and
// the question when she closes with unsaved changes; the theme tried in the
// game's board before it is saved, and its names heard and mended.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "maker/CardCell.h"
#include "maker/MakerWindow.h"
#include "maker/ThemeArchive.h"
#include "maker/ThemeDocument.h"
#include "maker/ThemeFolders.h"
#include "pairs/PairsCheck.h"
#include "pairs/PairsReader.h"
#include "pairs/Themes.h"
#include "toolkit/controls/Label.h"
#include "toolkit/files/Directories.h"
#include "toolkit/sound/Speech.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QtTest>

#include <QtWidgets>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace board;
using namespace pairs;

using maker::CardCell;
using maker::MakerWindow;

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
        QFAIL(qPrintable(QStringLiteral("no button %1 in: %2").arg(button, box->text())));
    });
}

// Reads the message that is about to open and closes it.
void readMessage(QString *text)
{
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->accept();
    });
}

// Types a card's name as a teacher does, and leaves the field.
void typeName(CardCell *cell, const QString &name)
{
    cell->nameEdit()->setFocus();
    cell->nameEdit()->selectAll();
    QTest::keyClicks(cell->nameEdit(), name);
    QTest::keyClick(cell->nameEdit(), Qt::Key_Tab);
}

// Every file under folder, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return files;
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

// Runs act on the next modal dialog of kind T once it is open: waits for it,
// never for a fixed time.
template<typename T>
void whenOpen(std::function<void(T *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

void clickButton(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QPushButton *>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// What lies in the themes folder, hidden entries too.
QStringList themesFolderHolds()
{
    return QDir(pairs::Themes::userFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A child process that ends however the test does.
struct Child
{
    pid_t pid = -1;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};
} // namespace

class TestMaker : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_data;
    QTemporaryDir m_photos;
    std::unique_ptr<MakerWindow> m_window;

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
        // A microphone: SDL's disk driver reads what each case puts in the
        // file it names; what plays goes nowhere.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", "/dev/null");
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(QColor(0x20, 0x60, 0xc0));
        QVERIFY(photo.save(m_photos.filePath("pluto.png")));
        QVERIFY(photo.save(m_photos.filePath("IMG_2041.png")));
    }
    void init()
    {
        m_window = std::make_unique<MakerWindow>();
        m_window->resize(1366, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The first check comes right after the first frame.
        QTRY_VERIFY(m_window->problemList()->count() > 0);
    }
    void cleanup()
    {
        if (m_window->isVisible() && m_window->document()->isModified()) {
            answerWith(QStringLiteral("Niet opslaan"));
            m_window->close();
        }
        m_window.reset();
        QDir(pairs::Themes::userFolder()).removeRecursively();
    }

    // The Maker killed (or the session ended) with unsaved changes: the theme
    // on disk stays as it was, and the next Maker offers the changes back.
    // Terughalen shows them unsaved, one undo step from the saved theme;
    // Weggooien leaves nothing behind, not even a never saved theme's folder.
    void stopSignalKeepsWork_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("photo"); // a new theme's, besides its name
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("signal");
        QTest::newRow("saved theme, Terughalen") << false << false << "Terughalen" << SIGTERM;
        QTest::newRow("never saved, only named, Terughalen") << true << false << "Terughalen" << SIGINT;
        QTest::newRow("never saved, a photo, Weggooien") << true << true << "Weggooien" << SIGHUP;
    }
    void stopSignalKeepsWork()
    {
        QFETCH(bool, fresh);
        QFETCH(bool, photo);
        QFETCH(QString, answer);
        QFETCH(int, signal);
        if (fresh) {
            clickButton(m_window.get(), QStringLiteral("Nieuw"));
            QTest::keyClicks(m_window->nameField(), QStringLiteral("Mijn boerderij"));
            if (photo)
                dropFile(m_window->cell(1, 0), m_photos.filePath("pluto.png"));
        } else {
            openCopy();
            typeName(m_window->cell(5, 0), QStringLiteral("konijntje"));
        }
        QVERIFY(m_window->windowTitle().contains(QStringLiteral(" *")));
        const QString folder = m_window->document()->folder();
        const QString name = QFileInfo(folder).fileName();
        const QMap<QString, QByteArray> before = snapshot(folder);

        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        Child child;
        child.pid = ::fork();
        QVERIFY(child.pid >= 0);
        if (child.pid == 0) {
            // The Maker as a teacher runs it, in its own event loop; hidden,
            // as the painter's threads stayed behind in the parent.
            ::close(ready[0]);
            m_window->hide();
            m_window->watchStopSignals();
            const char up = 1;
            if (::write(ready[1], &up, 1) != 1)
                ::_exit(1);
            ::_exit(QApplication::exec());
        }
        ::close(ready[1]);
        char up = 0;
        const ssize_t told = ::read(ready[0], &up, 1);
        ::close(ready[0]);
        QCOMPARE(told, ssize_t(1));
        QCOMPARE(::kill(child.pid, signal), 0);
        int status = 0;
        // Asked more than once by the wait: the child is reaped once.
        bool ended = false;
        const pid_t pid = child.pid;
        const auto reaped = [&ended, &status, pid] { return ended = ended || ::waitpid(pid, &status, WNOHANG) == pid; };
        QTRY_VERIFY_WITH_TIMEOUT(reaped(), 60000);
        child.pid = -1;
        QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
        QCOMPARE(WEXITSTATUS(status), 128 + signal);
        QCOMPARE(snapshot(folder), before);
        QVERIFY(themesFolderHolds().contains(QStringLiteral(".herstel-") + name));

        // The next start, as after a kill: no question at the close.
        m_window.reset();
        m_window = std::make_unique<MakerWindow>();
        m_window->resize(1366, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QString question;
        whenOpen<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        m_window->offerRecoveredWork();
        QVERIFY2(question.startsWith(
                     QStringLiteral("Plonkies Maker werd afgesloten voordat het thema \"%1\" was "
                                    "opgeslagen.")
                         .arg(fresh ? QStringLiteral("Mijn boerderij") : QStringLiteral("De boerderij (kopie)"))),
                 qPrintable(question));
        QVERIFY(!themesFolderHolds().contains(QStringLiteral(".herstel-") + name));
        if (answer == QLatin1String("Weggooien")) {
            QCOMPARE(themesFolderHolds(), fresh ? QStringList() : QStringList{name});
            QVERIFY(!m_window->document()->isModified());
            return;
        }
        QCOMPARE(m_window->document()->folder(), folder);
        QVERIFY(m_window->windowTitle().contains(QStringLiteral(" *")));
        if (fresh) {
            QCOMPARE(m_window->nameField()->text(), QStringLiteral("Mijn boerderij"));
            QCOMPARE(m_window->themeList()->currentItem()->text(),
                     QStringLiteral("Mijn boerderij (nog niet opgeslagen)"));
            // Still her unsaved work: closing asks.
            answerWith(QStringLiteral("Annuleren"));
            QVERIFY(!m_window->close());
        } else {
            QCOMPARE(m_window->cell(5, 0)->nameEdit()->text(), QStringLiteral("konijntje"));
            clickButton(m_window.get(), QStringLiteral("Ongedaan maken"));
            QCOMPARE(m_window->cell(5, 0)->nameEdit()->text(), QStringLiteral("konijn"));
            QVERIFY(!m_window->windowTitle().contains(QStringLiteral(" *")));
        }
    }

    // Kept changes whose theme is gone, or no longer opens, come back as a
    // new theme, and the question says so.
    void keptChangesOfALostTheme_data()
    {
        QTest::addColumn<bool>("vanished"); // else its pairs file is broken
        QTest::newRow("folder removed") << true;
        QTest::newRow("pairs file broken") << false;
    }
    void keptChangesOfALostTheme()
    {
        QFETCH(bool, vanished);
        openCopy();
        typeName(m_window->cell(5, 0), QStringLiteral("konijntje"));
        const QString folder = m_window->document()->folder();
        QVERIFY(m_window->keepUnsavedWork());
        m_window.reset();
        if (vanished) {
            QVERIFY(QDir(folder).removeRecursively());
        } else {
            QFile pairs(folder + QStringLiteral("/Data/plonkies.txt"));
            QVERIFY(pairs.open(QIODevice::WriteOnly));
            pairs.write(QByteArray("\xFF\xFEk\0o\0e\0", 8));
            // The window opens her first theme, and tells why it can't.
            whenOpen<QMessageBox>([](QMessageBox *box) { box->accept(); });
        }
        m_window = std::make_unique<MakerWindow>();
        m_window->show();
        QString question;
        whenOpen<QMessageBox>([&question](QMessageBox *box) {
            question = box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QStringLiteral("Terughalen"))
                    button->click();
            }
        });
        m_window->offerRecoveredWork();
        QVERIFY2(question.contains(vanished ? QStringLiteral("De map van het thema is er niet meer;")
                                            : QStringLiteral("Het thema zelf kan niet meer worden geopend;")),
                 qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("de wijzigingen komen terug als een nieuw thema")),
                 qPrintable(question));
        QVERIFY(m_window->document()->isNew());
        QCOMPARE(m_window->nameField()->text(), QStringLiteral("De boerderij (kopie)"));
        QCOMPARE(m_window->cell(5, 0)->nameEdit()->text(), QStringLiteral("konijntje"));
        QVERIFY(m_window->windowTitle().contains(QStringLiteral(" *")));
        QCOMPARE(m_window->themeList()->currentItem()->text(),
                 QStringLiteral("De boerderij (kopie) (nog niet opgeslagen)"));
        // The broken theme is left as it was, beside the new one.
        if (!vanished) {
            QVERIFY(m_window->document()->folder() != folder);
            QCOMPARE(snapshot(folder).value(folder + QStringLiteral("/Data/plonkies.txt")),
                     QByteArray("\xFF\xFEk\0o\0e\0", 8));
        }
        QVERIFY(!themesFolderHolds().contains(QStringLiteral(".herstel-de-boerderij-kopie")));
    }

    // A kept copy that can't be read asks nothing and is gone: the Maker
    // starts as ever.
    void brokenKeptChangesAskNothing()
    {
        const QString copy = pairs::Themes::userFolder() + QStringLiteral("/.herstel-dieren");
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/Data")));
        QFile marker(copy + QStringLiteral("/herstel.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("map|dieren\nbewaard|ja\nnaam|Dieren\nbeeld|\n");
        marker.close();
        QFile pairs(copy + QStringLiteral("/Data/plonkies.txt"));
        QVERIFY(pairs.open(QIODevice::WriteOnly));
        pairs.write(QByteArray(100000, '|'));
        pairs.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recovery copy .* removed: ")));
        // A question would hold the start up: it is answered by closing, and told.
        bool asked = false;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&asked] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                box->reject();
            }
        });
        watch.start();
        m_window->offerRecoveredWork();
        QVERIFY(!asked);
        QCOMPARE(themesFolderHolds(), QStringList());
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->document()->isReadOnly());
    }

    // Everything fits the laptop's screen: no card outside the window, also
    // when every card has its red edge.
    void fitsTheScreen_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::newRow("the game's theme") << false;
        QTest::newRow("a new theme, every card marked") << true;
    }
    void fitsTheScreen()
    {
        QFETCH(bool, fresh);
        const QSize before = m_window->minimumSizeHint();
        if (fresh) {
            clickButton(m_window.get(), QStringLiteral("Nieuw"));
            QVERIFY(m_window->cell(15, 3)->hasProblem());
            // The edges' new sizes reach the window's layout through posted layout requests, a box at a time.
            for (int depth = 0; depth < 4; ++depth)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCOMPARE(m_window->minimumSizeHint().width(), before.width());
        }
        QVERIFY2(m_window->minimumSizeHint().width() <= 1366,
                 qPrintable(QString::number(m_window->minimumSizeHint().width())));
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
        QCOMPARE(m_window->document()->field(2, 3), QStringLiteral("\\Beeld\\wiel.svg"));
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("wiel"));
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("fiets"));
    }

    // Undo, redo and save as the buttons, the keys and the title's mark show
    // them after each step: a library picture picked for a saved theme's card.
    void undoRedoState()
    {
        openCopy();
        auto *undo = m_window->findChild<QPushButton *>(QStringLiteral("Ongedaan maken"));
        auto *redo = m_window->findChild<QPushButton *>(QStringLiteral("Opnieuw"));
        auto *save = m_window->findChild<QPushButton *>(QStringLiteral("Opslaan"));
        QVERIFY(undo && redo && save);
        const auto expect = [&](const char *step, bool marked, bool canUndo, bool canRedo) {
            const QString title = m_window->windowTitle();
            QVERIFY2(title.contains(QStringLiteral(" * ")) == marked, qPrintable(step + (": " + title)));
            QVERIFY2(save->isEnabled() == marked, step);
            QVERIFY2(undo->isEnabled() == canUndo, step);
            QVERIFY2(redo->isEnabled() == canRedo, step);
        };
        expect("opened", false, false, false);
        QTest::mouseClick(m_window->cell(3, 1), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClicks(m_window->searchField(), QStringLiteral("fiets"));
        QListWidget *results = m_window->results();
        QVERIFY(results->count() > 0);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QCOMPARE(m_window->cell(3, 1)->nameEdit()->text(), QStringLiteral("fiets"));
        expect("picked", true, true, false);
        QTest::mouseClick(undo, Qt::LeftButton);
        QVERIFY(m_window->cell(3, 1)->nameEdit()->text() != QStringLiteral("fiets"));
        expect("undone", false, false, true);
        QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_window->cell(3, 1)->nameEdit()->text(), QStringLiteral("fiets"));
        expect("redone with Ctrl+Y", true, true, false);
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        expect("undone with Ctrl+Z", false, false, true);
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_window->cell(3, 1)->nameEdit()->text(), QStringLiteral("fiets"));
        expect("redone with Ctrl+Shift+Z", true, true, false);
        QTest::mouseClick(save, Qt::LeftButton);
        expect("saved", false, true, false);
        QTest::mouseClick(undo, Qt::LeftButton);
        expect("undone after the save", true, false, true);
    }

    // Ctrl+Z with the focus in a name field takes back the theme's last step,
    // as it does elsewhere in the window, not the field's own text alone; the
    // redo keys bring it back.
    void undoInNameField_data()
    {
        QTest::addColumn<bool>("picked"); // a library picture for the card first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("undone"); // the name after Ctrl+Z
        QTest::addColumn<QString>("redone"); // and after Ctrl+Y
        QTest::newRow("while typing") << false << "konijntje"
                                      << "konijn"
                                      << "konijntje";
        QTest::newRow("after a pick") << true << QString() << "konijn"
                                      << "fiets";
        QTest::newRow("typed after a pick") << true << "fietsje"
                                            << "fiets"
                                            << "fietsje";
    }
    void undoInNameField()
    {
        QFETCH(bool, picked);
        QFETCH(QString, typed);
        QFETCH(QString, undone);
        QFETCH(QString, redone);
        openCopy();
        CardCell *cell = m_window->cell(5, 0);
        QCOMPARE(cell->nameEdit()->text(), QStringLiteral("konijn"));
        if (picked) {
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
            QTest::keyClicks(m_window->searchField(), QStringLiteral("fiets"));
            QListWidget *results = m_window->results();
            QVERIFY(results->count() > 0);
            QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                              results->visualItemRect(results->item(0)).center());
        }
        QLineEdit *name = cell->nameEdit();
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        if (!typed.isEmpty()) {
            name->selectAll();
            QTest::keyClicks(name, typed);
        }
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), undone);
        QCOMPARE(m_window->document()->field(5, 4), undone);
        QCOMPARE(m_window->document()->field(5, 0) == QStringLiteral("\\Beeld\\fiets.svg"), picked && !typed.isEmpty());
        QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(name->text(), redone);
        QCOMPARE(m_window->document()->field(5, 4), redone);
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_window->document()->field(5, 4), redone);
    }

    // Qt's own words in the Maker's dialogs are Dutch, whatever the
    // desktop's language: a message box's standard buttons, the file dialog.
    void dialogsInDutch()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Plonkies Maker"), QStringLiteral("?"),
                        QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No, m_window.get());
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuleren"));
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
        QFileDialog dialog(m_window.get());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Zoeken in:"));
        QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("Annuleren"));
    }

    // "Eigen foto of tekening…" opens in her Pictures folder, then where she
    // chose a picture last.
    void ownPictureFolder()
    {
        openCopy();
        QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!QFileInfo(pictures).isDir())
            pictures = QDir::homePath();
        const QString photo = m_photos.filePath("pluto.png");
        QStringList opened;
        for (int time = 0; time < 2; ++time) {
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                opened << QDir(dialog->directory()).canonicalPath();
                dialog->selectFile(photo);
                static_cast<QDialog *>(dialog)->accept();
            });
            QTest::mouseClick(m_window->cell(1 + time, 0), Qt::LeftButton, {}, QPoint(4, 4));
            clickButton(m_window.get(), QStringLiteral("Eigen foto"));
            QCOMPARE(m_window->cell(1 + time, 0)->nameEdit()->text(), QStringLiteral("pluto"));
        }
        QCOMPARE(opened, (QStringList{QDir(pictures).canonicalPath(), QDir(m_photos.path()).canonicalPath()}));
    }

    // Export says where the file went, and the next export opens there.
    void exportTells()
    {
        openCopy();
        QStringList opened;
        QString told;
        for (const QString &name : {QStringLiteral("boerderij.zip"), QStringLiteral("nog een.zip")}) {
            const QString file = m_photos.filePath(name);
            whenOpen<QFileDialog>([&, file](QFileDialog *dialog) {
                opened << QDir(dialog->directory()).canonicalPath();
                dialog->selectFile(file);
                static_cast<QDialog *>(dialog)->accept();
                whenOpen<QMessageBox>([&](QMessageBox *box) {
                    told = box->text();
                    box->accept();
                });
            });
            clickButton(m_window.get(), QStringLiteral("Exporteren"));
            QVERIFY(QFileInfo(file).isFile());
            QVERIFY2(told.contains(file), qPrintable(told));
        }
        QCOMPARE(opened.value(1), QDir(m_photos.path()).canonicalPath());
    }

    // Importing a theme whose name an own theme has asks; each answer does
    // what it says, and Vervangen keeps the old folder's name for the game.
    void importSameNameAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("names"); // the own themes afterwards
        QTest::addColumn<QString>("line5");     // line 5's first name in the old folder
        QTest::newRow("Vervangen") << "Vervangen" << QStringList{"De boerderij (kopie)"} << "konijn";
        QTest::newRow("Als kopie") << "Als kopie" << QStringList{"De boerderij (kopie)", "De boerderij (kopie) (2)"}
                                   << "konijntje";
        QTest::newRow("Annuleren") << "Annuleren" << QStringList{"De boerderij (kopie)"} << "konijntje";
    }
    void importSameNameAsks()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, names);
        QFETCH(QString, line5);
        openCopy();
        const QString old = m_window->document()->folder();
        const QString zip = m_photos.filePath("dubbel.zip");
        QFile::remove(zip);
        QString error;
        QVERIFY2(maker::exportTheme(old, zip, &error), qPrintable(error));
        typeName(m_window->cell(5, 0), QStringLiteral("konijntje"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->document()->isModified());
        const QStringList foldersBefore = QDir(pairs::Themes::userFolder())
                                              .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QString question;
        whenOpen<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(zip);
            static_cast<QDialog *>(dialog)->accept();
            whenOpen<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == answer)
                        button->click();
                }
            });
        });
        clickButton(m_window.get(), QStringLiteral("Importeren"));
        QTRY_COMPARE(question, QStringLiteral("Er is al een thema \"De boerderij (kopie)\". Wat wilt u doen?"));
        QStringList own;
        for (const maker::ThemeEntry &entry : maker::themeFolders::list()) {
            if (entry.own)
                own << entry.name;
        }
        own.sort();
        QCOMPARE(own, names);
        spel::PairsFile file;
        QVERIFY(loadPairs(QDir(old).filePath("Data/plonkies.txt"), &file, &error));
        QCOMPARE(file.fields(5).value(4), line5);
        if (answer != QStringLiteral("Als kopie")) {
            QCOMPARE(QDir(pairs::Themes::userFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                     foldersBefore);
            QCOMPARE(m_window->document()->folder(), old);
            QCOMPARE(m_window->document()->field(5, 4), line5);
        } else {
            QCOMPARE(m_window->document()->name(), QStringLiteral("De boerderij (kopie) (2)"));
        }
    }

    // The game's themes can't be renamed or removed, and nothing is to do on
    // them; a teacher's own can.
    void readOnlyTheme()
    {
        auto *rename = m_window->findChild<QPushButton *>(QStringLiteral("Naam wijzigen"));
        auto *remove = m_window->findChild<QPushButton *>(QStringLiteral("Verwijderen"));
        QVERIFY(rename && remove);
        QListWidget *list = m_window->themeList();
        int games = 0;
        for (int row = 0; row < list->count(); ++row) {
            if (!list->item(row)->text().endsWith(QStringLiteral(" (spel)")))
                continue;
            list->setCurrentRow(row);
            QVERIFY(m_window->document()->isReadOnly());
            QVERIFY(!rename->isEnabled());
            QVERIFY(!remove->isEnabled());
            for (int i = 0; i < m_window->problemList()->count(); ++i)
                QVERIFY2(!m_window->problemList()->item(i)->text().contains(QStringLiteral("Kies een beeldje")),
                         qPrintable(list->item(row)->text()));
            ++games;
        }
        QVERIFY(games >= 5);
        clickButton(m_window.get(), QStringLiteral("Nieuw"));
        QVERIFY(rename->isEnabled());
        QVERIFY(remove->isEnabled());
        QStringList todo;
        for (int i = 0; i < m_window->problemList()->count(); ++i)
            todo << m_window->problemList()->item(i)->text();
        QVERIFY2(todo.join('\n').contains(QStringLiteral("Kies een beeldje voor het thema")),
                 qPrintable(todo.join('\n')));
    }

    // A word the library doesn't know is said so, with the word, and can't be taken.
    void searchFindsNothing()
    {
        openCopy();
        QTest::mouseClick(m_window->cell(2, 0), Qt::LeftButton, {}, QPoint(4, 4));
        const QString before = m_window->document()->field(2, 0);
        QTest::keyClicks(m_window->searchField(), QStringLiteral("juf"));
        QListWidget *results = m_window->results();
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), QStringLiteral("Geen beeldje gevonden voor 'juf'"));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QCOMPARE(m_window->document()->field(2, 0), before);
        QVERIFY(!m_window->document()->isModified());
    }

    // Long names show whole in their fields, and choosing the theme's
    // picture moves no card.
    void namesFitAndNothingJumps()
    {
        clickButton(m_window.get(), QStringLiteral("Nieuw"));
        QVERIFY(m_window->document()->picture().isEmpty());
        const QStringList names{QStringLiteral("reddingsboei"), QStringLiteral("brandblusser"),
                                QStringLiteral("kunstschilder")};
        for (int i = 0; i < names.size(); ++i) {
            QLineEdit *edit = m_window->cell(13 + i, 2)->nameEdit();
            typeName(m_window->cell(13 + i, 2), names.at(i));
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            // Qt's line edit keeps 2 pixels either side of its text.
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(names.at(i)) <= room,
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(names.at(i))
                                    .arg(edit->fontMetrics().horizontalAdvance(names.at(i)))
                                    .arg(room)));
        }
        m_window->layout()->activate();
        QList<QRect> places;
        for (int line = 1; line <= 15; ++line)
            places << QRect(m_window->cell(line, 0)->mapTo(m_window.get(), QPoint()), m_window->cell(line, 3)->size());
        auto *themePicture = m_window->findChild<QToolButton *>();
        QVERIFY(themePicture);
        QTest::mouseClick(themePicture, Qt::LeftButton);
        QTest::keyClicks(m_window->searchField(), QStringLiteral("koe"));
        QListWidget *results = m_window->results();
        QVERIFY(results->count() > 0);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QVERIFY(!m_window->document()->picture().isEmpty());
        m_window->layout()->activate();
        for (int line = 1; line <= 15; ++line)
            QCOMPARE(QRect(m_window->cell(line, 0)->mapTo(m_window.get(), QPoint()), m_window->cell(line, 3)->size()),
                     places.at(line - 1));
    }

    // A card a word and Enter: after a pick the next empty card is chosen and
    // the search waits, its word selected; Enter takes the first result, the
    // arrows move in the results first. Ctrl+Z there takes the pick back.
    void cardByCard()
    {
        clickButton(m_window.get(), QStringLiteral("Nieuw"));
        dropFile(m_window->cell(1, 1), m_photos.filePath("pluto.png"));
        QTest::mouseClick(m_window->cell(1, 0), Qt::LeftButton, {}, QPoint(4, 4));
        QLineEdit *search = m_window->searchField();
        QListWidget *results = m_window->results();
        QTRY_VERIFY(search->hasFocus());
        const struct
        {
            const char *word;
            QList<int> arrows;
            int taken;       // the result's row
            int line, field; // the card filled
        } steps[] = {
            {"fiets", {}, 0, 1, 0},
            {"koe", {Qt::Key_Down}, 1, 1, 2},
            {"hond", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 1, 1, 3},
            {"kat", {}, 0, 4, 0},
        };
        for (const auto &step : steps) {
            QTest::keyClicks(search, QString::fromUtf8(step.word));
            QCOMPARE(search->text(), QString::fromUtf8(step.word));
            QVERIFY(results->count() > step.taken);
            const QString name = results->item(step.taken)->text();
            for (int arrow : step.arrows)
                QTest::keyClick(search, Qt::Key(arrow));
            QVERIFY(search->hasFocus());
            QTest::keyClick(search, Qt::Key_Return);
            QCOMPARE(m_window->cell(step.line, step.field)->nameEdit()->text(), name);
            QVERIFY(!m_window->document()->field(step.line, step.field).isEmpty());
            QVERIFY(!m_window->cell(step.line, step.field)->isSelected());
            QTRY_VERIFY(search->hasFocus());
            QCOMPARE(search->selectedText(), QString::fromUtf8(step.word));
        }
        QVERIFY(m_window->cell(4, 1)->isSelected());
        QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_window->document()->field(4, 0), QString());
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

    // Her own theme opens at the start: the window comes up before its
    // pictures are checked, and the problems follow on the cards and in the
    // list, as at every edit.
    void firstCheckFollowsTheWindow()
    {
        openCopy();
        const QString folder = m_window->document()->folder();
        QFile pairs(m_window->document()->pairsFile());
        QVERIFY(pairs.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = pairs.readAll().split('\n');
        pairs.close();
        QList<QByteArray> fields = lines[3].split('|');
        fields[1].clear();
        lines[3] = fields.join('|');
        QVERIFY(pairs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pairs.write(lines.join('\n'));
        pairs.close();
        m_window.reset();
        m_window = std::make_unique<MakerWindow>();
        QCOMPARE(m_window->document()->folder(), folder);
        // Not yet: checking the pictures waits for the window's first frame.
        QCOMPARE(m_window->problemList()->count(), 0);
        m_window->resize(1366, 768);
        m_window->show();
        QTRY_COMPARE(m_window->problemList()->count(), 1);
        QCOMPARE(m_window->problemList()->item(0)->text(),
                 QStringLiteral("Regel 4, niveau 1: Hier ontbreekt nog een beeldje."));
        QVERIFY(m_window->cell(4, 1)->hasProblem());
        QVERIFY(!m_window->cell(4, 0)->hasProblem());
    }

    // Ctrl+S: the game lists the theme and its own reader reads it, both levels.
    void saveForTheGame()
    {
        openCopy();
        dropFile(m_window->cell(1, 0), m_photos.filePath("pluto.png"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->document()->isModified());
        const QString folder = m_window->document()->folder();
        const pairs::Theme theme = pairs::Themes::find(pairs::Themes::list(),
                                                       QStringLiteral("mijn/") + QFileInfo(folder).fileName());
        QCOMPARE(theme.name, QStringLiteral("De boerderij (kopie)"));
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

    // On a full disk Ctrl+S and "Uitspraak opslaan" save nothing, say so in Dutch, and
    // leave the files as they were and the edit unsaved.
    void aFullDiskSavesNothingAndSaysSo()
    {
        openCopy();
        const QString folder = m_window->document()->folder();
        const QMap<QString, QByteArray> saved = snapshot(folder);
        typeName(m_window->cell(5, 0), QStringLiteral("konijntje"));
        QTest::mouseClick(m_window->cell(5, 0)->pictureLabel(), Qt::LeftButton);
        QTest::keyClicks(m_window->pronunciationField(), QStringLiteral("koo-nein"));
        QString saveMessage;
        QString keepMessage;
        {
            FullDisk full;
            readMessage(&saveMessage);
            QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
            readMessage(&keepMessage);
            clickButton(m_window.get(), QStringLiteral("UitspraakOpslaan"));
        }
        QVERIFY2(saveMessage.contains(QStringLiteral("de schijf is vol")), qPrintable(saveMessage));
        QVERIFY2(keepMessage.contains(QStringLiteral("niet opgeslagen")), qPrintable(keepMessage));
        QVERIFY(m_window->document()->isModified());
        QCOMPARE(snapshot(folder), saved);
    }

    // A theme saved in another window since it was opened: Ctrl+S asks before
    // it puts this version in its place.
    void savingOverAnotherWindowsSaveAsks()
    {
        openCopy();
        const QString folder = m_window->document()->folder();
        maker::ThemeDocument other;
        QString error;
        QVERIFY(other.open(folder, false, &error));
        other.setField(5, 4, QStringLiteral("haas"));
        QVERIFY(other.save(&error));
        typeName(m_window->cell(2, 0), QStringLiteral("kippetje"));
        const auto onDisk = [&](int line, int field) {
            spel::PairsFile file;
            QString ignored;
            return loadPairs(m_window->document()->pairsFile(), &file, &ignored) ? file.fields(line).value(field)
                                                                                 : QString();
        };
        answerWith(QStringLiteral("Annuleren"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_window->document()->isModified());
        QCOMPARE(onDisk(5, 4), QStringLiteral("haas"));
        // The shortcut reaches the window once it is active again.
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
        answerWith(QStringLiteral("Toch opslaan"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->document()->isModified());
        QCOMPARE(onDisk(2, 4), QStringLiteral("kippetje"));
        QCOMPARE(onDisk(5, 4), QStringLiteral("konijn"));
    }

    // A theme with problems left: Ctrl+S says how many and saves only when
    // told to; Annuleren is the default and leaves the file as it was.
    void savingWithProblemsAsks()
    {
        openCopy();
        maker::ThemeDocument *document = m_window->document();
        const QString folder = document->folder();
        const QMap<QString, QByteArray> saved = snapshot(folder);
        // Lines 1 and 4 are dealt in the same round: the same picture twice.
        document->setField(4, 0, document->field(1, 0));
        const int count = m_window->problemList()->count();
        QVERIFY(count >= 1);
        QString question;
        whenOpen<QMessageBox>([&question](QMessageBox *box) {
            question = box->text();
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Annuleren"));
            QCOMPARE(box->escapeButton(), static_cast<QAbstractButton *>(box->defaultButton()));
            box->defaultButton()->click();
        });
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(question, count == 1 ? QStringLiteral("Dit thema heeft nog 1 probleem. Toch opslaan?")
                                      : QStringLiteral("Dit thema heeft nog %1 problemen. Toch opslaan?").arg(count));
        QVERIFY(document->isModified());
        QCOMPARE(snapshot(folder), saved);
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
        answerWith(QStringLiteral("Toch opslaan"));
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!document->isModified());
        QVERIFY(snapshot(folder) != saved);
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

    // "Probeer" plays the theme as it is being edited, unsaved, in the game's
    // board over the editor, and leaves the saved theme as it was; a level
    // the edits spoil is told, and no board opens.
    void tryTheme_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("told");
        QTest::newRow("niveau 1") << 1 << QString();
        QTest::newRow("niveau 2") << 2
                                  << QStringLiteral(
                                         "Niveau 2 kan nog niet: regel 7. Deze naam is te lang voor het kaartje.");
    }
    void tryTheme()
    {
        QFETCH(int, level);
        QFETCH(QString, told);
        openCopy();
        const QString folder = m_window->document()->folder();
        const QMap<QString, QByteArray> saved = snapshot(folder);
        QVERIFY(saved.contains(m_window->document()->pairsFile()));
        // Two new names in each round: the board deals four of its five lines.
        const QStringList names{QStringLiteral("pluto"),    QStringLiteral("mars"), QStringLiteral("venus"),
                                QStringLiteral("saturnus"), QStringLiteral("maan"), QStringLiteral("zon")};
        for (int line = 1; line <= names.size(); ++line)
            typeName(m_window->cell(line, 0), names.at(line - 1));
        typeName(m_window->cell(7, 2), QStringLiteral("olifantenslurfparade"));
        QVERIFY(m_window->document()->isModified());
        const QRect editorPlace = m_window->geometry();

        QString message;
        if (!told.isEmpty())
            readMessage(&message);
        clickButton(m_window.get(), QStringLiteral("Probeer niveau %1").arg(level));
        QCOMPARE(message, told);
        auto *board = qobject_cast<frmPlonkies *>(m_window->preview());
        if (!told.isEmpty()) {
            QVERIFY(!board);
            QVERIFY(m_window->findChildren<frmPlonkies *>().isEmpty());
        } else {
            QVERIFY(board);
            QVERIFY(QTest::qWaitForWindowExposed(board));
            QVERIFY(board->isWindow());
            QCOMPARE(board->niveau(), level);
            QStringList shown;
            for (int j = 0; j < 4; ++j)
                shown << board->ui().lblBeeld2[j]->caption() << board->ui().lblBeeld3[j]->caption();
            QVERIFY2(std::any_of(names.begin(), names.end(), [&](const QString &n) { return shown.contains(n); }),
                     qPrintable(shown.join(',')));
            completeExercise(*board);
            QCOMPARE(board->ui().lblTotaal->caption(), QStringLiteral("goed zo !"));
            QVERIFY(board->close());
        }
        QCOMPARE(m_window->geometry(), editorPlace);
        QVERIFY(m_window->document()->isModified());
        QCOMPARE(snapshot(folder), saved);
    }

    // "Inspreken" records the chosen card's name from the microphone until
    // the second click: kept cleaned (trimmed, at the game's loudness) as one
    // undo step, the card marked; "Wis" goes back to the computer voice.
    // Silence and a clipped recording are refused in her words.
    void recordTheName_data()
    {
        using namespace toolkit::voicerecording;
        QTest::addColumn<QVector<qint16>>("microphone");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("audible"); // the meter moves
        const QVector<qint16> word = spokenWordFixture();
        QTest::newRow("a spoken word") << word << QString() << true;
        QTest::newRow("silence") << QVector<qint16>(word.size(), 0) << nothingHeard() << false;
        QVector<qint16> clipped = word;
        for (qint16 &sample : clipped)
            sample = qint16(std::clamp(sample * 40, -32768, 32767));
        QTest::newRow("clipped") << clipped << tooLoud() << true;
    }
    void recordTheName()
    {
        QFETCH(QVector<qint16>, microphone);
        QFETCH(QString, refusal);
        QFETCH(bool, audible);
        QVERIFY(microphone.size() > 44100);
        QTemporaryDir input;
        QFile raw(input.filePath("microfoon.raw"));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(reinterpret_cast<const char *>(microphone.constData()), microphone.size() * 2);
        raw.close();
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(raw.fileName()));

        openCopy();
        maker::ThemeDocument *document = m_window->document();
        CardCell *cell = m_window->cell(2, 0);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
        const QString name = document->field(2, 4);
        QPushButton *record = m_window->recordButton();
        QVERIFY2(record->isEnabled(), qPrintable(record->toolTip()));
        QCOMPARE(record->text(), QStringLiteral("Inspreken"));
        QVERIFY(!m_window->wipeButton()->isEnabled());
        QVERIFY(!cell->isRecorded());
        const int steps = document->undoStack()->count();

        int loudest = 0;
        connect(m_window->levelMeter(), &QProgressBar::valueChanged,
                [&](int value) { loudest = qMax(loudest, value); });
        QTest::mouseClick(record, Qt::LeftButton);
        QCOMPARE(record->text(), QStringLiteral("Stop"));
        QVERIFY(m_window->recordingState()->text().contains(QStringLiteral("nog 5 s")));
        // The fixture read whole: two seconds gone on the countdown.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->recordingState()->text().contains(QStringLiteral("nog 3 s")), 10000);
        QTest::mouseClick(record, Qt::LeftButton);
        // The meter moved with her voice, and stood still in silence.
        QCOMPARE(loudest > 50, audible);

        if (!refusal.isEmpty()) {
            QCOMPARE(m_window->recordingState()->text(), refusal);
            QVERIFY(!document->hasRecording(name));
            QCOMPARE(document->undoStack()->count(), steps);
            QCOMPARE(record->text(), QStringLiteral("Inspreken"));
            QVERIFY(!cell->isRecorded());
            return;
        }
        QVERIFY(document->hasRecording(name));
        QCOMPARE(document->undoStack()->count(), steps + 1);
        QVERIFY(cell->isRecorded());
        QCOMPARE(record->text(), QStringLiteral("Opnieuw inspreken"));
        QVERIFY(m_window->wipeButton()->isEnabled());
        QVector<qint16> kept;
        QCOMPARE(toolkit::voicerecording::readWave(document->recording(name), &kept), QString());
        const double level = toolkit::voicerecording::loudness(kept);
        qInfo("%.2f s kept of %.2f s, %.1f dBFS", kept.size() / 44100.0, microphone.size() / 44100.0, level);
        QVERIFY(kept.size() < microphone.size() * 2 / 3);
        QVERIFY(std::abs(level - toolkit::voicerecording::TargetDbfs) < 0.5);

        clickButton(m_window.get(), QStringLiteral("Wis"));
        QVERIFY(!document->hasRecording(name));
        QVERIFY(!cell->isRecorded());
        QCOMPARE(record->text(), QStringLiteral("Inspreken"));
        document->undoStack()->undo();
        QVERIFY(cell->isRecorded());
        // Saved with the theme, where the game finds it.
        QVERIFY(m_window->save());
        QVERIFY(QFileInfo(toolkit::voicerecording::pathFor(document->folder(), name)).isFile());
    }

    // "Zeg het" and a click on a card's picture let the voice say its name
    // with the theme's own pronunciation; "Uitspraak opslaan" writes it to the theme's
    // table, which the game then uses for that theme. A shipped theme's
    // table, in the program's folder, is never written.
    void hearTheName()
    {
        QVERIFY(m_window->document()->isReadOnly());
        auto *keep = m_window->findChild<QPushButton *>(QStringLiteral("UitspraakOpslaan"));
        QVERIFY(keep);
        QVERIFY(!keep->isEnabled());
        openCopy();
        QVERIFY(keep->isEnabled());
        toolkit::Speech &speech = toolkit::Speech::instance();
        QSignalSpy said(&speech, &toolkit::Speech::speakRequested);
        CardCell *cell = m_window->cell(5, 0);
        QTest::mouseClick(cell->pictureLabel(), Qt::LeftButton);
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.last(), (QVariantList{QStringLiteral("konijn"), QStringLiteral("konijn")}));
        QCOMPARE(m_window->pronunciationField()->text(), QString());

        QTest::keyClicks(m_window->pronunciationField(), QStringLiteral("koo-nein"));
        clickButton(m_window.get(), QStringLiteral("ProbeerUitspraak"));
        QCOMPARE(said.last().at(1).toString(), QStringLiteral("koo-nein"));
        QTest::mouseClick(keep, Qt::LeftButton);
        const QString folder = m_window->document()->folder();
        QFile table(folder + QStringLiteral("/Data/Uitspraak.txt"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY(table.readAll().split('\n').contains("konijn|koo-nein"));
        clickButton(m_window.get(), QStringLiteral("Zeg het"));
        QCOMPARE(said.last(), (QVariantList{QStringLiteral("konijn"), QStringLiteral("koo-nein")}));

        // Shown again when the card is chosen again.
        QTest::mouseClick(m_window->cell(1, 0), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m_window->pronunciationField()->text(), QString());
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m_window->pronunciationField()->text(), QStringLiteral("koo-nein"));

        // The game, playing this theme, says it so; other themes as before.
        speech.setPlayedPairsFile(m_window->document()->pairsFile());
        QCOMPARE(speech.mended(QStringLiteral("konijn")), QStringLiteral("koo-nein"));
        speech.setPlayedPairsFile(QString());
        QCOMPARE(speech.mended(QStringLiteral("konijn")), QStringLiteral("konijn"));
    }

    void refusesWhatTheVoiceCantTake_data()
    {
        QTest::addColumn<QString>("spoken"); // typed
        QTest::addColumn<QString>("told");
        QTest::addColumn<QByteArray>("inTable"); // a colleague's entry
        const QString notKept = QStringLiteral("De uitspraak is niet opgeslagen: de uitspraak van \"konijn\"");
        // The entries crashed espeak-ng 1.51, in the Maker and in the game.
        QTest::newRow("13 consonants") << "a." + QString(13, 'c')
                                       << notKept + ": te veel medeklinkers achter elkaar in \"a.ccccccccccccc\"."
                                       << "[[" + QByteArray(400, 'a') + "]]";
        QTest::newRow("a word of 66 bytes")
            << QString(33, QChar(0xE9))
            << notKept + ": het woord \"" + QString(20, QChar(0xE9)) + "…\" is te lang voor de stem."
            << "a." + QByteArray(170, 'c');
        QTest::newRow("an unclosed [[") << "[[k'o:nEin" << notKept + ": er staat [[ zonder ]]."
                                        << "[[" + QByteArray(65, 'a') + "]]";
        QTest::newRow("a symbol") << QString::fromUtf8("koo-nein \u20AC")
                                  << notKept + QString::fromUtf8(": het teken \"\u20AC\" kan de stem niet zeggen.")
                                  << QByteArray("kat ").repeated(25000);
    }

    // A pronunciation the voice can't take is refused with the reason, and
    // nothing is written; one already in the theme's table (a colleague's
    // zip) is passed over when the name is said.
    void refusesWhatTheVoiceCantTake()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, told);
        QFETCH(QByteArray, inTable);
        openCopy();
        toolkit::Speech &speech = toolkit::Speech::instance();
        QSignalSpy said(&speech, &toolkit::Speech::speakRequested);
        CardCell *cell = m_window->cell(5, 0);
        QTest::mouseClick(cell->pictureLabel(), Qt::LeftButton);
        // Pasted: the keyboard of the test types ASCII only.
        m_window->pronunciationField()->setFocus();
        m_window->pronunciationField()->insert(spoken);
        clickButton(m_window.get(), QStringLiteral("ProbeerUitspraak"));
        QCOMPARE(said.last().at(0).toString(), spoken);
        QString message;
        readMessage(&message);
        QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("UitspraakOpslaan")), Qt::LeftButton);
        QCOMPARE(message, told);
        const QString table = m_window->document()->folder() + QStringLiteral("/Data/Uitspraak.txt");
        QVERIFY(!QFileInfo::exists(table));

        QVERIFY(QDir().mkpath(QFileInfo(table).absolutePath()));
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("konijn|" + inTable + "\n");
        file.close();
        clickButton(m_window.get(), QStringLiteral("Zeg het"));
        QCOMPARE(said.last(), (QVariantList{QStringLiteral("konijn"), QStringLiteral("konijn")}));
        speech.stop();
    }
};

QTEST_MAIN(TestMaker)
#include "tst_maker.moc"
