#pragma once
#include "toolkit/Control.h"
#include "toolkit/Picture.h"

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

// A container with its own background colour and picture, drawn at the
// picture's own size from the top-left corner.
class PictureBox : public Control
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent);

    void setBackgroundColor(const QColor &color);
    void setPicture(const Picture &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    Picture m_picture;
};

} // namespace toolkit
