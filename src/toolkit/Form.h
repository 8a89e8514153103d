#pragma once
#include <QWidget>
#include <QList>

namespace toolkit {

// A top-level window with a fixed layout in twips.
class Form : public QWidget
{
    Q_OBJECT
public:
    enum Style {
        MainWindow, // a title bar without buttons, shown in the task bar
        Borderless, // no title bar, not in the task bar
    };
    explicit Form(Style style);

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    void setBackgroundColor(const QColor &color);
    // The client size in twips, centred on the screen.
    void setRestoredClientSize(double width, double height);
    // Closes the window for real; the window manager's close button only
    // calls closeButtonPressed().
    void closeForm();

    // Puts the widgets in this stacking order, the first in front.
    static void stackFrontToBack(const QList<QWidget *> &widgets);

protected:
    virtual void closeButtonPressed() {}
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};

} // namespace toolkit
