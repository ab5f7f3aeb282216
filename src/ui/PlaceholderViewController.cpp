#include "ui/PlaceholderViewController.h"

#include "platform/kit/Label.h"
#include "ui/AppFont.h"

#include <QLabel>

PlaceholderViewController::PlaceholderViewController(const QString& title, QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setTitle(title);
    setObjectName(QStringLiteral("placeholder"));
}

void PlaceholderViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("background-color: rgb(250, 250, 250);"));
    auto* label = new Label(title(), this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppFont::font(17));
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); background: transparent;"));
    label->setGeometry(0, 150, 320, 40);
    label->show();
}
