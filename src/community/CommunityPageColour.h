#pragma once

#include <QColor>

class QWidget;

// The light grey behind the community's pages and panels.
namespace CommunityPageColour {
inline const QColor grey(250, 250, 250);
// Fills the widget's own background with it.
void fill(QWidget* widget);
}
