#pragma once

#include <QColor>

class QWidget;

// The light grey ground behind most of the app's pages and their panels.
namespace PageBackground {
inline const QColor grey(250, 250, 250);
// Fills the widget's own background with the colour.
void fill(QWidget* widget, const QColor& colour = grey);
}
