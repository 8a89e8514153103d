#include "maker/MakerWindow.h"
#include "board/Preview.h"
#include "board/frmPlonkies.h"
#include "maker/CardCell.h"
#include "maker/PictureImport.h"
#include "maker/Recovery.h"
#include "maker/TeacherCheck.h"
#include "maker/ThemeArchive.h"
#include "pairs/Themes.h"
#include "screens/GameAudio.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/platform/QtTexts.h"
#include "toolkit/platform/StopSignals.h"
#include "toolkit/sound/Recorder.h"
#include "toolkit/sound/Speech.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace board;
using namespace screens;

namespace maker {

namespace {
const QString ReadOnlyHint = QStringLiteral("Dit thema hoort bij het spel. Maak een kopie om het te veranderen.");
const QString NewThemeName = QStringLiteral("Nieuw thema");
constexpr int ResultSide = 48;
constexpr int ListSide = 32;

// Fields 0 and 1 are the pair of level 1, fields 2 and 3 that of level 2; the even one of each is
// the card, the odd one its partner.
QString cardWord(int field)
{
    return field % 2 == 0 ? QStringLiteral("kaart") : QStringLiteral("partner");
}

// A file's name as a card's name, when it reads as a word ("hond.jpg"), not as a camera's count.
QString nameFromFile(const QString &file)
{
    // "rode_jas.jpg" gives "rode jas". The digits in "IMG_2041.jpg" give an empty string, as does
    // a name of more than 20 characters, and takeFile() then leaves the card's name alone.
    const QString base = QFileInfo(file).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    for (const QChar c : base) {
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return {};
    }
    return base.size() <= 20 ? base.toLower() : QString();
}
} // namespace

// The initialisers make the controls, the make functions lay them out, and the connections follow.
// Opening a theme comes last: it fills the window through the document's changed signal, which
// must be connected by then.
MakerWindow::MakerWindow(QWidget *parent)
    : QWidget(parent)
    , m_themes(new QListWidget(this))
    , m_name(new QLineEdit(this))
    , m_themePicture(new QToolButton(this))
    , m_readOnlyHint(new QLabel(ReadOnlyHint, this))
    , m_undo(new QPushButton(QStringLiteral("Ongedaan maken"), this))
    , m_redo(new QPushButton(QStringLiteral("Opnieuw"), this))
    , m_save(new QPushButton(QStringLiteral("Opslaan"), this))
    , m_problemList(new QListWidget(this))
    , m_target(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_results(new QListWidget(this))
    , m_ownFile(new QPushButton(QStringLiteral("Eigen foto of tekening…"), this))
    , m_sayName(new QPushButton(style()->standardIcon(QStyle::SP_MediaVolume), QStringLiteral("Zeg het"), this))
    , m_spoken(new QLineEdit(this))
    , m_trySpoken(new QPushButton(QStringLiteral("Probeer"), this))
    , m_keepSpoken(new QPushButton(QStringLiteral("Uitspraak opslaan"), this))
    , m_record(new QPushButton(QStringLiteral("Inspreken"), this))
    , m_wipe(new QPushButton(QStringLiteral("Wis"), this))
    , m_meter(new QProgressBar(this))
    , m_recordState(new QLabel(this))
    , m_recorder(new toolkit::Recorder(this))
{
    setObjectName(QStringLiteral("MakerWindow"));
    // The dialogs' own words in Dutch, however the window was started.
    toolkit::useDutchQtTexts();
    setWindowTitle(QStringLiteral("Plonkies Maker"));
    QString error;
    m_library.load(LibrarySearch::defaultFolder(), &error);

    QVBoxLayout *left = makeThemeColumn();
    auto *right = new QVBoxLayout;
    right->addLayout(makeThemeBar());
    right->addWidget(m_readOnlyHint);
    right->addLayout(makeRounds());
    right->addLayout(makeProblemsAndPicker(), 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connectControls();
    connectUndo();
    openFirstTheme();
}

// The themes and what can be done with them.
QVBoxLayout *MakerWindow::makeThemeColumn()
{
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("<b>Thema's</b>"), this));
    m_themes->setIconSize(QSize(ListSide, ListSide));
    m_themes->setFixedWidth(210);
    left->addWidget(m_themes, 1);
    auto *buttons = new QGridLayout;
    // Each button's text is also its object name. The member pointer is what connects it, and
    // below it also tells which buttons need a theme of the teacher's own or a tooltip.
    const struct
    {
        const char *text;
        void (MakerWindow::*slot)();
    } actions[] = {{"Nieuw", &MakerWindow::newTheme},
                   {"Kopie", &MakerWindow::duplicateTheme},
                   {"Naam wijzigen", &MakerWindow::renameTheme},
                   {"Verwijderen", &MakerWindow::deleteTheme},
                   {"Exporteren", &MakerWindow::exportTheme},
                   {"Importeren", &MakerWindow::importTheme},
                   {"Naar map", &MakerWindow::exportThemeToFolder},
                   {"Uit map", &MakerWindow::importThemeFolder}};
    int index = 0;
    for (const auto &action : actions) {
        auto *button = new QPushButton(QString::fromUtf8(action.text), this);
        button->setObjectName(QString::fromUtf8(action.text));
        connect(button, &QPushButton::clicked, this, action.slot);
        if (action.slot == &MakerWindow::renameTheme || action.slot == &MakerWindow::deleteTheme)
            m_ownOnly << button;
        if (action.slot == &MakerWindow::exportThemeToFolder)
            button->setToolTip(QStringLiteral("Zet het thema als map ergens neer, bijvoorbeeld voor de beheerder "
                                              "van de school."));
        if (action.slot == &MakerWindow::importThemeFolder)
            button->setToolTip(QStringLiteral("Neem een thema over uit een map, zoals Naar map die maakt."));
        // Two to a row: index 5, "Importeren", lands in row 2, column 1.
        buttons->addWidget(button, index / 2, index % 2);
        ++index;
    }
    left->addLayout(buttons);

    return left;
}

// The theme's name and picture, undo, saving and trying it.
QHBoxLayout *MakerWindow::makeThemeBar()
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Naam van het thema:"), this));
    m_name->setMaxLength(40);
    top->addWidget(m_name, 1);
    m_themePicture->setText(QStringLiteral("Beeldje van het thema"));
    m_themePicture->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_themePicture->setIconSize(QSize(ListSide, ListSide));
    top->addWidget(m_themePicture);
    top->addWidget(m_undo);
    top->addWidget(m_redo);
    top->addWidget(m_save);
    for (int level = 1; level <= 2; ++level) {
        auto *button = new QPushButton(QStringLiteral("Probeer niveau %1").arg(level), this);
        button->setObjectName(button->text());
        button->setToolTip(QStringLiteral("Speel een ronde van dit thema zoals het nu is, ook als het nog niet is "
                                          "opgeslagen."));
        // level is captured by value, because the loop variable is gone by the time the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, level] { tryTheme(level); });
        top->addWidget(button);
        m_tryLevel << button;
    }
    m_undo->setObjectName(QStringLiteral("Ongedaan maken"));
    m_redo->setObjectName(QStringLiteral("Opnieuw"));
    m_save->setObjectName(QStringLiteral("Opslaan"));
    m_readOnlyHint->setStyleSheet(QStringLiteral("color: #a04000; font-weight: bold;"));

    return top;
}

