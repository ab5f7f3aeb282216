#include "chat/CreatedCircleDetailsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "store/DBUser.h"
#include "ui/AnsweredRequestReturn.h"
#include "ui/AppFont.h"
#include "ui/PageChrome.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

CreatedCircleDetailsViewController::CreatedCircleDetailsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreatedCircleDetailsViewController"));
    setTitle(QStringLiteral("圈子详情"));
}

void CreatedCircleDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);

    QString name = m_circle.value(QStringLiteral("club_name")).toString();
    if (name.isEmpty())
        name = m_circle.value(QStringLiteral("name")).toString();
    QLabel* title = CommonHelp::createLabelWithFrame(QRectF(20, 20, 280, 30), name, ThemeColor::gloablTextColor(),
                                                     AppFont::font(17), this);
    title->setObjectName(QStringLiteral("circleName"));
    QLabel* intro = CommonHelp::createLabelWithFrame(QRectF(20, 60, 280, 80),
                                                     m_circle.value(QStringLiteral("introduction")).toString(),
                                                     QColor(102, 102, 102), AppFont::font(13), this);
    intro->setObjectName(QStringLiteral("circleIntroduction"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (m_from != 2)
        return;
    auto button = [this](const QString& text, const QString& objectName, int x, const QColor& colour) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(objectName);
        b->setGeometry(x, 160, 120, 40);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; font-size: 15px; }")
                             .arg(colour.name()));
        return b;
    };
    m_agree = button(QStringLiteral("同意"), QStringLiteral("agreeButton"), 30, ThemeColor::gloablTextColor());
    m_refuse = button(QStringLiteral("拒绝"), QStringLiteral("refuseButton"), 170, QColor(160, 160, 160));
    connect(m_agree, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_refuse, &QPushButton::clicked, this, [this] { answer(false); });
}

void CreatedCircleDetailsViewController::answer(bool agree)
{
    if (m_sending)
        return;
    if (!Reachability::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_sending = true;
    QVariantMap params{{QStringLiteral("user_id"), DBUser().getUserServerID()},
                       {QStringLiteral("club_id"), m_circle.value(QStringLiteral("club_id"))},
                       {QStringLiteral("id"), m_msguuid},
                       {QStringLiteral("request_flag"), agree ? QStringLiteral("1") : QStringLiteral("0")}};
    QPointer<CreatedCircleDetailsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_check(
        params, [self](const QVariant&, const std::optional<ClientError>& error) {
            if (!self)
                return;
            self->m_sending = false;
            if (error) {
                RequestFailure::handle(self, error);
                return;
            }
            self->answered();
        });
}

void CreatedCircleDetailsViewController::answered()
{
    AnsweredRequestReturn::storeAndReturn(this, m_msguuid);
}
