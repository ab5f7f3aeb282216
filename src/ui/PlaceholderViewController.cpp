#include "ui/PlaceholderViewController.h"

#include "platform/kit/Label.h"
#include "ui/AppFont.h"
#include "ui/PageBackground.h"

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
    PageBackground::fill(this);
    auto* label = new Label(title(), this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppFont::font(17));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(153, 153, 153));
    label->setPalette(colours);
    label->setGeometry(0, 150, 320, 40);
    label->show();
}