// The fifteen pairs in their three rounds.
QHBoxLayout *MakerWindow::makeRounds()
{
    auto *rounds = new QHBoxLayout;
    for (int round = 1; round <= 3; ++round) {
        auto *box = new QGroupBox(QStringLiteral("Ronde %1").arg(round), this);
        box->setToolTip(QStringLiteral("Regels %1, %2, %3, %4 en %5 komen samen op het bord.")
                            .arg(round)
                            .arg(round + 3)
                            .arg(round + 6)
                            .arg(round + 9)
                            .arg(round + 12));
        auto *grid = new QGridLayout(box);
        grid->setVerticalSpacing(3);
        grid->setHorizontalSpacing(2);
        grid->setContentsMargins(2, 4, 2, 4);
        grid->addWidget(new QLabel(QStringLiteral("Niveau 1"), box), 0, 1, 1, 2, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Niveau 2"), box), 0, 3, 1, 2, Qt::AlignCenter);
        for (int row = 0; row < 5; ++row) {
            const int line = round + 3 * row;
            grid->addWidget(new QLabel(QString::number(line), box), row + 1, 0);
            for (int field = 0; field < 4; ++field) {
                auto *cell = new CardCell(line, field, box);
                // The name field also sends chosen, when it gets the focus. It has the focus by
                // then, and the test below keeps the search from taking it away before a name can
                // be typed.
                connect(cell, &CardCell::chosen, this, [this, cell](int l, int f) {
                    choose(l, f);
                    // A click on the card: what she does next is type a word to search.
                    if (!cell->nameEdit()->hasFocus())
                        focusSearch();
                });
                connect(cell, &CardCell::pictureClicked, this, &MakerWindow::sayName);
                // A name is stored at its picture's field number plus NameOffset; the card itself
                // knows only the picture's number.
                connect(cell, &CardCell::nameTyped, this, [this](int l, int f, const QString &name) {
                    m_document.typeName(l, f + ThemeDocument::NameOffset, name);
                });
                connect(cell, &CardCell::nameFinished, &m_document, &ThemeDocument::finishTyping);
                connect(cell, &CardCell::fileDropped, this, &MakerWindow::takeFile);
                // The card filters its name field too. Qt calls the filter installed last first,
                // so the window sees the undo keys before anything else does.
                cell->nameEdit()->installEventFilter(this);
                // A gap between the levels.
                grid->addWidget(cell, row + 1, field + 1, Qt::AlignTop);
                m_cells << cell;
            }
        }
        grid->setColumnMinimumWidth(3, 0);
        rounds->addWidget(box);
    }

    return rounds;
}

// The problems, and the picture search with the chosen card's voice.
QHBoxLayout *MakerWindow::makeProblemsAndPicker()
{
    auto *problems = new QVBoxLayout;
    problems->addWidget(new QLabel(QStringLiteral("<b>Nog te doen</b>"), this));
    m_problemList->setWordWrap(true);
    problems->addWidget(m_problemList);
    auto *picker = new QVBoxLayout;
    auto *target = new QHBoxLayout;
    target->addWidget(m_target, 1);
    target->addWidget(m_recordState);
    target->addWidget(m_meter);
    picker->addLayout(target);
    // Her own voice for the name, beside the computer's: a red dot, and over
    // the row the level and the seconds left (no row more: the window fits a
    // laptop's screen).
    QPixmap dot(14, 14);
    dot.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it is finished before the pixmap goes into
        // the icon.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd0, 0x10, 0x10));
        painter.drawEllipse(QRectF(1, 1, 12, 12));
    }
    m_record->setIcon(QIcon(dot));
    m_record->setObjectName(QStringLiteral("Inspreken"));
    m_wipe->setObjectName(QStringLiteral("Wis"));
    m_wipe->setToolTip(QStringLiteral("Weer de stem van de computer voor deze naam."));
    m_meter->setObjectName(QStringLiteral("Geluidsniveau"));
    // The recorder's progress handler turns the level into a percentage of this range.
    m_meter->setRange(0, 100);
    m_meter->setTextVisible(false);
    m_meter->setFixedSize(90, 10);
    m_recordState->setObjectName(QStringLiteral("Opname"));
    // The chosen card's name as the children will hear it, and its mending.
    auto *voice = new QHBoxLayout;
    m_ownFile->setObjectName(QStringLiteral("Eigen foto"));
    m_sayName->setObjectName(QStringLiteral("Zeg het"));
    m_keepSpoken->setObjectName(QStringLiteral("UitspraakOpslaan"));
    m_sayName->setToolTip(QStringLiteral("Laat de stem de naam zeggen, zoals in het spel."));
    voice->addWidget(m_sayName);
    voice->addWidget(m_record);
    voice->addWidget(m_wipe);
    voice->addWidget(new QLabel(QStringLiteral("Uitspraak verbeteren:"), this));
    m_spoken->setPlaceholderText(QStringLiteral("bv. eis-beer voor ijsbeer"));
    m_spoken->setMaxLength(60);
    voice->addWidget(m_spoken, 1);
    m_trySpoken->setObjectName(QStringLiteral("ProbeerUitspraak"));
    voice->addWidget(m_trySpoken);
    m_keepSpoken->setToolTip(QStringLiteral("Het spel zegt de naam voortaan zo, in dit thema."));
    voice->addWidget(m_keepSpoken);
    picker->addLayout(voice);
    m_search->setPlaceholderText(QStringLiteral("Zoek een beeldje: typ een woord, zoals koe of fiets"));
    m_search->setClearButtonEnabled(true);
    picker->addWidget(m_search);
    m_results->setViewMode(QListView::IconMode);
    m_results->setIconSize(QSize(ResultSide, ResultSide));
    m_results->setGridSize(QSize(ResultSide + 36, ResultSide + 22));
    m_results->setResizeMode(QListView::Adjust);
    m_results->setMovement(QListView::Static);
    m_results->setWordWrap(true);
    picker->addWidget(m_results, 1);
    picker->addWidget(m_ownFile);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(problems, 2);
    bottom->addLayout(picker, 3);

    return bottom;
}

