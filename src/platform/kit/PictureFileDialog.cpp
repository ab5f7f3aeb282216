#include "platform/kit/PictureFileDialog.h"

#include "platform/kit/KeyboardClearance.h"
#include "platform/kit/QtTranslations.h"

#include <QDir>
#include <QStandardPaths>

namespace PictureFileDialog {

QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QFileDialog* embed(QWidget* screen, QFileDialog::FileMode mode)
{
    QtTranslations::installChinese();
    auto* dialog = new QFileDialog(screen);
    dialog->setObjectName(QStringLiteral("pictureFileDialog"));
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(mode);
    dialog->setNameFilter(QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    dialog->setDirectory(startFolder());
    dialog->setGeometry(screen->rect());
    // Its name field's keys leave "打开" and "取消" in sight above them.
    KeyboardClearance::keep(dialog, KeyboardClearance::Way::Shorten);
    dialog->show();
    return dialog;
}

} // namespace PictureFileDialog
