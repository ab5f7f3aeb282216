#include "community/circles/CircleContact.h"

#include "account/rules/ChatAccountCredentials.h"
#include "community/rules/Circle.h"
#include "platform/kit/Button.h"
#include "platform/kit/ViewController.h"
#include "ui/AppFont.h"
#include "ui/ChatOpener.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

#include <QPointer>

Button* CircleContact::addButton(const QRectF& frame, const Circle& circle, ViewController* page)
{
    const QString partner = circle.usernameIm().trimmed();
    if (partner.isEmpty() || circle.manageFlag() == 1 || partner == ChatAccountCredentials::username())
        return nullptr;
    QPointer<ViewController> shown(page);
    const QString title = circle.clubName();
    Button* button = CommonHelp::createButtonWithFrameAndTitle(
        frame, QStringLiteral("发消息"), QString(),
        [shown, partner, title] {
            if (shown)
                ChatOpener::openWithPartner(shown->navigationController(), partner, title);
        },
        page, page);
    button->setObjectName(QStringLiteral("contactButton"));
    button->setBackgroundColor(ThemeColor::gloablTextColor());
    button->setCornerRadius(5);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(15));
    return button;
}