void MakerWindow::connectControls()
{
    // fillThemeList() moves the current row while it rebuilds the list, and m_switching keeps that
    // from opening themes. Rows from m_entries.size() on are notes without a theme behind them.
    connect(m_themes, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_switching || row < 0 || row >= m_entries.size())
            return;
        // When the opening is cancelled or fails, the list is rebuilt with the theme that is still
        // open, or it would mark one theme while the window edits another.
        if (m_entries.at(row).folder != m_document.folder() && !openTheme(m_entries.at(row).folder))
            fillThemeList(m_document.folder());
    });
    connect(m_themes, &QListWidget::currentRowChanged, this, &MakerWindow::showThemeButtons);
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_document.typeName(0, 0, text); });
    connect(m_name, &QLineEdit::editingFinished, &m_document, &ThemeDocument::finishTyping);
    connect(m_themePicture, &QToolButton::clicked, this, [this] { choose(0, 1); });
    connect(m_save, &QPushButton::clicked, this, &MakerWindow::save);
    connect(m_search, &QLineEdit::textChanged, this, &MakerWindow::search);
    // Enter takes the result marked, the first unless the arrows moved on.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { chooseLibraryPicture(qMax(m_results->currentRow(), 0)); });
    m_search->installEventFilter(this);
    m_results->installEventFilter(this);
    connect(m_results, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseLibraryPicture(m_results->row(item)); });
    connect(m_ownFile, &QPushButton::clicked, this, &MakerWindow::chooseOwnFile);
    connect(m_sayName, &QPushButton::clicked, this, &MakerWindow::sayName);
    // Speaks the text as it stands in the field, without storing it; keepPronunciation() does the
    // storing.
    connect(m_trySpoken, &QPushButton::clicked, this, [this] {
        if (!m_spoken->text().trimmed().isEmpty())
            toolkit::Speech::instance().sayName(m_spoken->text(), m_document.folder());
    });
    connect(m_keepSpoken, &QPushButton::clicked, this, &MakerWindow::keepPronunciation);
    connect(m_record, &QPushButton::clicked, this, &MakerWindow::toggleRecording);
    connect(m_wipe, &QPushButton::clicked, this, &MakerWindow::wipeRecording);
    connect(m_recorder, &toolkit::Recorder::progress, this, [this] {
        // In decibels from -60: a voice at a normal distance fills half of it.
        const double level = m_recorder->level();
        // A level of 0.1 is -20 dB, and (-20 + 60) / 60 makes that 67 percent. The test keeps
        // log10() away from 0, where it has no finite value; 0.001 is exactly the -60 dB at the
        // bottom.
        m_meter->setValue(level > 0.001 ? int(std::lround((20 * std::log10(level) + 60) / 60 * 100)) : 0);
        // Rounded up, so 1.2 seconds left reads as 2. The display stays at 0 when the recorder
        // runs a little past the limit.
        const int left = int(std::ceil(toolkit::voicerecording::RecordSeconds - m_recorder->seconds()));
        m_recordState->setText(
            QStringLiteral("<span style=\"color:#d01010\">\u25CF</span> nog %1 s").arg(qMax(left, 0)));
    });
    connect(m_recorder, &toolkit::Recorder::recorded, this, &MakerWindow::takeRecording);
    // showProblems() put the line and field in these two roles; reading them in the other order
    // would choose the wrong card.
    connect(m_problemList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        choose(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    // The way back from the document to the screen: a change shows because the document reports
    // it, not because the handler that made it repaints anything.
    connect(&m_document, &ThemeDocument::changed, this, &MakerWindow::showDocument);

    const struct
    {
        QKeySequence keys;
        std::function<void()> run;
    } shortcuts[] = {
        {QKeySequence::Save, [this] { save(); }},
        {QKeySequence::New, [this] { newTheme(); }},
    };
    for (const auto &shortcut : shortcuts)
        connect(new QShortcut(shortcut.keys, this), &QShortcut::activated, this, shortcut.run);
}

void MakerWindow::connectUndo()
{
    // The stack's own actions and signals: they move after a step is done,
    // where the document's changed() comes from inside the step.
    QUndoStack *stack = m_document.undoStack();
    // The stack keeps these actions enabled or disabled and puts the name of the step after the
    // prefix, which becomes the button's tooltip below.
    m_undoAction = stack->createUndoAction(this, QStringLiteral("Ongedaan maken:"));
    m_redoAction = stack->createRedoAction(this, QStringLiteral("Opnieuw:"));
    m_undoAction->setShortcuts(QKeySequence::Undo);
    // Under X11 the platform's redo is Ctrl+Shift+Z alone; Ctrl+Y is what many teachers know.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        // Added only where the platform doesn't list the keys itself, so no combination stands in
        // the list twice.
        if (!redoKeys.contains(keys))
            redoKeys << keys;
    }
    m_redoAction->setShortcuts(redoKeys);
    for (QAction *action : {m_undoAction, m_redoAction})
        action->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget, and no menu holds these
    // two.
    addAction(m_undoAction);
    addAction(m_redoAction);
    const auto mirror = [this](QAction *action, QPushButton *button) {
        // Captures both pointers by value, because it goes on being called after mirror() has
        // returned.
        const auto follow = [action, button] {
            button->setEnabled(action->isEnabled());
            button->setToolTip(action->text());
        };
        // changed reports later changes alone, so the button is brought in step once by hand.
        follow();
        connect(action, &QAction::changed, button, follow);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    mirror(m_undoAction, m_undo);
    mirror(m_redoAction, m_redo);
    // Both signals are needed: the index moves at every step, and the clean state can also change
    // without one, as when a save marks the current step as clean.
    connect(stack, &QUndoStack::cleanChanged, this, &MakerWindow::showSaveState);
    connect(stack, &QUndoStack::indexChanged, this, &MakerWindow::showSaveState);
}

// The teacher's own first, else the game's first theme, read-only.
void MakerWindow::openFirstTheme()
{
    fillThemeList(QString());
    for (const ThemeEntry &entry : std::as_const(m_entries)) {
        // The loop must stop after this call: openTheme() refills m_entries, the very list being
        // walked, and entry then refers to something that is gone.
        if (entry.own) {
            openTheme(entry.folder);
            break;
        }
    }
    // No folder means that no theme was opened above; the first entry of the list is then tried.
    if (m_document.folder().isEmpty() && !m_entries.isEmpty())
        openTheme(m_entries.first().folder);
    // Empty text fills the results with the start of the library, so there is something to pick
    // before a word is typed.
    search(QString());
    choose(1, 0);
}

CardCell *MakerWindow::cell(int line, int field) const
{
    for (CardCell *cell : m_cells) {
        if (cell->line() == line && cell->field() == field)
            return cell;
    }
    return nullptr;
}

// Rebuilds the list and marks the theme in the folder given. The first m_entries.size() rows match
// m_entries one to one, which selectedEntry() relies on. select is a copy, since a caller's string
// may live in the m_entries that is replaced here.
void MakerWindow::fillThemeList(QString select)
{
    m_switching = true;
    QStringList notes;
    // Read from disk each time. The unsaved new theme is put in front below, so it is row 0, where
    // showDocument() updates its name.
    m_entries = themeFolders::list(&notes);
    // A new theme is listed by the game once saved; till then the Maker lists it itself.
    if (m_document.isNew() && !m_document.folder().isEmpty())
        m_entries.prepend({QString(), m_document.name() + QStringLiteral(" (nog niet opgeslagen)"), m_document.folder(),
                           QString(), true});
    m_themes->clear();
    for (const ThemeEntry &entry : std::as_const(m_entries)) {
        auto *item = new QListWidgetItem(entry.own ? entry.name : entry.name + QStringLiteral(" (spel)"), m_themes);
        if (!entry.picture.isEmpty())
            item->setIcon(QIcon(thumbnail(entry.picture, QSize(ListSide, ListSide))));
        if (entry.folder == select)
            m_themes->setCurrentItem(item);
    }
    // Below the themes, where no row of a theme can shift: she can't choose it.
    for (const QString &note : std::as_const(notes)) {
        auto *item = new QListWidgetItem(note, m_themes);
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(note);
    }
    // Released only after the last row is in, since adding and marking rows moves the current row.
    m_switching = false;
    showThemeButtons();
}

// The game's themes can't be renamed or removed here: their buttons say so by being grey.
void MakerWindow::showThemeButtons()
{
    const bool own = selectedEntry().own;
    for (QPushButton *button : std::as_const(m_ownOnly)) {
        button->setEnabled(own);
        button->setToolTip(own ? QString() : ReadOnlyHint);
    }
}

QString MakerWindow::selectedFolder() const
{
    return selectedEntry().folder;
}

ThemeEntry MakerWindow::selectedEntry() const
{
    // value() gives an empty entry when no row is current (-1) or the row is a note, so callers
    // test the folder for being empty instead of the row.
    return m_entries.value(m_themes->currentRow());
}

// True means the caller may go on and replace the theme. A save that fails or is cancelled halfway
// counts as a no, so the changes stay in the window.
bool MakerWindow::settleChanges()
{
    // Returns before anything is discarded, so callers call discardNew() themselves for a new
    // theme without changes.
    if (!m_document.isModified() || m_document.isReadOnly())
        return true;
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Plonkies Maker"),
        QStringLiteral("Het thema \"%1\" is veranderd. Wilt u de veranderingen opslaan?").arg(m_document.name()),
        QMessageBox::NoButton, this);
    QPushButton *saveButton = box.addButton(QStringLiteral("Opslaan"), QMessageBox::AcceptRole);
    QPushButton *dropButton = box.addButton(QStringLiteral("Niet opslaan"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
    box.setDefaultButton(saveButton);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == saveButton)
        return save();
    if (box.clickedButton() == dropButton) {
        // The document itself stays modified; only the folder of a theme never saved is removed.
        // The caller is expected to put another theme in its place.
        discardNew();
        return true;
    }
    return false;
}

// A new theme never saved leaves no folder behind.
void MakerWindow::discardNew()
{
    // A theme that was saved once is no longer new and stays; so does a folder that is not the
    // teacher's own.
    if (!m_document.isNew() || !themeFolders::isOwn(m_document.folder()))
        return;
    // Let go of before the folder goes: its lock file goes with it.
    m_newMark.reset();
    // Cleared together with the mark: followNewMark() compares against this name and would
    // otherwise think the folder is still marked.
    m_markedFolder.clear();
    themeFolders::remove(m_document.folder(), nullptr);
}

// Keeps a lock file on the folder of the new, unsaved theme, by which another Maker can tell that
// it is in use. The document's changes lead here through showDocument().
void MakerWindow::followNewMark()
{
    const QString folder = m_document.folder();
    const QString wanted = m_document.isNew() && !folder.isEmpty() && themeFolders::isOwn(folder) ? folder : QString();
    // Typing a name comes past here too; the same folder keeps the mark it has.
    if (wanted == m_markedFolder)
        return;
    // The old lock is let go of before the new one is asked for, so at most one folder is marked
    // from this window.
    m_newMark.reset();
    m_markedFolder = wanted;
    if (!wanted.isEmpty())
        m_newMark = recovery::markNew(wanted);
}

void MakerWindow::watchStopSignals()
{
    auto *watcher = new toolkit::StopSignals(this);
    connect(watcher, &toolkit::StopSignals::arrived, this, [this](int signal) {
        keepUnsavedWork();
        // 128 plus the signal number is the shell's convention for a program ended by a signal: 15
        // gives 143. The work is written first, because endProgram() ends the program.
        toolkit::endProgram(128 + signal);
    });
}

// Writes a recovery copy without asking anything, as there may be no time for a question. False
// only when that write fails; a theme without changes needs no copy, and an empty new one loses
// its folder.
bool MakerWindow::keepUnsavedWork()
{
    if (m_document.isReadOnly() || !themeFolders::isOwn(m_document.folder()))
        return true;
    if (!m_document.isModified()) {
        discardNew();
        return true;
    }
    QString error;
    if (!recovery::write(m_document, &error)) {
        qCWarning(lcData).noquote() << "Unsaved changes not kept:" << error;
        return false;
    }
    return true;
}

// Goes through the copies that keepUnsavedWork() left behind and asks about each until one is
// taken back. Three cases follow from the folder: the theme opens where it is, its folder is used
// for a new theme, or a new folder is made.
void MakerWindow::offerRecoveredWork()
{
    for (const recovery::Copy &copy : recovery::find(pairs::Themes::userFolder())) {
        const QFileInfo folder(copy.folder);
        const bool hasPairs = toolkit::isOrdinaryFile(copy.folder + QStringLiteral("/Data/plonkies.txt"));
        // Its folder gone, or no longer a theme the Maker can open: the changes come back as a new theme.
        bool inPlace = folder.isDir() && !folder.isSymLink();
        // A folder that was saved or holds a pairs file must really open. A separate document
        // tries it, so the one in the window is untouched until the question is answered. A new
        // theme without pairs has nothing to open yet and skips the test.
        if (inPlace && (copy.saved || hasPairs)) {
            ThemeDocument probe;
            QString ignored;
            inPlace = probe.open(copy.folder, false, &ignored);
        }
        QString text = QStringLiteral("Plonkies Maker werd afgesloten voordat het thema \"%1\" was opgeslagen.")
                           .arg(copy.name);
        if (!inPlace) {
            text += folder.exists() ? QStringLiteral(" Het thema zelf kan niet meer worden geopend;")
                                    : QStringLiteral(" De map van het thema is er niet meer;");
            text += QStringLiteral(" de wijzigingen komen terug als een nieuw thema, zonder de eigen foto's.");
        }
        text += QStringLiteral(" Wilt u de wijzigingen terughalen?");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Plonkies Maker"), text, QMessageBox::NoButton, this);
        QPushButton *back = box.addButton(QStringLiteral("Terughalen"), QMessageBox::AcceptRole);
        QPushButton *drop = box.addButton(QStringLiteral("Weggooien"), QMessageBox::DestructiveRole);
        box.setDefaultButton(back);
        box.exec();
        if (box.clickedButton() == drop) {
            // Thrown away on request: the copy goes, and below also the folder, but only if it
            // never held a saved theme.
            recovery::remove(copy);
            // Not a folder another Maker has taken up since: it holds the mark.
            if (!copy.saved && !hasPairs && inPlace) {
                std::unique_ptr<QLockFile> mark = recovery::markNew(copy.folder);
                if (mark) {
                    // The lock was taken just to learn that no other window uses the folder; it is
                    // released before its lock file is removed with the rest.
                    mark->unlock();
                    themeFolders::remove(copy.folder, nullptr);
                }
            }
            continue;
        }
        // Closed without an answer: asked again at the next start.
        if (box.clickedButton() != back || !settleChanges())
            continue;
        // As in openTheme(): settleChanges() leaves a new theme without changes alone, and its
        // folder would stay behind.
        if (!m_document.isModified())
            discardNew();
        QString error;
        if (inPlace && (copy.saved || hasPairs)) {
            m_document.open(copy.folder, false, &error);
        } else {
            // An existing folder without pairs is used again; a missing or unusable one is
            // replaced by a new folder named after the copy.
            const QString target = inPlace ? copy.folder : themeFolders::makeFolder(copy.name, &error);
            if (target.isEmpty()) {
                tell(error);
                continue;
            }
            // From where a new theme starts, so her name for it is a change too.
            m_document.makeNew(target, NewThemeName);
        }
        // Comes after the opening, so the recovered name, picture and lines go over what the
        // folder held. The copy on disk is removed only when the document has them.
        m_document.takeAll(copy.name, copy.picture, copy.lines);
        recovery::remove(copy);
        fillThemeList(m_document.folder());
        // One in the window at a time: the others wait for the next start.
        break;
    }
}

// Takes the folder as a copy: callers pass a string from m_entries, and fillThemeList() replaces
// that list while the folder is still needed.
bool MakerWindow::openTheme(QString folder)
{
    // Nothing is read again for the theme already open, so a caller that changed that folder on
    // disk must empty the document first, as takeIn() does.
    if (folder == m_document.folder())
        return true;
    if (!settleChanges())
        return false;
    // After "Niet opslaan" the document still counts as modified and settleChanges() has dealt
    // with its folder; this is for a new theme nothing was done to.
    if (!m_document.isModified())
        discardNew();
    QString error;
    ThemeEntry entry;
    for (const ThemeEntry &e : std::as_const(m_entries)) {
        if (e.folder == folder)
            entry = e;
    }
    // Being the teacher's own decides whether the theme opens for editing; one that belongs to the
    // game opens read-only.
    const bool own = themeFolders::isOwn(folder);
    if (!m_document.open(folder, !own, &error, entry.name)) {
        tell(error);
        return false;
    }
    fillThemeList(folder);
    return true;
}

// Each step can stop the save before anything is written: a read-only theme, a change on disk that
// must stay, or problems the teacher wants to mend first. False in all these cases, so
// settleChanges() stops its caller too.
bool MakerWindow::save()
{
    if (m_document.isReadOnly()) {
        tell(ReadOnlyHint);
        return false;
    }
    // A name still being typed belongs in the save.
    m_document.finishTyping();
    if (m_document.changedOnDisk()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Plonkies Maker"),
                        QStringLiteral("Het thema \"%1\" is veranderd sinds u het opende, misschien in een ander "
                                       "venster. Opslaan zet uw versie in de plaats van die veranderingen.")
                            .arg(m_document.name()),
                        QMessageBox::NoButton, this);
        QPushButton *overwrite = box.addButton(QStringLiteral("Toch opslaan"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
        // Cancel is the default here, so a quick Enter does not write over somebody else's
        // changes.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() != overwrite)
            return false;
    }
    // The game would deal such a theme wrongly, or not at all: say so once.
    const qsizetype problems = checkTheme(m_document, &m_checker).size();
    // Warnings count as well, since this is the size of the whole list. The check is made afresh,
    // after the typing was finished above.
    if (problems > 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Plonkies Maker"),
                        problems == 1 ? QStringLiteral("Dit thema heeft nog 1 probleem. Toch opslaan?")
                                      : QStringLiteral("Dit thema heeft nog %1 problemen. Toch opslaan?").arg(problems),
                        QMessageBox::NoButton, this);
        QPushButton *anyway = box.addButton(QStringLiteral("Toch opslaan"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() != anyway)
            return false;
    }
    QString error;
    // The first save may rename the folder: its mark is let go of first, and
    // taken again when the save fails.
    if (m_document.isNew()) {
        m_newMark.reset();
        m_markedFolder.clear();
    }
    // The folder is renamed first and the save then writes into it; when the renaming fails
    // nothing is written.
    if (!themeFolders::nameFolderAfterTheme(&m_document, &error) || !m_document.save(&error)) {
        // The marked folder was cleared above, so this takes the lock again as long as the theme
        // is still new.
        followNewMark();
        tell(error);
        return false;
    }
    // The list is read again, since a first save turns the Maker's own row into a theme the game
    // lists too.
    fillThemeList(m_document.folder());
    return true;
}

// The folder is made at once, before any save, so that pictures can be imported into it;
// discardNew() removes it if the theme is never saved.
void MakerWindow::newTheme()
{
    if (!settleChanges())
        return;
    if (!m_document.isModified())
        discardNew();
    QString error;
    const QString name = NewThemeName;
    const QString folder = themeFolders::makeFolder(name, &error);
    if (folder.isEmpty()) {
        tell(error);
        return;
    }
    m_document.makeNew(folder, name);
    fillThemeList(folder);
    m_name->setFocus();
    m_name->selectAll();
}

void MakerWindow::duplicateTheme()
{
    // A copy, taken before the question: a save in settleChanges() rebuilds the list and with it
    // the selection.
    const ThemeEntry entry = selectedEntry();
    if (entry.folder.isEmpty() || m_document.isNew())
        return;
    if (!settleChanges())
        return;
    QString error;
    // Copies the folder on disk, so changes just saved are in the copy and changes dropped are
    // not.
    const QString folder = themeFolders::duplicate(entry.folder, QStringLiteral("%1 (kopie)").arg(entry.name), &error);
    if (folder.isEmpty()) {
        tell(error);
        return;
    }
    QStringList notes;
    // openTheme() looks up the name of the theme in m_entries, where the new copy must be by then.
    m_entries = themeFolders::list(&notes);
    openTheme(folder);
}

void MakerWindow::renameTheme()
{
    const ThemeEntry entry = selectedEntry();
    if (!entry.own) {
        tell(ReadOnlyHint);
        return;
    }
    // A theme not yet saved is named in the window's own field, where the name goes into the first
    // save.
    if (m_document.isNew()) {
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Naam wijzigen"),
                                               QStringLiteral("Nieuwe naam van het thema:"), QLineEdit::Normal,
                                               entry.name, &ok);
    // ok tells a cancelled dialog from an empty name; the empty name goes on to
    // themeFolders::rename(), which reports its own refusals.
    if (!ok)
        return;
    QString error;
    if (!themeFolders::rename(entry.folder, name, &error)) {
        tell(error);
        return;
    }
    // The renaming went to the folder directly, past the open document, which would otherwise
    // still hold the old name.
    if (entry.folder == m_document.folder())
        m_document.takeSavedName(name);
    fillThemeList(m_document.folder());
}

// Unsaved changes are not asked about: the question here already says that the theme goes with
// everything in it.
void MakerWindow::deleteTheme()
{
    const ThemeEntry entry = selectedEntry();
    if (!entry.own) {
        tell(QStringLiteral("Alleen een eigen thema kan worden verwijderd."));
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Plonkies Maker"),
                    QStringLiteral("Het thema \"%1\" verwijderen, met al zijn beeldjes? Dat kan niet ongedaan "
                                   "worden gemaakt.")
                        .arg(entry.name),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("Verwijderen"), QMessageBox::DestructiveRole);
    QPushButton *no = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.exec();
    if (box.clickedButton() != yes)
        return;
    QString error;
    if (!themeFolders::remove(entry.folder, &error)) {
        tell(error);
        return;
    }
    if (entry.folder == m_document.folder()) {
        // The document lets go of the removed folder before openTheme() runs, which would
        // otherwise weigh the changes of a theme that is gone.
        m_document.makeNew(QString(), QString());
        QStringList notes;
        m_entries = themeFolders::list(&notes);
        if (!m_entries.isEmpty())
            openTheme(m_entries.first().folder);
    }
    fillThemeList(m_document.folder());
}

void MakerWindow::exportTheme()
{
    const ThemeEntry entry = selectedEntry();
    if (entry.folder.isEmpty())
        return;
    // The export reads the folder on disk, not the document, so open changes must be settled first
    // for them to be in the file.
    if (entry.folder == m_document.folder() && (m_document.isModified() || m_document.isNew())) {
        // After "Niet opslaan" a new theme is still new and has no saved version to export; an
        // older theme goes out as it was last saved.
        if (!settleChanges() || m_document.isNew())
            return;
    }
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Thema exporteren"),
                                                      archiveFolder() + QLatin1Char('/') + entry.name
                                                          + QStringLiteral(".zip"),
                                                      QStringLiteral("Plonkies-thema (*.zip)"));
    if (file.isEmpty())
        return;
    // Kept for the next dialog; exporting and importing share this folder.
    m_archiveFolder = QFileInfo(file).absolutePath();
    QString error;
    // The namespace is needed: inside the class the member function of the same name hides the
    // free one.
    if (!maker::exportTheme(entry.folder, file, &error)) {
        tell(error);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Plonkies Maker"),
                             QStringLiteral("Het thema \"%1\" staat nu in het bestand %2. Geef dat bestand aan een "
                                            "collega; zij kiest Importeren.")
                                 .arg(entry.name, QDir::toNativeSeparators(file)));
}

void MakerWindow::exportThemeToFolder()
{
    const ThemeEntry entry = selectedEntry();
    if (entry.folder.isEmpty())
        return;
    if (entry.folder == m_document.folder() && (m_document.isModified() || m_document.isNew())) {
        // As in exportTheme(): a theme that is still new after the question has nothing saved to
        // copy.
        if (!settleChanges() || m_document.isNew())
            return;
    }
    const QString parent = QFileDialog::getExistingDirectory(this, QStringLiteral("Thema exporteren naar een map"),
                                                             archiveFolder());
    if (parent.isEmpty())
        return;
    // The parent is kept, not the folder made in it, so the next export starts beside this one.
    m_archiveFolder = parent;
    QString error;
    const QString made = maker::exportThemeToFolder(entry.folder, parent, &error);
    if (made.isEmpty()) {
        tell(error);
        return;
    }
    QMessageBox::information(
        this, QStringLiteral("Plonkies Maker"),
        QStringLiteral("Het thema \"%1\" staat nu in de map %2.").arg(entry.name, QDir::toNativeSeparators(made)));
}

void MakerWindow::importTheme()
{
    // Asked before the file dialog, because the import ends by opening the new theme in this
    // window.
    if (!settleChanges())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Thema importeren"), archiveFolder(),
                                                      QStringLiteral("Plonkies-thema (*.zip)"));
    if (file.isEmpty())
        return;
    m_archiveFolder = QFileInfo(file).absolutePath();
    QString error;
    // takeIn() receives error by reference, so it reads the text after importTheme() has filled
    // it, in whatever order the two arguments are evaluated.
    takeIn(maker::importTheme(file, pairs::Themes::userFolder(), &error), error);
}

