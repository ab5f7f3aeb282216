#pragma once

#include <QFileDialog>

// The file picker that stands in for the photo album: Qt's own dialog in Chinese, embedded in a
// screen so it never opens a window of its own or blocks. It lists pictures only and opens in the
// user's pictures folder (the home folder when there is none). While the keyboard is up it ends
// where the keys begin.
namespace PictureFileDialog {

QString startFolder();

QFileDialog* embed(QWidget* screen, QFileDialog::FileMode mode);

} // namespace PictureFileDialog
