#pragma once
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace toolkit {

void placeWidget(QWidget *widget, double left, double top, double width, double height);

// A push button in the graphical style: a raised face in its own colour.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    CommandButton(QWidget *parent, const QString &caption, const QColor &face);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};

// Option buttons with the same parent form one group: one of them is selected.
QRadioButton *makeOptionButton(QWidget *parent, const QString &caption, const QColor &background, const QColor &text);
// When the caption is cut off at the control's size, narrows the gap between
// the indicator and the caption just enough (never the text or the control).
void keepCaptionWhole(QRadioButton *button);
// Draws an option button's or a check box's mark, and the gap after it, at a
// form's scale.
void scaleCheckMark(QAbstractButton *button, double factor);
QCheckBox *makeCheckBox(QWidget *parent, const QString &caption, const QColor &background, const QColor &text);

} // namespace toolkit