void MakerWindow::importThemeFolder()
{
    if (!settleChanges())
        return;
    const QString from = QFileDialog::getExistingDirectory(this, QStringLiteral("Thema importeren uit een map"),
                                                           archiveFolder());
    if (from.isEmpty())
        return;
    // The folder around the chosen one: after /home/school/dieren the next dialog starts in
    // /home/school.
    m_archiveFolder = QFileInfo(from).absolutePath();
    QString error;
    takeIn(maker::importThemeFolder(from, pairs::Themes::userFolder(), &error), error);
}

// Finishes both kinds of import, when the theme already stands in the user's folder. With a name
// that is taken it is renamed, put in the old one's place or removed again; otherwise it is just
// opened. folder is a copy because replacing changes it.
void MakerWindow::takeIn(QString folder, const QString &error)
{
    if (folder.isEmpty()) {
        tell(error);
        return;
    }
    QStringList notes;
    m_entries = themeFolders::list(&notes);
    // The same zip imported twice would make two themes nobody can tell apart.
    QString name;
    for (const ThemeEntry &entry : std::as_const(m_entries)) {
        if (entry.folder == folder)
            name = entry.name;
    }
    QString old;
    QStringList names;
    for (const ThemeEntry &entry : std::as_const(m_entries)) {
        // Only the teacher's own themes count as doubles; the name of a game theme may be used
        // again.
        if (entry.own && entry.folder != folder) {
            names << entry.name;
            if (entry.name == name)
                old = entry.folder;
        }
    }
    if (!old.isEmpty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Plonkies Maker"),
                        QStringLiteral("Er is al een thema \"%1\". Wat wilt u doen?").arg(name), QMessageBox::NoButton,
                        this);
        QPushButton *replace = box.addButton(QStringLiteral("Vervangen"), QMessageBox::DestructiveRole);
        QPushButton *copy = box.addButton(QStringLiteral("Als kopie"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
        box.setDefaultButton(copy);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == copy) {
            int number = 2;
            // With "Dieren" and "Dieren (2)" in the list, the import becomes "Dieren (3)".
            while (names.contains(QStringLiteral("%1 (%2)").arg(name).arg(number)))
                ++number;
            QString renameError;
            if (!themeFolders::rename(folder, QStringLiteral("%1 (%2)").arg(name).arg(number), &renameError))
                tell(renameError);
        } else if (box.clickedButton() == replace) {
            // The import takes the old folder's name, so the game's remembered
            // choice still finds it; the old one is moved aside first, so a
            // failed rename loses nothing.
            if (old == m_document.folder()) {
                discardNew();
                // The imported theme takes over this folder name. With the document still on it,
                // openTheme() would see the same folder, return at once and leave the old content
                // in the window.
                m_document.makeNew(QString(), QString());
            }
            const QString themes = pairs::Themes::userFolder();
            // In the themes folder itself, so both renames stay within one folder and no files are
            // copied.
            const QString aside = QDir(themes).filePath(QStringLiteral(".vervangen-") + QFileInfo(old).fileName());
            // Clears what an earlier replacement may have left, since a folder can't be renamed
            // onto one that has files in it.
            toolkit::removeFolderInside(aside, themes, nullptr);
            // The second rename is tried only after the first one succeeded. The old theme is
            // deleted when the new one is in its place, not before.
            if (QDir().rename(old, aside) && QDir().rename(folder, old)) {
                toolkit::removeFolderInside(aside, themes, nullptr);
                folder = old;
            } else {
                // Put back only if it was really moved: when the first rename fails, the old theme
                // never left its place.
                if (QFileInfo::exists(aside) && !QFileInfo::exists(old))
                    QDir().rename(aside, old);
                tell(QStringLiteral("Het thema \"%1\" kon niet worden vervangen; het geïmporteerde thema staat er "
                                    "als kopie bij.")
                         .arg(name));
            }
        } else {
            // Closing the question counts as "Annuleren" too, and the folder the import had made
            // is removed again.
            themeFolders::remove(folder, nullptr);
            m_entries = themeFolders::list(&notes);
            fillThemeList(m_document.folder());
            return;
        }
        // The name or the folder has changed since the list was read, and openTheme() searches it.
        m_entries = themeFolders::list(&notes);
    }
    openTheme(folder);
}

