/*
 * Turns design positions in twips into widget geometry at the scale of the enclosing form.
 * placeInTwips() stores the design rectangle on the widget itself, and rescaleWindow() later reads
 * it back to place the widget again after the form's scale has changed. Controls, shapes and lines
 * hold their own twips and are asked to place themselves instead.
 */
#include "toolkit/controls/LayoutScale.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Shape.h"

#include <QFont>
#include <QRectF>
#include <QVariant>

namespace toolkit {

namespace {
// Kept on widgets that are not controls of ours, which keep their twips themselves.
const char *const TwipsProperty = "toolkit.twips";
// The font's pixel size as designed, kept once the font is first scaled.
const char *const DesignFontProperty = "toolkit.designPixelSize";

// Works from the stored design size, not the current one, so repeated rescaling adds no rounding
// drift: 13 pixels becomes 20 at factor 1.5 and 13 again at 1. Widgets without a font of their own
// are skipped, since they inherit one.
void scaleFont(QWidget *widget, double factor)
{
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QVariant design = widget->property(DesignFontProperty);
    if (!design.isValid()) {
        // A font set in points reports a pixel size of -1 and is left alone.
        if (widget->font().pixelSize() <= 0 || factor == 1.0)
            return;
        design = widget->font().pixelSize();
        widget->setProperty(DesignFontProperty, design);
    }
    QFont font = widget->font();
    font.setPixelSize(qMax(1, static_cast<int>(std::lround(design.toInt() * factor))));
    if (font != widget->font())
        widget->setFont(font);
}
} // namespace

LayoutScale layoutScale(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const auto *form = qobject_cast<const Form *>(window);
    // The form itself gets the default scale, as does a widget whose window is no Form.
    if (!form || form == widget)
        return {};
    LayoutScale scale = form->layoutScale();
    // A deeper widget is positioned relative to a parent that has already been moved by the
    // origin; adding it again would shift the widget twice.
    if (widget->parentWidget() != window)
        scale.origin = QPoint();
    return scale;
}

void placeInTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setProperty(TwipsProperty, QRectF(left, top, width, height));
    widget->setGeometry(layoutScale(widget).rect(left, top, width, height));
}

void rescaleWindow(QWidget *window)
{
    const auto *form = qobject_cast<const Form *>(window);
    const double factor = form ? form->layoutScale().factor : 1.0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        scaleFont(widget, factor);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            scaleCheckMark(button, factor);
        if (auto *control = qobject_cast<Control *>(widget)) {
            control->placeAtScale();
        } else if (auto *shape = qobject_cast<Shape *>(widget)) {
            shape->placeAtScale();
        } else if (auto *line = qobject_cast<Line *>(widget)) {
            line->placeAtScale();
        } else {
            const QVariant twips = widget->property(TwipsProperty);
            // A widget that never went through placeInTwips() keeps its geometry.
            if (twips.isValid()) {
                const QRectF r = twips.toRectF();
                widget->setGeometry(layoutScale(widget).rect(r.left(), r.top(), r.width(), r.height()));
            }
        }
        widget->update();
    }
}

} // namespace toolkit
