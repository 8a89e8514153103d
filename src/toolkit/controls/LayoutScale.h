#pragma once
#include "toolkit/controls/Twips.h"

class QWidget;

namespace toolkit {

// The scale a widget is drawn at: that of its form, with the origin only for
// the form's own children (a control in a panel lies from the panel's inside).
// A widget outside any form is drawn as designed.
LayoutScale layoutScale(const QWidget *widget);

// Puts a widget at its place in twips and keeps that place, so a new scale
// of its form can put it there again.
void placeInTwips(QWidget *widget, double left, double top, double width, double height);

// Puts every widget of the window at its place for the window's scale now,
// with its font and its check marks at the same scale.
void rescaleWindow(QWidget *window);

} // namespace toolkit
