/*
 * Makes push buttons painted by hand, and radio buttons and check boxes coloured through their
 * palette. The latter two keep the style they came with until a gap or a mark has to change; then
 * the button gets a proxy style of its own that answers the size queries. keepCaptionWhole() and
 * scaleCheckMark() set different values on that same proxy, so neither undoes the other.
 */
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/LayoutScale.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <cmath>

namespace toolkit {

void placeWidget(QWidget *widget, double left, double top, double width, double height)
{
    placeInTwips(widget, left, top, width, height);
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
    // Swapping the two edge colours while pressed makes the raised face look sunken.
    const QColor light = down ? m_face.darker(160) : Qt::white;
    const QColor dark = down ? Qt::white : m_face.darker(160);
    painter.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past its rectangle, so a 100 pixel wide button
    // needs a 99 pixel rectangle to keep its right edge in view.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(light);
    // Stops at width - 3: the corner at width - 2 belongs to the dark right edge.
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
    // Radio buttons and check boxes don't fill their own background; this makes Qt fill it from
    // the Window role set above.
    button->setAutoFillBackground(true);
    return button;
}
} // namespace

QRadioButton *makeOptionButton(QWidget *parent, const QString &caption, const QColor &background, const QColor &text)
{
    return makeColouredButton<QRadioButton>(parent, caption, background, text);
}

namespace {
// Over the button's own style, so only what is set here differs from its
// neighbours: a narrower gap before the caption, and the check mark and the
// gap at the scale of the button's form.
class ButtonStyle : public QProxyStyle
{
public:
    explicit ButtonStyle(const QString &baseStyle)
        : QProxyStyle(baseStyle)
    {
    }
    void setSpacing(int spacing) { m_spacing = spacing; }
    void setFactor(double factor) { m_factor = factor; }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // A negative m_spacing means none was set, and the base style's gap counts.
        int value = (metric == PM_RadioButtonLabelSpacing && m_spacing >= 0)
                        ? m_spacing
                        : QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            // The factor comes after the choice of gap, so a gap narrowed to 4 becomes 6 at a
            // factor of 1.5.
            return static_cast<int>(std::lround(value * m_factor));
        default:
            return value;
        }
    }

private:
    int m_spacing = -1;
    double m_factor = 1.0;
};

ButtonStyle *buttonStyle(QAbstractButton *button)
{
    // ButtonStyle has no Q_OBJECT, so qobject_cast can't find it.
    if (auto *own = dynamic_cast<ButtonStyle *>(button->style()))
        return own;
    // The base goes by name, so the proxy makes its own instance; given the pointer, it would take
    // ownership of a style other widgets may share.
    auto *style = new ButtonStyle(button->style()->name());
    // setStyle() takes no ownership; as the button's child the proxy goes when the button goes.
    style->setParent(button);
    button->setStyle(style);
    return style;
}

int captionRoom(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
}
} // namespace

void keepCaptionWhole(QRadioButton *button)
{
    const int shortBy = button->fontMetrics().horizontalAdvance(button->text()) - captionRoom(button);
    if (shortBy <= 0)
        return;
    const int spacing = button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    // With a gap of 6, a caption 4 pixels too wide leaves a gap of 2, and one 9 pixels too wide
    // leaves 0 and is still cut off.
    buttonStyle(button)->setSpacing(qMax(0, spacing - shortBy));
}

void scaleCheckMark(QAbstractButton *button, double factor)
{
    if (!qobject_cast<QRadioButton *>(button) && !qobject_cast<QCheckBox *>(button))
        return;
    // A button never scaled keeps its style untouched.
    if (factor == 1.0 && !dynamic_cast<ButtonStyle *>(button->style()))
        return;
    buttonStyle(button)->setFactor(factor);
    button->update();
}

QCheckBox *makeCheckBox(QWidget *parent, const QString &caption, const QColor &background, const QColor &text)
{
    return makeColouredButton<QCheckBox>(parent, caption, background, text);
}

} // namespace toolkit
