#include "platform/kit/PictureFileDialog.h"

#include <QStandardPaths>

namespace PictureFileDialog {

QFileDialog* embed(QWidget* screen, QFileDialog::FileMode mode)
{
    auto* dialog = new QFileDialog(screen);
    dialog->setObjectName(QStringLiteral("pictureFileDialog"));
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(mode);
    dialog->setNameFilter(QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty())
        dialog->setDirectory(pictures);
    dialog->setGeometry(screen->rect());
    dialog->show();
    return dialog;
}

} // namespace PictureFileDialog
