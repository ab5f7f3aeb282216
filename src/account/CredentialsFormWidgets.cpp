#include "account/CredentialsFormWidgets.h"

#include "platform/kit/ScrollView.h"
#include "platform/kit/ScreenProfile.h"

#include "account/VerificationCodeFlow.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

QColor CredentialsFormWidgets::themeColor()
{
    const QColor theme = ThemeColor::gloablTextColor();
    return theme.isValid() ? theme : cursorBlue();
}

QColor CredentialsFormWidgets::cursorBlue()
{
    return QColor(8, 152, 255);
}

QColor CredentialsFormWidgets::placeholderColor()
{
    return QColor(186, 184, 236);
}

QImage CredentialsFormWidgets::tinted(const QString& imageName, Tint tint)
{
    const QImage image = ImageLibrary::imageNamed(imageName);
    return tint == Tint::Luminosity ? ImageHelpers::imageWithLuminosityColor(image, themeColor())
                                    : ImageHelpers::imageWithTintColor(image, themeColor());
}

ImageView* CredentialsFormWidgets::fieldBox(const QRectF& frame, const QString& imageName, Tint tint, QWidget* parent)
{
    auto* box = new ImageView(tinted(imageName, tint), parent);
    box->setGeometry(frame.toRect());
    box->setUserInteractionEnabled(true);
    box->show();
    return box;
}

TextField* CredentialsFormWidgets::textField(const QRectF& frame, const QString& placeholder, int fontSize,
                                                    QWidget* box)
{
    auto* field = new TextField(box);
    field->setGeometry(frame.toRect());
    field->setPlaceholder(placeholder);
    field->setFont(AppFont::font(fontSize));
    field->setCursorColor(cursorBlue());
    field->show();
    return field;
}

Button* CredentialsFormWidgets::themeButton(const QRectF& frame, const QString& title, int fontSize, qreal cornerRadius,
                                            QWidget* parent)
{
    auto* button = new Button(parent);
    button->setGeometry(frame.toRect());
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(fontSize));
    button->setBackgroundColor(themeColor());
    button->setCornerRadius(cornerRadius);
    button->show();
    return button;
}

Button* CredentialsFormWidgets::informButton(const QRectF& frame, std::function<void()> action, QObject* target,
                                             QWidget* parent)
{
    Button* button = CommonHelp::createButtonWithFrameAndImageName(frame, QString(), std::move(action), target, parent);
    button->setObjectName(QStringLiteral("conformButton"));
    button->setBackgroundImage(tinted(QStringLiteral("register_inform_button.png"), Tint::Luminosity));
    button->setTitle(QStringLiteral("确定"));
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(17));
    return button;
}

QWidget* CredentialsFormWidgets::iconBox(const QRectF& frame, const QString& iconName, const QString& name,
                                         QWidget* parent)
{
    QWidget* box = CommonHelp::createViewWithFrame(frame, Qt::transparent, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { border: 1px solid %2; border-radius: 6px; }")
                           .arg(name, themeColor().name()));
    auto* icon = new ImageView(tinted(iconName, Tint::Flat), box);
    icon->setGeometry(10, 10, 24, 24);
    icon->show();
    return box;
}

ImageView* CredentialsFormWidgets::codeMark(const QRectF& codeBoxFrame, QWidget* parent)
{
    auto* mark = new ImageView(parent);
    mark->setObjectName(QStringLiteral("identifyCodeVerifySign"));
    mark->setGeometry(qRound(codeBoxFrame.right() + 10), qRound(codeBoxFrame.top() + 11), 22, 22);
    mark->show();
    return mark;
}

ScrollView* CredentialsFormWidgets::formScrollView(const QString& name, int slideRoom, QWidget* parent)
{
    auto* form = new ScrollView(parent);
    form->setObjectName(name);
    const QSize page(320, ScreenProfile::pageHeight());
    form->setGeometry(QRect(QPoint(0, 0), page));
    form->setContentSize(page);
    form->setContentInset(QMargins(0, 0, 0, slideRoom));
    form->setScrollEnabled(false);
    form->show();
    return form;
}

CredentialsFormWidgets::CodeRow CredentialsFormWidgets::qqCodeRow(qreal top, QWidget* parent)
{
    const QRectF codeFrame(23, top, 100, 44);
    TextField* field = textField(codeFrame, QStringLiteral("输入验证码"), 15, parent);
    field->setObjectName(QStringLiteral("identifyingCodeTextField"));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid %1; border-radius: 5px; }")
                             .arg(themeColor().name()));
    field->setCursorColor(themeColor());
    field->setAlignment(Qt::AlignCenter);
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    ImageView* mark = codeMark(codeFrame, parent);
    Button* button = themeButton(QRectF(200, top, 100, 44), VerificationCodeFlow::idleTitle(), 15, 10, parent);
    button->setObjectName(QStringLiteral("getIdentifyingCodeButton"));
    return {field, mark, button};
}