// Brings the whole window in step with the document after any change to it, undo and redo
// included. It asks the document for everything and keeps nothing of its own, so it can run at any
// time.
void MakerWindow::showDocument()
{
    const bool editable = !m_document.isReadOnly();
    // Setting an equal text would still move the cursor to the end, at each letter typed in the
    // middle of the name.
    if (m_name->text() != m_document.name())
        m_name->setText(m_document.name());
    m_name->setReadOnly(!editable);
    m_readOnlyHint->setVisible(!editable);
    // An empty picture of the same size: choosing one moves nothing.
    QPixmap themePicture = m_document.picture().isEmpty()
                               ? QPixmap()
                               : thumbnail(m_document.picturePath(m_document.picture()), QSize(ListSide, ListSide));
    if (themePicture.isNull()) {
        themePicture = QPixmap(ListSide, ListSide);
        // A new pixmap has undefined content until it is filled.
        themePicture.fill(Qt::transparent);
    }
    m_themePicture->setIcon(QIcon(themePicture));
    m_themePicture->setEnabled(editable);
    m_search->setEnabled(editable);
    m_results->setEnabled(editable);
    m_ownFile->setEnabled(editable);
    // A shipped theme's table lies in the program's folder, which the Maker never writes.
    m_keepSpoken->setEnabled(editable);
    showPronunciation();
    const QSize side(CardCell::PictureSide, CardCell::PictureSide);
    for (CardCell *cell : std::as_const(m_cells)) {
        const QString literal = m_document.field(cell->line(), cell->field());
        const QPixmap picture = literal.isEmpty() ? QPixmap() : thumbnail(m_document.picturePath(literal), side);
        const QString name = m_document.field(cell->line(), cell->field() + ThemeDocument::NameOffset);
        cell->show(picture, name, editable);
        // Recordings are found by name, not by card: two cards called "hond" both show the
        // speaker.
        cell->setRecorded(m_document.hasRecording(name));
    }
    showRecording();
    // Renames the row while she types, without rebuilding the list. The folder is compared because
    // the document can change to a new theme before m_entries has it, and row 0 is then still
    // another theme.
    if (m_document.isNew() && !m_entries.isEmpty() && m_entries.first().folder == m_document.folder()
        && m_themes->count() > 0)
        m_themes->item(0)->setText(m_document.name() + QStringLiteral(" (nog niet opgeslagen)"));
    showSaveState();
    showProblems();
    followNewMark();
}

