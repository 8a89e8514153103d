#pragma once
#include <QWidget>

namespace toolkit {

// A filled rectangle or circle with a 1-pixel border, or a "not" sign: a
// ring and a bar in the fill colour on white. Takes no mouse input: the
// pointer passes through to whatever lies behind it.
class Shape : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Rectangle, Circle, NotSign };
    Shape(QWidget *parent, Kind kind, const QColor &fill, double left, double top, double width, double height);
    // Puts the shape at its twips for its form's scale now.
    void placeAtScale();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill;
    QRectF m_twips;
};

// A horizontal or vertical line between two points in twips, the given pixels wide.
// Like a shape it takes no mouse input.
class Line : public QWidget
{
    Q_OBJECT
public:
    Line(QWidget *parent, const QColor &color, int widthPixels, double x1, double y1, double x2, double y2);
    // Puts the line at its twips, as wide as its form's scale makes it.
    void placeAtScale();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_widthPixels;
    QPointF m_from;
    QPointF m_to;
};

} // namespace toolkit
