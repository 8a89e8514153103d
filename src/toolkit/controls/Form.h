#pragma once
#include "toolkit/controls/Twips.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

class QScreen;

namespace toolkit {

// A top-level window with a fixed layout in twips.
class Form : public QWidget
{
    Q_OBJECT
public:
    enum Style {
        MainWindow, // a title bar without buttons, shown in the task bar
        Borderless, // no title bar, not in the task bar
        ToolWindow, // a fixed tool-window border with a caption and no buttons, not in the task bar
        Ordinary,   // a window like any other: the user moves, resizes, minimises and closes it
    };
    explicit Form(Style style);

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    void setBackgroundColor(const QColor &color);
    // The client size in twips, centred on the screen; on a smaller screen
    // the top-left part shows.
    void setRestoredClientSize(double width, double height);
    // Shows the window over the screen's available area, less the frame the
    // window manager adds, at a size the user can't change, and keeps it so
    // when that area changes. This is what a maximised window with a fixed
    // border looks like; a window manager would let the user resize a
    // maximised window, and without one maximising does nothing.
    void showCoveringScreen();
    // Closes the window for real; the window manager's close button only
    // calls closeButtonPressed().
    virtual void closeForm();

    // A client size in twips that the user can't change.
    void setFixedClientSize(double width, double height);
    // The window's outer top-left corner, in twips on the screen.
    void placeOnScreen(double left, double top);
    // Once closed, the window is deleted from the event loop.
    void setDeleteOnClose(bool on);
    // Keeps this window above its owner, not modal and out of the task bar;
    // call it before the window is first shown.
    void setOwner(Form *owner);

    // Draws the controls scaled by one factor so that the top-left width x
    // height twips of the layout fill the client area, centred, whatever its
    // size; the rest shows the background. An empty value: as designed.
    void setLayoutFit(std::optional<QSizeF> twips);
    LayoutScale layoutScale() const { return m_layoutScale; }

    // Puts the widgets in this stacking order, the first in front.
    static void stackFrontToBack(const QList<QWidget *> &widgets);

    // The yield at the end of a step of this window: handles the events that
    // are pending, then returns. Those events may close the window, but it is
    // not deleted before the step has returned.
    void processPendingEvents();
    // Closes the window for real and deletes it once no step of its own is
    // running (a yield of the window may be under way further up the stack).
    void closeAndDeleteLater();
    // Closes the window for real and gives its native window and back buffer
    // back, for a window that is not shown again but whose object lives on.
    void closeForGood();

protected:
    virtual void closeButtonPressed() {}
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void coverScreen();
    void followScreen(QScreen *screen);
    // Undoes what the window manager let the user do but a child must not:
    // a minimised or rolled-up window comes back as it was.
    void comeBack();
    void renewOwnedWindows();
    void fitLayout();

    Style m_style;
    QPointer<Form> m_owner;
    QList<QPointer<Form>> m_ownedWindows;
    bool m_renewOwned = false;
    bool m_comingBack = false;

    bool m_closing = false;
    int m_yields = 0;
    bool m_deletePending = false;
    bool m_coversScreen = false;
    QRect m_coveredArea;
    QMargins m_coveredFrame;
    QMetaObject::Connection m_screenArea;
    std::optional<QSizeF> m_layoutFit;
    LayoutScale m_layoutScale;
};

} // namespace toolkit
