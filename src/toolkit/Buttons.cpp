/*
 * Places widgets by twips and makes the toolkit's buttons. CommandButton paints itself entirely
 * from its face colour, while option buttons and check boxes leave the drawing to the style and
 * get their colours through the palette. keepCaptionWhole can then narrow an option button's gap
 * to fit its caption.
 */
#include "toolkit/Buttons.h"
#include "toolkit/Twips.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace toolkit {

void placeWidget(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

CommandButton::CommandButton(QWidget *parent, const QString &caption, const QColor &face)
    : QPushButton(caption, parent)
    , m_face(face)
{
}

void CommandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown();
    painter.fillRect(r, m_face);
    // Swapping the two edge colours while the button is down makes the raised face look sunken;
    // the caption moves one pixel along with it.
    const QColor light = down ? m_face.darker(160) : Qt::white;
    const QColor dark = down ? Qt::white : m_face.darker(160);
    painter.setPen(Qt::black);
    // A one-pixel pen draws a rectangle's right and bottom edges just outside its size, so it is
    // made one smaller to stay within the widget.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(light);
    // The light lines stop at width - 3 and height - 3, which leaves the corners they share with
    // the dark lines to the dark ones.
    painter.drawLine(1, 1, r.width() - 3, 1);
    painter.drawLine(1, 1, 1, r.height() - 3);
    painter.setPen(dark);
    painter.drawLine(1, r.height() - 2, r.width() - 2, r.height() - 2);
    painter.drawLine(r.width() - 2, 1, r.width() - 2, r.height() - 2);
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    const QRect textBox = down ? r.translated(1, 1) : r;
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

namespace {
template<typename Button>
Button *makeColouredButton(QWidget *parent, const QString &caption, const QColor &background, const QColor &text)
{
    auto *button = new Button(caption, parent);
    QPalette palette = button->palette();
    // Buttons fill with the Button role and write with ButtonText.
    for (auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, background);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, text);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    return button;
}
} // namespace

QRadioButton *makeOptionButton(QWidget *parent, const QString &caption, const QColor &background, const QColor &text)
{
    return makeColouredButton<QRadioButton>(parent, caption, background, text);
}

namespace {
class NarrowSpacingStyle : public QProxyStyle
{
public:
    // Over the button's own style, so only the gap differs from its neighbours.
    NarrowSpacingStyle(const QString &baseStyle, int spacing)
        : QProxyStyle(baseStyle)
        , m_spacing(spacing)
    {
    }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_RadioButtonLabelSpacing)
            return m_spacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_spacing;
};

int captionRoom(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style works out what is left for the caption once the indicator and the gap are taken
    // off the button's present size.
    return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
}
} // namespace

// Call this once the button has its final size, font and caption, since all three are measured
// here. A caption 4 pixels too wide with a gap of 6 gets a gap of 2; one 8 too wide gets 0, the
// least possible, and stays 2 short.
void keepCaptionWhole(QRadioButton *button)
{
    const int shortBy = button->fontMetrics().horizontalAdvance(button->text()) - captionRoom(button);
    if (shortBy <= 0)
        return;
    const int spacing = button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    // Passing the style's name lets the proxy create a base of its own; given the style object, it
    // would take ownership of a style that other widgets share.
    auto *style = new NarrowSpacingStyle(button->style()->name(), qMax(0, spacing - shortBy));
    // setStyle does not take ownership, so the button becomes the parent that deletes the style.
    style->setParent(button);
    button->setStyle(style);
}

QCheckBox *makeCheckBox(QWidget *parent, const QString &caption, const QColor &background, const QColor &text)
{
    return makeColouredButton<QCheckBox>(parent, caption, background, text);
}

} // namespace toolkit
