#pragma once
#include "toolkit/controls/Control.h"

namespace toolkit {

// Text on a transparent or coloured background, drawn from the top edge.
class Label : public Control
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color); // an invalid colour: transparent
    void setAlignment(Qt::Alignment horizontal);
    void setWordWrap(bool on);
    void setAutoSize(bool on); // grows or shrinks to its text, keeping its left and top
    void setLabelFont(const QFont &font);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();

    QString m_caption;
    QColor m_textColor = Qt::black;
    QColor m_background;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
    bool m_autoSize = false;
};

// A bold "Arial" label at its place, in its colour and size, with its caption.
Label *makeLabel(QWidget *parent, double left, double top, double width, double height, const QColor &color,
                 double points, Qt::Alignment alignment, const QString &caption);

} // namespace toolkit
