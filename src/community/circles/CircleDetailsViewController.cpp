#include "community/circles/CircleDetailsViewController.h"

#include "community/circles/CircleContact.h"
#include "community/circles/CircleJoinExitRequest.h"
#include "community/rules/CircleRowRules.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

namespace {

QLabel* detailsLine(const QRectF& frame, const QString& text, const QColor& colour, int points, QWidget* parent,
                    const QString& name)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, AppFont::font(points), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

CircleDetailsViewController::CircleDetailsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleDetailsViewController"));
}

void CircleDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("圈子详情"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));

    ImageView* head = CommonHelp::createImageViewWithFrame(QRectF(15, 15, 65, 65), QString(), this);
    head->setObjectName(QStringLiteral("circleHead"));
    head->setCornerRadius(32.5);
    head->setMasksToBounds(true);
    head->setContentMode(ImageView::ContentMode::AspectFill);
    if (m_circle.avatar().isEmpty())
        head->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")));
    else
        head->setImageWithURL(QUrl(m_circle.avatar()),
                              ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65.png")));
    QString name = m_circle.clubName();
    if (!m_circle.clubCode().isEmpty())
        name += QStringLiteral("(") + m_circle.clubCode() + QStringLiteral(")");
    detailsLine(QRectF(95, 20, 210, 20), name, Qt::black, 15, this, QStringLiteral("circleName"));
    detailsLine(QRectF(95, 50, 210, 20), QStringLiteral("成员 ") + NumberText::integer(m_circle.memberCount()),
                QColor(102, 102, 102), 12, this, QStringLiteral("memberCount"));
    CommonHelp::createViewWithFrame(QRectF(0, 95, 320, 1), QColor(223, 223, 223), this);
    detailsLine(QRectF(15, 105, 290, 80), m_circle.circleDescription(), Qt::black, 13, this,
                QStringLiteral("circleSlogan"));
    int y = 195;
    const struct {
        const char* title;
        QString value;
    } contacts[] = {{"联系人：", m_circle.contact()}, {"电话：", m_circle.tel()}, {"地址：", m_circle.address()}};
    for (const auto& line : contacts) {
        if (line.value.isEmpty())
            continue;
        detailsLine(QRectF(15, y, 290, 20), QString::fromUtf8(line.title) + line.value, QColor(102, 102, 102), 12, this,
                    QStringLiteral("contactLine"));
        y += 25;
    }
    if (CircleContact::addButton(QRectF(20, y + 20, 280, 40), m_circle, this))
        y += 60;
    // The maker does not leave his own circle; he dissolves it from its settings.
    if (m_circle.circleStatus() == 4 && m_circle.manageFlag() != 1) {
        Button* exit = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, y + 20, 280, 40), QStringLiteral("退出圈子"),
                                                                 QString(), [this] { askToExit(); }, this, this);
        exit->setObjectName(QStringLiteral("exitCircleButton"));
        exit->setBackgroundColor(QColor(255, 102, 102));
        exit->setCornerRadius(5);
        exit->setTitleColor(Qt::white);
        exit->setTitleFont(AppFont::font(15));
    }
}

void CircleDetailsViewController::askToExit()
{
    QPointer<CircleDetailsViewController> self(this);
    auto* alert = new AlertView(QString(), CircleRowRules::exitQuestionText(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index) {
                                    if (self && index == 1)
                                        self->exitCircle();
                                });
    alert->show();
}

void CircleDetailsViewController::exitCircle()
{
    QPointer<CircleDetailsViewController> self(this);
    CircleJoinExitRequest::leave(m_request, m_circle.clubId(), [self] {
        if (self)
            self->exitSucceeded();
    });
}

void CircleDetailsViewController::exitSucceeded()
{
    NavigationController* navigation = navigationController();
    if (m_delegate && m_delegate->closesWithTheCircle()) {
        if (navigation)
            navigation->popToRootViewController(true);
        return;
    }
    if (m_delegate)
        m_delegate->exitCircleSuccess();
    if (navigation)
        navigation->popViewController(true);
}
