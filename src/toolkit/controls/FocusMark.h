#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

namespace toolkit {

// The keyboard's mark: a thick outline round the control of a window that has
// the focus, drawn by the window itself rather than by the style. It shows once
// a key is pressed in the window and hides at the next press of the mouse or a
// finger, so a child who plays with the mouse sees the window as ever. A
// marked control with a tooltip shows it beside the mark for as long as the
// mark stays (a platform tooltip would vanish at the key's release).
class FocusMark : public QWidget
{
    Q_OBJECT
public:
    explicit FocusMark(QWidget *window);

    // The control the mark is round, or none while it is hidden.
    QWidget *markedWidget() const;
    // The tooltip shown beside the mark, or empty.
    QString shownTip() const;
    // Dark enough on pale yellow and on light grey alike.
    static QColor color();
    // How wide the outline is, and how far it reaches outside the control: a
    // card or a target gives up its edge, a small control keeps its caption clear.
    static constexpr int Width = 6;
    static int outside(QSize control);

    // Switches scanning the board: the mark stays round the widget lit,
    // wider and in the colour given, whatever the focus and the mouse do;
    // none gives the keyboard its mark back.
    void setScanned(QWidget *widget, int width, const QColor &color);
    QWidget *scannedWidget() const { return m_scanned; }
    QColor scanColor() const { return m_scanColor; }
    int scanWidth() const { return m_scanWidth; }

signals:
    // A key brought the mark up, before that key reaches its window: the
    // key shows where the focus is rather than moving it on.
    void appeared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setKeyboardInUse(bool inUse);
    void follow();
    void placeTip(QWidget *marked);

    QWidget *m_window;
    QLabel *m_tip;
    bool m_keyboardInUse = false;
    QPointer<QWidget> m_scanned;
    int m_scanWidth = Width;
    QColor m_scanColor;
};

} // namespace toolkit
