#include "account/PlaceholderViewController.h"

#include "ui/AppFont.h"

#include <QLabel>

PlaceholderViewController::PlaceholderViewController(const QString& screenName, QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(screenName);
    setTitle(screenName);
}

void PlaceholderViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    auto* label = new QLabel(screenName(), this);
    label->setFont(AppFont::font(15));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 0, 320, 200);
}