void MakerWindow::showSaveState()
{
    // A new theme can be saved without a single change, since its folder holds no saved theme yet.
    m_save->setEnabled(!m_document.isReadOnly() && (m_document.isModified() || m_document.isNew()));
    setWindowTitle(QStringLiteral("%1%2 - Plonkies Maker")
                       .arg(m_document.name(), m_document.isModified() ? QStringLiteral(" *") : QString()));
}

void MakerWindow::showProblems()
{
    // Checking the pictures takes longer than the rest of the window: the
    // first frame comes without it, and the check's problems right after.
    if (!m_painted) {
        // paintEvent() sees this flag after the first frame and calls the check then; several
        // calls before that frame lead to one check.
        m_checkWaits = true;
        return;
    }
    const QList<CellProblem> problems = checkTheme(m_document, &m_checker);
    m_problemList->clear();
    for (CardCell *cell : std::as_const(m_cells)) {
        QStringList texts;
        // Starts true and turns false at the first real problem, so one error among warnings makes
        // the edge red. A card without problems gets an empty list, which clears its mark.
        bool warningsOnly = true;
        for (const CellProblem &problem : problems) {
            if (problem.line == cell->line() && (problem.field == cell->field() || problem.field < 0)) {
                texts << problem.text;
                warningsOnly = warningsOnly && problem.warning;
            }
        }
        cell->setProblems(texts, warningsOnly);
    }
    for (const CellProblem &problem : problems) {
        const QString place = problem.line == 0   ? QStringLiteral("Thema")
                              : problem.field < 0 ? QStringLiteral("Regel %1").arg(problem.line)
                                                  : QStringLiteral("Regel %1, niveau %2")
                                                        .arg(problem.line)
                                                        .arg(problem.field >= 2 ? 2 : 1);
        auto *item = new QListWidgetItem(QStringLiteral("%1: %2").arg(place, problem.text), m_problemList);
        item->setForeground(problem.warning ? QColor(0xa0, 0x60, 0x00) : QColor(0xc0, 0x10, 0x10));
        item->setData(Qt::UserRole, problem.line);
        // A problem of the whole line has no field to choose, so a click on it goes to the line's
        // first card.
        item->setData(Qt::UserRole + 1, qMax(problem.field, 0));
    }
    if (m_document.isReadOnly())
        new QListWidgetItem(ReadOnlyHint, m_problemList);
    else if (problems.isEmpty())
        new QListWidgetItem(QStringLiteral("Alles in orde: dit thema is klaar om te spelen."), m_problemList);
}

void MakerWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    // Set before the queued work runs: showProblems() and showRecording() both test it and would
    // put off their work again.
    m_painted = true;
    // Queued: this frame reaches the screen first.
    QTimer::singleShot(0, this, [this] {
        // Only when a check was really asked for before the first frame. firstFrameShown follows
        // it, so whoever hears that signal finds the problems listed.
        if (m_checkWaits) {
            m_checkWaits = false;
            showProblems();
        }
        showRecording();
        emit firstFrameShown();
    });
}

void MakerWindow::choose(int line, int field)
{
    m_line = line;
    m_field = field;
    for (CardCell *cell : std::as_const(m_cells))
        cell->setSelected(cell->line() == line && cell->field() == field);
    if (line == 0) {
        m_target->setText(QStringLiteral("Kies het beeldje van het thema:"));
    } else {
        m_target->setText(QStringLiteral("Kies een beeldje voor regel %1, niveau %2, %3:")
                              .arg(line)
                              .arg(field >= 2 ? 2 : 1)
                              .arg(cardWord(field)));
    }
    showPronunciation();
    showRecording();
    // The message there was about a recording for the card chosen before.
    m_recordState->clear();
}

void MakerWindow::showPronunciation()
{
    // Looked up by theme folder and name, so it must run when another card is chosen and also when
    // the name itself changes; showDocument() takes care of the latter.
    m_spoken->setText(toolkit::Speech::instance().themeEntry(m_document.folder(), chosenName()));
}

QString MakerWindow::chosenName() const
{
    return m_line == 0 ? m_document.name() : m_document.field(m_line, m_field + ThemeDocument::NameOffset);
}

// Speaks for the chosen card. A click on a picture also ends here, and the card has already sent
// chosen by then.
void MakerWindow::sayName()
{
    const QString name = chosenName();
    if (name.isEmpty())
        return;
    // Her recording, saved or not, as the game will play it.
    QVector<qint16> samples;
    const QByteArray wave = m_line == 0 ? QByteArray() : m_document.recording(name);
    // readWave() gives the text of a problem, so empty means it worked. A recording that can't be
    // read falls back to the computer's voice instead of silence.
    if (!wave.isEmpty() && toolkit::voicerecording::readWave(wave, &samples).isEmpty())
        toolkit::Speech::instance().playRecording(samples);
    else
        toolkit::Speech::instance().sayName(name, m_document.folder());
}

void MakerWindow::showRecording()
{
    // Asking loads the sound library: after the first frame, till then the
    // button stands as with a microphone.
    if (!m_microphoneAsked && m_painted) {
        m_microphoneAsked = true;
        // Holds the reason why recording is impossible, empty when it can be done; it is asked
        // once and kept for the window's life.
        m_noMicrophone = toolkit::Recorder::unavailable();
    }
    // The button reads "Stop" during a recording, and a change to the document in the meantime
    // must not relabel it.
    if (m_recorder->isRecording())
        return;
    const QString name = chosenName();
    const bool recorded = m_line != 0 && m_document.hasRecording(name);
    // fileFor() gives no file for a name that can't be turned into one, and without a file there
    // is nowhere to keep the recording.
    const bool nameable = m_line != 0 && !toolkit::voicerecording::fileFor(name).isEmpty();
    m_record->setText(recorded ? QStringLiteral("Opnieuw inspreken") : QStringLiteral("Inspreken"));
    m_record->setEnabled(m_noMicrophone.isEmpty() && !m_document.isReadOnly() && nameable);
    m_record->setToolTip(!m_noMicrophone.isEmpty()
                             ? m_noMicrophone
                             : QStringLiteral("Spreek de naam in met uw eigen stem (hoogstens %1 seconden); het spel "
                                              "zegt hem dan zo.")
                                   .arg(toolkit::voicerecording::RecordSeconds));
    m_wipe->setEnabled(!m_document.isReadOnly() && recorded);
    m_meter->setValue(0);
}

// One button starts and stops. After the stop the samples come in through the recorded signal,
// which connectControls() ties to takeRecording().
void MakerWindow::toggleRecording()
{
    if (m_recorder->isRecording()) {
        m_recorder->stop();
        return;
    }
    const QString name = chosenName();
    if (m_line == 0 || m_document.isReadOnly() || toolkit::voicerecording::fileFor(name).isEmpty())
        return;
    QString error;
    // Noted at the start: another card may be chosen while she speaks, and the recording still
    // belongs to this name.
    m_recordedName = name;
    if (!m_recorder->start(&error)) {
        m_recordState->setText(error);
        return;
    }
    m_record->setText(QStringLiteral("Stop"));
    // The old recording can't be wiped while its replacement is being made; wipeRecording()
    // refuses then as well.
    m_wipe->setEnabled(false);
    m_recordState->setText(QStringLiteral("<span style=\"color:#d01010\">\u25CF</span> nog %1 s")
                               .arg(toolkit::voicerecording::RecordSeconds));
}

void MakerWindow::takeRecording(const QVector<qint16> &samples)
{
    const toolkit::voicerecording::Cleaned cleaned = toolkit::voicerecording::clean(samples);
    // Samples that can't be used leave the document alone, so an earlier recording of the name
    // stays; the reason is shown beside the meter.
    if (!cleaned.problem.isEmpty()) {
        m_recordState->setText(cleaned.problem);
    } else {
        m_document.setRecording(m_recordedName, toolkit::voicerecording::waveBytes(cleaned.samples));
        m_recordState->setText(QStringLiteral("\"%1\" ingesproken.").arg(m_recordedName));
        // Played back at once, as cleaned, so she hears what the game will play.
        toolkit::Speech::instance().playRecording(cleaned.samples);
    }
    showRecording();
    // All cards, not just the chosen one, since another card can carry the same name.
    for (CardCell *cell : std::as_const(m_cells))
        cell->setRecorded(
            m_document.hasRecording(m_document.field(cell->line(), cell->field() + ThemeDocument::NameOffset)));
}

void MakerWindow::wipeRecording()
{
    if (m_line == 0 || m_recorder->isRecording())
        return;
    // An empty array stands for no recording. The marks and buttons follow from the document's
    // change, not from here.
    m_document.setRecording(chosenName(), QByteArray());
    m_recordState->clear();
}

void MakerWindow::keepPronunciation()
{
    if (m_document.isReadOnly() || chosenName().isEmpty())
        return;
    QString error;
    // Goes to the speech settings of the theme's folder, not into the document as a step, so it
    // doesn't wait for "Opslaan".
    if (!toolkit::Speech::instance().setThemeEntry(m_document.folder(), chosenName(), m_spoken->text(), &error))
        tell(QStringLiteral("De uitspraak is niet opgeslagen: %1.").arg(error));
}

