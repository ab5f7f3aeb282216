#pragma once

#include <QFileDialog>

// The file picker that stands in for the photo album: Qt's own dialog, embedded in a screen so
// it never opens a window of its own or blocks.
namespace PictureFileDialog {

QFileDialog* embed(QWidget* screen, QFileDialog::FileMode mode);

} // namespace PictureFileDialog
