#include "community/experts/PartnerApplicationParts.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace PartnerApplicationParts {

void addHeadText(const QString& text, QWidget* onView)
{
    QWidget* band = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 60), QColor(240, 240, 240), onView);
    band->setObjectName(QStringLiteral("headBand"));
    QLabel* label = createHintLabel(text, QRectF(20, 10, 280, 40), band);
    label->setObjectName(QStringLiteral("headText"));
}

TextField* createTextField(const QRectF& frame, const QString& placeholder, const QString& imageName, QWidget* onView)
{
    ImageView* back = CommonHelp::createImageViewWithFrame(frame, QString(), onView);
    back->setImage(ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(imageName), ThemeColor::gloablTextColor()));
    back->setUserInteractionEnabled(true);
    auto* field = new TextField(back);
    field->setGeometry(44, 0, int(frame.width()) - 44, int(frame.height()));
    field->setFrame(false);
    field->setFont(AppFont::font(13));
    field->setPlaceholder(placeholder, QColor(186, 184, 236));
    field->setCursorColor(QColor(8, 152, 255));
    field->setClearButtonEnabled(true);
    field->setStyleSheet(QStringLiteral("background: transparent;"));
    field->show();
    back->show();
    return field;
}

QLabel* createHintLabel(const QString& text, const QRectF& frame, QWidget* onView)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, Qt::black, AppFont::font(12), onView);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

Button* createApplyButton(const QString& title, const QRectF& frame, int fontSize, int cornerRadius, QWidget* onView)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), nullptr, nullptr, onView);
    button->setBackgroundColor(QColor(255, 102, 102));
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(fontSize));
    button->setCornerRadius(cornerRadius);
    return button;
}

TextView* createDescriptionBox(const QRectF& frame, QWidget* onView)
{
    QWidget* box = CommonHelp::createViewWithFrame(frame, Qt::transparent, onView);
    box->setObjectName(QStringLiteral("textPlanView"));
    box->setStyleSheet(QStringLiteral("#textPlanView { border: 1px solid %1; border-radius: 10px; }")
                           .arg(ThemeColor::gloablTextColor().name()));
    auto* text = new TextView(box);
    text->setObjectName(QStringLiteral("descriptionText"));
    text->setGeometry(5, 1, int(frame.width()) - 10, int(frame.height()) - 2);
    text->setFont(AppFont::font(14));
    text->setFrameShape(QFrame::NoFrame);
    text->setStyleSheet(QStringLiteral("background: transparent;"));
    text->show();
    box->show();
    return text;
}

QString mobileHint()
{
    return QStringLiteral("·请在上面输入您的联系电话,我们会尽快安排人员跟您联系!");
}

QString descriptionPlaceholder()
{
    return QStringLiteral("请简单描述您机构从事的服务");
}

} // namespace PartnerApplicationParts
