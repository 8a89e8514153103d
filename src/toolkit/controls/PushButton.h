#pragma once
#include <QPushButton>

namespace toolkit {

// A push button in the platform's look whose caption wraps at the button's
// width, as a long caption on a narrow button does. An "&" in the caption
// marks the access key (Alt + that letter presses the button).
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    PushButton(QWidget *parent, const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace toolkit
