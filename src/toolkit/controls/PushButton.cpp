/*
 * Paints the style's bevel first and the caption separately on top, so that the text can wrap.
 */
#include "toolkit/controls/PushButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace toolkit {

PushButton::PushButton(QWidget *parent, const QString &caption)
    : QPushButton(caption, parent)
{
}

void PushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const int shift = isDown() ? 1 : 0;
    // Pressed, the margins become 5, 3, -3 and -1: the text box moves one pixel right and down
    // without changing size, so the wrapping stays the same.
    const QRect textBox = rect().adjusted(4 + shift, 2 + shift, -4 + shift, -2 + shift);
    painter.drawItemText(textBox, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
}

} // namespace toolkit
