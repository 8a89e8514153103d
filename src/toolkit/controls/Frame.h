#pragma once
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Picture.h"

#include <memory>

namespace toolkit {

// A panel: an etched border with its caption set into the top edge, on an
// opaque background. Its children are placed relative to its inside.
class Frame : public Control
{
    Q_OBJECT
public:
    explicit Frame(QWidget *parent);

    void setCaption(const QString &caption);
    void setCaptionColor(const QColor &color);
    void setBackgroundColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_captionColor = Qt::black;
    QColor m_background = QColor(0xE0, 0xE0, 0xE0);
};

class DrawingSurface;

// A container with its own background colour and picture, drawn at the
// picture's own size from the top-left corner. One that keeps its drawing
// shows a drawing surface instead, the size of its drawing area.
class PictureBox : public Control
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent);
    ~PictureBox() override;

    void setBackgroundColor(const QColor &color);
    void setPicture(const Picture &picture);

    enum class Border { None, Sunken };
    void setBorder(Border border);
    // The box less its border.
    QRect drawingArea() const;
    // Gives the box a surface the size of its drawing area, cleared to the
    // background colour: place the box first.
    void keepDrawing();
    DrawingSurface *surface() const { return m_surface.get(); }
    // Puts the surface on the screen.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    Picture m_picture;
    Border m_border = Border::None;
    std::unique_ptr<DrawingSurface> m_surface;
};

} // namespace toolkit
