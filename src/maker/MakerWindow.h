#pragma once
#include "maker/LibrarySearch.h"
#include "maker/ThemeDocument.h"
#include "maker/ThemeFolders.h"
#include "pairs/PairsCheck.h"

#include <QList>
#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QListWidget;
class QVBoxLayout;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace toolkit {
class Recorder;
}

namespace maker {

class CardCell;

// Plonkies Maker's window: the themes on the left; on the right the open
// theme's name and picture, its fifteen pairs in the three rounds they are
// dealt in, the problems found, and the picture search that fills a card.
class MakerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MakerWindow(QWidget *parent = nullptr);

    ThemeDocument *document() { return &m_document; }
    CardCell *cell(int line, int field) const;
    QListWidget *themeList() const { return m_themes; }
    QListWidget *problemList() const { return m_problemList; }
    QListWidget *results() const { return m_results; }
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *nameField() const { return m_name; }

    // Opens a theme of the list; asks first when there are unsaved changes.
    // By value: callers pass folders held in the list this refills.
    bool openTheme(QString folder);
    bool save();
    void newTheme();
    void duplicateTheme();
    void renameTheme();
    void deleteTheme();
    void exportTheme();
    void importTheme();
    // A theme as a folder, for a school's administrator, and back.
    void exportThemeToFolder();
    void importThemeFolder();
    // The theme an import made (empty: it failed, for error), opened, with
    // the question what to do when a theme of that name is there already.
    void takeIn(QString folder, const QString &error);
    // Choosing a library picture, as a click on a result does.
    void chooseLibraryPicture(int row);
    // A round of the theme as it stands, saved or not, in the game's board
    // over the editor; or why the level can't be played yet.
    void tryTheme(int level);
    // The chosen card's name as the board says it, with the theme's own
    // pronunciation table.
    void sayName();
    // Records the chosen card's name in the teacher's voice, or stops the
    // recording going on; kept cleaned, one undo step, and played back.
    void toggleRecording();
    // Back to the computer voice for the chosen card's name: one undo step.
    void wipeRecording();
    QPushButton *recordButton() const { return m_record; }
    QPushButton *wipeButton() const { return m_wipe; }
    QProgressBar *levelMeter() const { return m_meter; }
    // The countdown while recording, and why a recording was refused.
    QLabel *recordingState() const { return m_recordState; }
    // Writes the typed pronunciation of the chosen card's name to the theme's table.
    void keepPronunciation();
    QWidget *preview() const { return m_board; }

    // TERM, HUP and INT (a kill, the end of the session, Ctrl+C) keep the
    // unsaved changes (keepUnsavedWork) and end the program with 128 + the
    // signal's number.
    void watchStopSignals();
    // The unsaved changes as a copy beside the theme, for the next start; a
    // new theme without changes leaves nothing. False when the copy could not
    // be written.
    bool keepUnsavedWork();
    // Asks about each copy a stopped Maker kept: Terughalen opens its theme
    // with the changes unsaved, Weggooien removes the copy (and a never saved
    // theme's folder). One is taken back at a time; the rest are asked at the
    // next start.
    void offerRecoveredWork();
    QLineEdit *pronunciationField() const { return m_spoken; }

signals:
    // The window's first frame is on the screen, and the check it left
    // waiting done: the time for what the window itself does not need.
    void firstFrameShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    // After the first frame: the check and the question it left waiting.
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's parts, laid out and wired once from the constructor.
    QVBoxLayout *makeThemeColumn();
    QHBoxLayout *makeThemeBar();
    QHBoxLayout *makeRounds();
    QHBoxLayout *makeProblemsAndPicker();
    void connectControls();
    // Undo and redo from the stack's own actions, mirrored on the buttons.
    void connectUndo();
    void openFirstTheme();
    // False when the teacher cancels: keep working on this theme.
    bool settleChanges();
    void discardNew();
    // A new theme's folder is marked as the Maker's until its first save.
    void followNewMark();
    void fillThemeList(QString select);
    void showThemeButtons();
    void showDocument();
    void showProblems();
    // The save button and the title's unsaved mark, as the undo stack stands.
    void showSaveState();
    void choose(int line, int field);
    void search(const QString &text);
    void takeFile(int line, int field, const QString &file);
    void chooseOwnFile();
    void moveOn();
    void focusSearch();
    // Where the file dialogs open: for pictures and for theme zips.
    QString pictureFolder() const;
    QString archiveFolder() const;
    void tell(const QString &text);
    QString chosenName() const;
    void showPronunciation();
    void showRecording();
    void takeRecording(const QVector<qint16> &samples);
    QString selectedFolder() const;
    ThemeEntry selectedEntry() const;

    ThemeDocument m_document;
    LibrarySearch m_library;
    pairs::PairsCheck m_checker;
    QList<ThemeEntry> m_entries;
    QListWidget *m_themes;
    QLineEdit *m_name;
    QToolButton *m_themePicture;
    QLabel *m_readOnlyHint;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_save;
    QList<CardCell *> m_cells;
    QList<QPushButton *> m_ownOnly; // rename and delete
    QListWidget *m_problemList;
    QLabel *m_target;
    QLineEdit *m_search;
    QListWidget *m_results;
    QPushButton *m_ownFile;
    QPushButton *m_sayName;
    QLineEdit *m_spoken;
    QPushButton *m_trySpoken;
    QPushButton *m_keepSpoken;
    QPushButton *m_record;
    QPushButton *m_wipe;
    QProgressBar *m_meter;
    QLabel *m_recordState;
    toolkit::Recorder *m_recorder;
    QString m_recordedName; // the name being recorded
    QString m_noMicrophone; // why nothing can be recorded; asked once
    bool m_microphoneAsked = false;
    QList<QPushButton *> m_tryLevel;
    std::unique_ptr<QTemporaryDir> m_previewFolder; // what the board plays: never the theme's own folder
    QPointer<QWidget> m_board;
    int m_line = 1; // the card the search fills; line 0: the theme's picture
    int m_field = 0;
    bool m_switching = false;
    bool m_painted = false;    // the window's first frame is out
    bool m_checkWaits = false; // for that first frame
    // The folders last chosen in, for this session.
    QString m_pictureFolder;
    QString m_archiveFolder;
    std::unique_ptr<QLockFile> m_newMark;
    QString m_markedFolder;
};

} // namespace maker