// Plays the theme as it is in the window: it is written to a temporary folder, and her own folder
// is not touched.
void MakerWindow::tryTheme(int level)
{
    m_document.finishTyping();
    // Asked for this one level, and an empty answer means it can be played.
    const QString blocker = levelBlocker(m_document, level, &m_checker);
    if (!blocker.isEmpty()) {
        tell(blocker);
        return;
    }
    // Made at the first try and used again for the next ones; QTemporaryDir removes the folder
    // when the window goes.
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<QTemporaryDir>();
    QString error = m_previewFolder->errorString();
    // Gives the path of the copied pairs file, empty when the folder or the copy failed; error
    // then holds the reason of either.
    const QString pairs = m_previewFolder->isValid() ? m_document.writeCopy(m_previewFolder->path(), &error)
                                                     : QString();
    if (pairs.isEmpty()) {
        tell(error);
        return;
    }
    // One preview at a time: its pairs file was just written over.
    if (m_board)
        m_board->close();
    m_board = Preview::open(pairs, level, this);
    // The preview says the names and blips as the game does.
    if (auto *board = qobject_cast<frmPlonkies *>(m_board))
        new GameAudio(board);
}

// Runs at every letter. At most 60 results are made, and their icons load a picture only when they
// are drawn.
void MakerWindow::search(const QString &text)
{
    m_results->clear();
    const QSize side(ResultSide, ResultSide);
    for (const spel::LibraryPicture &picture : m_library.find(text, 60)) {
        auto *item = new QListWidgetItem(thumbnailIcon(m_library.pathOf(picture), side), picture.name, m_results);
        item->setToolTip(picture.fullName);
        // chooseLibraryPicture() takes the path from here. The "Geen beeldje" row gets none, which
        // is how it is kept from being picked.
        item->setData(Qt::UserRole, m_library.pathOf(picture));
    }
    // The first result is marked straight away, so Enter after the word takes it; with an empty
    // list this does nothing.
    m_results->setCurrentRow(0);
    // Said where she looks, and never taken as a picture.
    if (m_results->count() == 0 && !text.trimmed().isEmpty()) {
        auto *none = new QListWidgetItem(QStringLiteral("Geen beeldje gevonden voor '%1'").arg(text.trimmed()),
                                         m_results);
        none->setFlags(Qt::NoItemFlags);
        none->setSizeHint(QSize(m_results->viewport()->width() - 8, ResultSide));
    }
}

void MakerWindow::chooseLibraryPicture(int row)
{
    // Null for a row outside the list, such as -1 or 0 when there are no results.
    const QListWidgetItem *item = m_results->item(row);
    if (!item || item->data(Qt::UserRole).toString().isEmpty() || m_document.isReadOnly())
        return;
    QString error;
    // Brings the picture into the theme's own folder and returns the text by which the theme
    // refers to it; empty means it failed.
    const QString literal = importLibraryPicture(item->data(Qt::UserRole).toString(), m_document.folder(), &error);
    if (literal.isEmpty()) {
        tell(error);
        return;
    }
    // A library picture brings its own name along and replaces the card's; the theme's picture
    // changes without touching the theme's name.
    if (m_line == 0)
        m_document.setThemePicture(literal);
    else
        m_document.setPictureAndName(m_line, m_field, literal, item->text());
    moveOn();
}

// After a pick the next card without a picture is chosen, in the table's
// reading order, and the search waits for its word: a card is a word and Enter.
void MakerWindow::moveOn()
{
    // Stays -1 when the theme's own picture was chosen, so the walk below starts at the first
    // card.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i)->line() == m_line && m_cells.at(i)->field() == m_field)
            at = i;
    }
    // Wraps round at the end: with 60 cards, index 59 plus step 1 is index 0. The last step comes
    // back to the chosen card, and when every card has a picture the choice stays as it is.
    for (qsizetype step = 1; step <= m_cells.size(); ++step) {
        const CardCell *next = m_cells.at((at + step) % m_cells.size());
        if (m_document.field(next->line(), next->field()).isEmpty()) {
            choose(next->line(), next->field());
            break;
        }
    }
    focusSearch();
}

void MakerWindow::focusSearch()
{
    // The search is disabled for a read-only theme and can't take the focus.
    if (!m_search->isEnabled())
        return;
    m_search->setFocus(Qt::OtherFocusReason);
    // The old word is selected, so typing the next one replaces it.
    m_search->selectAll();
}

void MakerWindow::takeFile(int line, int field, const QString &file)
{
    if (m_document.isReadOnly())
        return;
    // Chosen before the import, so the window is already on the card she dropped on, also when the
    // picture is refused.
    choose(line, field);
    QString error;
    const QString name = nameFromFile(file);
    // The name is the base for the file in the theme's folder; "foto" serves when the original
    // name doesn't read as a word.
    const QString literal = importPicture(file, m_document.folder(), name.isEmpty() ? QStringLiteral("foto") : name,
                                          &error);
    if (literal.isEmpty()) {
        tell(error);
        return;
    }
    if (line == 0) {
        m_document.setThemePicture(literal);
        return;
    }
    // "jas.jpg" names the card "jas"; a camera's "IMG_2041.jpg" leaves its name as it was.
    const QString current = m_document.field(line, field + ThemeDocument::NameOffset);
    m_document.setPictureAndName(line, field, literal, name.isEmpty() ? current : name);
}

void MakerWindow::chooseOwnFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Eigen foto of tekening"), pictureFolder(),
                                                      QStringLiteral("Beeldjes (*.png *.jpg *.jpeg *.gif *.svg)"));
    if (file.isEmpty())
        return;
    m_pictureFolder = QFileInfo(file).absolutePath();
    // takeFile() returns nothing; a changed field is how this method learns that the picture was
    // taken. After a failure the choice stays on the card, so she can try another file.
    const QString before = m_document.field(m_line, m_field);
    takeFile(m_line, m_field, file);
    if (m_document.field(m_line, m_field) != before)
        moveOn();
}

// Her Pictures folder first, where a school laptop keeps photos; then where she went last.
QString MakerWindow::pictureFolder() const
{
    // False as well when no folder was used yet or the last one is gone, such as a stick that was
    // pulled out.
    if (QFileInfo(m_pictureFolder).isDir())
        return m_pictureFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString MakerWindow::archiveFolder() const
{
    // The home folder stands in until an import or export has set a folder that still exists.
    return QFileInfo(m_archiveFolder).isDir() ? m_archiveFolder
                                              : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

// Watches the name fields, the search and the result list, and takes the keys that would otherwise
// be handled by the field alone.
bool MakerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_search || watched == m_results)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The arrows go through the results one by one while she stays in
        // the search, ready to type again.
        if (watched == m_search && key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // Down from row 3 gives 4. At either end, and at the "Geen beeldje" row, which has no
            // flags, the mark stays where it is.
            const int row = m_results->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_results->count() && (m_results->item(row)->flags() & Qt::ItemIsEnabled))
                m_results->setCurrentRow(row);
            // Taken also when the mark did not move, so the arrows behave the same at the ends of
            // the list.
            return true;
        }
        if (watched == m_results && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            chooseLibraryPicture(m_results->currentRow());
            return true;
        }
    }
    // A name field's own undo would take back its text alone, behind the
    // theme's back: the undo keys are the theme's there too.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Both event types tested above are key events, so the cast holds for either.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        // The filters are installed before connectUndo() makes the actions, hence the test for the
        // first of them; the second is made right after it.
        if (m_undoAction
            && (m_undoAction->shortcuts().contains(pressed) || m_redoAction->shortcuts().contains(pressed))) {
            // Ignored, the override lets the window's shortcut run; the key itself never reaches the field.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MakerWindow::tell(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("Plonkies Maker"), text);
}

void MakerWindow::closeEvent(QCloseEvent *event)
{
    if (!settleChanges()) {
        // An ignored close event keeps the window open, with the changes still in it.
        event->ignore();
        return;
    }
    // Without this, closing right after "Nieuw" would leave an empty theme folder behind.
    if (!m_document.isModified())
        discardNew();
    event->accept();
}

} // namespace maker
