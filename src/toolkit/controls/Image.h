#pragma once
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Picture.h"

namespace toolkit {

// Shows a picture: stretched to fill the control, or at the picture's own size.
class Image : public Control
{
    Q_OBJECT
public:
    explicit Image(QWidget *parent, bool stretch = false);

    Picture picture() const { return m_picture; }
    void setPicture(const Picture &picture);
    void clearPicture() { setPicture(Picture()); }

    void setSingleBorder(bool on);
    // A thick outline drawn over the edge of the picture; an invalid colour: none.
    void setOutline(const QColor &color);
    QColor outline() const { return m_outline; }

    QPixmap dragImage() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize shownSize() const;

    Picture m_picture;
    bool m_stretch;
    bool m_border = false;
    QColor m_outline;
};

} // namespace toolkit
