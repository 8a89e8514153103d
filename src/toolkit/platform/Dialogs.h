#pragma once
#include <QString>

class QWidget;

namespace toolkit {

// The standard modal text prompt. OK gives the field's text; Cancel or
// closing the dialog gives the empty string.
QString askText(QWidget *parent, const QString &title, const QString &prompt);

} // namespace toolkit
