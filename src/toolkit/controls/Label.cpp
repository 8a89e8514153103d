/*
 * Keeps a caption with its colours, font and alignment, and paints them over an optional
 * background. A change to the caption or the font passes through fitToText(), which resizes the
 * label when auto-size is on; the other setters just ask for a repaint or leave the size alone.
 */
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/LayoutScale.h"

#include <QPainter>

namespace toolkit {

Label::Label(QWidget *parent)
    : Control(parent)
{
}

void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    fitToText();
    update();
}

void Label::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Label::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void Label::setAlignment(Qt::Alignment horizontal)
{
    m_alignment = horizontal;
    update();
}

void Label::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void Label::setLabelFont(const QFont &f)
{
    setFont(f);
    fitToText();
    update();
}

// Measures the caption as a single line, so word wrap has no part in the size it gives.
void Label::fitToText()
{
    if (!m_autoSize)
        return;
    // The font is drawn at the form's scale; the twips are the design's.
    const QFontMetrics metrics(font());
    // Metrics come from the scaled font, so dividing by the factor returns to design pixels: text
    // 150 pixels wide at factor 1.5 is stored as 100.
    resizePixels(QSizeF(metrics.horizontalAdvance(m_caption), metrics.height()) / layoutScale(this).factor);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    painter.setPen(m_textColor);
    int flags = int(m_alignment) | Qt::AlignTop;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, m_caption);
}

Label *makeLabel(QWidget *parent, double left, double top, double width, double height, const QColor &color,
                 double points, Qt::Alignment alignment, const QString &caption)
{
    auto *label = new Label(parent);
    // Auto-size is off in a new label, so the font and caption set below leave this size as it is.
    label->place(left, top, width, height);
    label->setTextColor(color);
    label->setLabelFont(layoutFont("Arial", points, true));
    label->setAlignment(alignment);
    label->setCaption(caption);
    return label;
}

} // namespace toolkit
