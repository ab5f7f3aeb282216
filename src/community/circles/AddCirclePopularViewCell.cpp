#include "community/circles/AddCirclePopularViewCell.h"

#include "community/rules/CircleRowRules.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QUrl>

namespace {

QColor rowButtonColour(CircleRowRules::Tint tint)
{
    switch (tint) {
    case CircleRowRules::Tint::Red:
        return QColor(255, 102, 102);
    case CircleRowRules::Tint::Grey:
        return QColor(192, 192, 192);
    case CircleRowRules::Tint::Green:
        break;
    }
    return QColor(178, 201, 75);
}

Button* makeRowButton(const QRectF& frame, const QString& title, const QColor& colour, std::function<void()> action,
                      QObject* target, QWidget* parent)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), std::move(action), target, parent);
    button->setBackgroundColor(colour);
    button->setCornerRadius(5);
    button->setTitleFont(AppFont::font(11));
    button->setTitleColor(Qt::white);
    return button;
}

} // namespace

AddCirclePopularViewCell::AddCirclePopularViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    m_headPortraitView = CommonHelp::createImageViewWithFrame(QRectF(15, 10, 55, 55), QString(), content);
    m_headPortraitView->setObjectName(QStringLiteral("circleHead"));
    m_headPortraitView->setCornerRadius(55 / 2.0);
    m_headPortraitView->setMasksToBounds(true);
    m_headPortraitView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headPortraitSign = CommonHelp::createImageViewWithFrame(QRectF(55, 50, 15, 15), QString(), content);
    m_headPortraitSign->setObjectName(QStringLiteral("circleBadge"));
    m_headPortraitSign->setCornerRadius(7.5);
    m_headPortraitSign->setMasksToBounds(true);
    m_circleNameLabel = CommonHelp::createLabelWithFrame(QRectF(90, 15, 120, 20), QString(), Qt::black,
                                                         AppFont::font(13), content);
    m_circleNameLabel->setObjectName(QStringLiteral("circleName"));
    CommonHelp::createImageViewWithFrame(QRectF(90, 45, 12, 12), QStringLiteral("zazAzozuv_common_sentiment.png"),
                                         content);
    m_memberCountLabel = CommonHelp::createLabelWithFrame(QRectF(107, 45, 110, 12), QString(),
                                                          QColor(102, 102, 102), AppFont::font(11), content);
    m_memberCountLabel->setObjectName(QStringLiteral("memberCount"));
    m_joinButton = makeRowButton(QRectF(230, 15, 80, 20), QString(), QColor(255, 102, 102), [this] { joinCircle(); },
                                 this, content);
    m_joinButton->setObjectName(QStringLiteral("joinButton"));
    m_detailsButton = makeRowButton(QRectF(230, 45, 80, 20), QStringLiteral("详情"), QColor(178, 201, 75),
                                    [this] { checkCircleDetails(); }, this, content);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_circleExplainLabel = CommonHelp::createRichTextLabelWithFrame(QRectF(20, 70, 280, 40), QString(), Qt::black,
                                                                    AppFont::font(11), content);
    m_circleExplainLabel->setObjectName(QStringLiteral("circleSlogan"));
    m_circleExplainLabel->setNumberOfLines(2);
    m_circleExplainLabel->setLineSpacing(5);
    CommonHelp::createViewWithFrame(QRectF(0, 119, 320, 1), QColor(223, 223, 223), content);
}

void AddCirclePopularViewCell::setCircle(const Circle& circle)
{
    m_circle = circle;
    if (circle.avatar().isEmpty()) {
        m_headPortraitView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")));
        m_headPortraitView->setObjectName(QStringLiteral("circleHead_default"));
    } else {
        m_headPortraitView->setImageWithURL(
            QUrl(circle.avatar()), ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65.png")),
            ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
        m_headPortraitView->setObjectName(QStringLiteral("circleHead"));
    }
    m_headPortraitSign->setImage(QImage());
    if (!circle.categoryIco().isEmpty())
        m_headPortraitSign->setImageWithURL(QUrl(circle.categoryIco()), QImage(),
                                            ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    m_circleNameLabel->setText(
        m_circleNameLabel->fontMetrics().elidedText(circle.clubName(), Qt::ElideRight, m_circleNameLabel->width()));
    m_memberCountLabel->setText(NumberText::integer(circle.memberCount()));

    const CircleRowRules::StandingButtonLook look = CircleRowRules::standingButton(circle);
    if (look.title)
        m_joinButton->setTitle(*look.title);
    if (look.tint)
        m_joinButton->setBackgroundColor(rowButtonColour(*look.tint));
    m_detailsButton->setBackgroundColor(rowButtonColour(CircleRowRules::detailsButton(circle)));
    m_circleExplainLabel->setText(circle.circleDescription());
}

IndexPath AddCirclePopularViewCell::rowIndexPath() const
{
    if (m_tableView)
        if (const std::optional<IndexPath> path = m_tableView->indexPathForCell(this))
            return *path;
    return indexPath();
}

void AddCirclePopularViewCell::joinCircle()
{
    const CircleRowRules::Tap tap = CircleRowRules::standingTap(m_circle);
    switch (tap.action) {
    case CircleRowRules::Tap::Action::Refuse:
        CommonHelp::alertWithMessage(tap.refusal);
        break;
    case CircleRowRules::Tap::Action::Join:
        m_selectIndexPath = rowIndexPath();
        if (m_delegate)
            m_delegate->joinCircle(m_selectIndexPath, m_circle);
        break;
    case CircleRowRules::Tap::Action::ConfirmExit: {
        m_selectIndexPath = rowIndexPath();
        // Only the answer to the confirmation shown last counts.
        const int confirmation = ++m_exitConfirmation;
        QPointer<AddCirclePopularViewCell> self(this);
        auto* alert = new AlertView(QStringLiteral("温馨提示"), CircleRowRules::exitQuestionText(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")}, [self, confirmation](int index) {
                                        if (self)
                                            self->exitConfirmed(confirmation, index);
                                    });
        alert->show();
        break;
    }
    default:
        break;
    }
}

void AddCirclePopularViewCell::exitConfirmed(int confirmation, int buttonIndex)
{
    if (confirmation == m_exitConfirmation && buttonIndex == 1 && m_delegate)
        m_delegate->exitCircle(m_selectIndexPath, m_circle);
}

void AddCirclePopularViewCell::checkCircleDetails()
{
    const CircleRowRules::Tap tap = CircleRowRules::detailsTap(m_circle);
    if (tap.action == CircleRowRules::Tap::Action::Refuse) {
        CommonHelp::alertWithMessage(tap.refusal);
        return;
    }
    if (m_delegate)
        m_delegate->checkCircleDetails(rowIndexPath(), m_circle);
}
