#pragma once
#include <QWidget>

namespace toolkit {

class Picture;

enum class DragState { Enter, Over, Leave };

// A control of a form: placed in twips, carries a Tag, and tells its mouse,
// click and drag events by signals. Drag events come from DragController.
class Control : public QWidget
{
    Q_OBJECT
public:
    explicit Control(QWidget *parent);

    // The place and size in twips, kept as set: only the drawing rounds them
    // to whole pixels.
    void place(double left, double top, double width, double height);
    void setTop(double top);
    // Moves to a left and top; the size stays.
    void moveTo(double left, double top);
    double leftTwips() const { return m_left; }
    double topTwips() const { return m_top; }
    double widthTwips() const { return m_width; }
    double heightTwips() const { return m_height; }
    // The cursor picture with its hot spot, as the pointer over this control.
    void setPointer(const Picture &cursorPicture, QPoint hotSpot);
    // Puts the control at its twips for its form's scale now.
    void placeAtScale();

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // Where the last press on this control was, in its own coordinates.
    QPoint pressPoint() const { return m_pressPoint; }

    // What a drag of this control shows under the pointer.
    virtual QPixmap dragImage() { return grab(); }

    // Runs the control's click handlers as a press and release of the mouse
    // on it do: for Enter and Space on the keyboard.
    void click();

    // Called by DragController while another control is dragged.
    void reportDragOver(DragState state) { emit dragOver(state); }
    void reportDrop() { emit dragDropped(); }

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseMoved();
    void clicked();
    void dragOver(toolkit::DragState state);
    void dragDropped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

protected:
    // A control that takes its picture's size keeps its twips in step; the
    // size is in the design's pixels.
    void resizePixels(QSizeF size);
    // The size it was laid out at, in the design's pixels, before a picture
    // resized it.
    QSize placedSize() const { return m_placedSize; }

private:
    QSize m_placedSize;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    QString m_tag;
    bool m_pressed = false;
    QPoint m_pressPoint;
};

} // namespace toolkit
