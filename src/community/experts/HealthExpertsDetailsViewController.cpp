#include "community/experts/HealthExpertsDetailsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/AddTheUserEvaluationTableViewCell.h"
#include "community/experts/ExpertFollowing.h"
#include "community/experts/ExpertText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScoreBarView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"

#include <QLabel>

namespace {

const QColor kProfileRule(223, 223, 223);
constexpr int kReviewTop = 370;
constexpr int kMostPictures = 4;

QString topicCaption()
{
    return QStringLiteral("话题: ");
}

QString fansCaption()
{
    return QStringLiteral("粉丝: ");
}

} // namespace

HealthExpertsDetailsViewController::HealthExpertsDetailsViewController(const QString& expertId, QWidget* parent)
    : QuenvarBaseViewController(parent), m_expertId(expertId)
{
    setObjectName(QStringLiteral("HealthExpertsDetailsViewController"));
}

void HealthExpertsDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setTitle(QStringLiteral("详情"));
    navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("profileScrollView"));
    m_scrollView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_scrollView->setContentSize(QSize(320, 630));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBackgroundColor(Qt::white);
    m_scrollView->show();
    QWidget* content = m_scrollView->contentView();
    addHeadPortraitImageViewAndNameUI(content);
    addTopicAndMemberAndDetails(content);
    addTheThreeIndices(content);
    addTheUserEvaluation(content);
    detailsOfTheRequestData();
}

void HealthExpertsDetailsViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void HealthExpertsDetailsViewController::addHeadPortraitImageViewAndNameUI(QWidget* onView)
{
    m_headPortrait = CommonHelp::createImageViewWithFrame(
        QRectF(15, 20, 50, 50), QStringLiteral("zazAzozuv_common_headPortrait_default_55.png"), onView);
    m_headPortrait->setObjectName(QStringLiteral("headPortrait"));
    m_headPortrait->setCornerRadius(25);
    m_headPortrait->setMasksToBounds(true);
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(80, 15, 170, 20), QString(), Qt::black, AppFont::font(15), onView);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_star = ExpertText::starBar(6, QRectF(80, 40, 63, 10), onView);
    m_star->setObjectName(QStringLiteral("starBar"));
    m_fromLabel = CommonHelp::createLabelWithFrame(QRectF(80, 60, 170, 12), QString(), Qt::black, AppFont::font(12), onView);
    m_fromLabel->setObjectName(QStringLiteral("fromLabel"));
    m_joinButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(230, 35, 80, 20), QStringLiteral("关注"), QString(),
                                                             [this] { joinButtonClick(); }, this, onView);
    m_joinButton->setObjectName(QStringLiteral("joinButton"));
    m_joinButton->setTitleColor(Qt::white);
    m_joinButton->setTitleFont(AppFont::font(15));
    m_joinButton->setCornerRadius(6);
    showFollowing(false);
}

void HealthExpertsDetailsViewController::addTopicAndMemberAndDetails(QWidget* onView)
{
    for (const QRectF& line : {QRectF(0, 80, 320, 1), QRectF(160, 80, 1, 30), QRectF(0, 110, 320, 1)})
        CommonHelp::createViewWithFrame(line, kProfileRule, onView);
    m_topicLabel = CommonHelp::createLabelWithFrame(QRectF(40, 85, 100, 20), topicCaption(), Qt::black, AppFont::font(15), onView);
    m_topicLabel->setObjectName(QStringLiteral("topicLabel"));
    m_fansLabel = CommonHelp::createLabelWithFrame(QRectF(200, 85, 100, 20), fansCaption(), Qt::black, AppFont::font(15), onView);
    m_fansLabel->setObjectName(QStringLiteral("fansLabel"));
    m_detailsLabel = CommonHelp::createLabelWithFrame(QRectF(20, 110, 280, 70), QString(), Qt::black, AppFont::font(12), onView);
    m_detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    m_detailsLabel->setWordWrap(true);
    CommonHelp::createViewWithFrame(QRectF(0, 234, 320, 1), kProfileRule, onView);
}

void HealthExpertsDetailsViewController::addTheThreeIndices(QWidget* onView)
{
    CommonHelp::createImageViewWithFrame(QRectF(20, 240, 280, 90), QStringLiteral("zazAzozuv_addCircleDetails_threeIndices"), onView);
    for (int i = 0; i < 3; ++i) {
        const int y = 249 + 30 * i;
        ScoreBarView* bar = ExpertText::diamondBar(QRectF(180, y, 90, 12), onView);
        bar->setObjectName(QStringLiteral("indexBar_%1").arg(i));
        m_indexBars << bar;
        QLabel* number = CommonHelp::createLabelWithFrame(QRectF(275, y, 20, 12), QStringLiteral("0"), Qt::black,
                                                          AppFont::font(12), onView);
        number->setObjectName(QStringLiteral("indexNumber_%1").arg(i));
        m_indexLabels << number;
    }
}

void HealthExpertsDetailsViewController::addTheUserEvaluation(QWidget* onView)
{
    CommonHelp::createViewWithFrame(QRectF(0, 336, 320, 5), PageBackground::grey, onView);
    CommonHelp::createLabelWithFrame(QRectF(20, 345, 120, 20), QStringLiteral("用户评价"), Qt::black, AppFont::font(14), onView)
        ->setObjectName(QStringLiteral("reviewsCaption"));
    CommonHelp::createViewWithFrame(QRectF(0, 369, 320, 1), kProfileRule, onView);
    m_reviewTable = new TableView(TableView::Style::Plain, onView);
    m_reviewTable->setObjectName(QStringLiteral("reviewTable"));
    m_reviewTable->setGeometry(0, kReviewTop, 320, 260);
    m_reviewTable->setShowsVerticalScrollIndicator(false);
    m_reviewTable->setBackgroundColor(Qt::white);
    m_reviewTable->setDataSource(this);
    m_reviewTable->setDelegate(this);
    m_reviewTable->show();
}

void HealthExpertsDetailsViewController::detailsOfTheRequestData()
{
    if (!RequestGuard::reachableOrSaySo())
        return;
    QVariantMap parameters{{"expert_id", m_expertId}, {"user_id", DBUser().getUserServerID()}};
    m_request.begin(true);
    QPointer<HealthExpertsDetailsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_expert_detail(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                self->m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0));
                return;
            }
            self->m_request.finish();
            self->fill(data.toMap());
        });
}

void HealthExpertsDetailsViewController::fill(const QVariantMap& record)
{
    if (record.isEmpty()) {
        back();
        CommonHelp::alertWithMessage(QStringLiteral("请求数据失败"));
        return;
    }
    ExpertText::loadPicture(m_headPortrait, ServerValueReader::textFrom(record, "avatar"),
                            ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_55")));
    m_follow.remember(m_expertId, ServerValueReader::intFrom(record, "relation_status"));
    showFollowing(m_follow.isFollowing(m_expertId));
    m_star->setScore(ExpertText::tenthsOf(record, "star_rating"), true);
    m_fromLabel->setText(ExpertText::fromInstitution(record));
    m_nameLabel->setText(ServerValueReader::textFrom(record, "account_name"));
    m_topicLabel->setText(topicCaption() + QString::number(ServerValueReader::intFrom(record, "topic_count")));
    m_fansLabel->setText(fansCaption() + QString::number(ServerValueReader::intFrom(record, "fans_count")));
    m_detailsLabel->setText(ExpertText::certificateAndExperience(record));

    m_dataArray = ServerValueReader::listFrom(record, "review_list");
    // Without reviews the page ends at its own height.
    if (m_dataArray.isEmpty())
        m_scrollView->setContentSize(QSize(320, m_scrollView->height()));

    qDeleteAll(m_pictures);
    m_pictures.clear();
    const QVariantList pictures = ServerValueReader::listFrom(record, "img_list");
    const QImage placeholder = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png"));
    for (int i = 0; i < qMin(int(pictures.size()), kMostPictures); ++i) {
        ImageView* picture = CommonHelp::createImageViewWithFrame(QRectF(20 + 70 * i, 180, 70, 46), QString(),
                                                                  m_scrollView->contentView());
        picture->setObjectName(QStringLiteral("picture_%1").arg(i));
        ExpertText::loadPicture(picture, ServerValueReader::textFrom(pictures.at(i).toMap(), "thumb"), placeholder);
        picture->show();
        m_pictures << picture;
    }
    const char* indices[] = {"recommend_count", "attitude_count", "professional_count"};
    for (int i = 0; i < 3; ++i) {
        m_indexBars.at(i)->setScore(ExpertText::tenthsOf(record, indices[i]), true);
        // The number beside the bar: the index out of ten, rounded.
        m_indexLabels.at(i)->setText(QString::number(qBound(0, qRound(ExpertText::tenthsOf(record, indices[i]) * 10), 10)));
    }
    m_reviewTable->reloadData();
}

void HealthExpertsDetailsViewController::showFollowing(bool following)
{
    m_joinButton->setTitle(following ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    m_joinButton->setBackgroundColor(following ? AddHealthExpertsViewCell::unfollowColour()
                                               : AddHealthExpertsViewCell::followColour());
}

void HealthExpertsDetailsViewController::joinButtonClick()
{
    if (m_follow.isBusy())
        return;
    if (!RequestGuard::reachableOrSaySo())
        return;
    QPointer<HealthExpertsDetailsViewController> self(this);
    ExpertFollowing::toggle(this, m_follow, m_request, m_expertId,
                            [self](const ExpertFollowKeeper::Request& done, const QVariantMap& reply) {
                                if (!self)
                                    return;
                                self->showFollowing(done.follows());
                                // The fans as the server counts them now, as the expert's home shows them.
                                if (reply.contains(QStringLiteral("fans_count")))
                                    self->m_fansLabel->setText(fansCaption()
                                                               + QString::number(ServerValueReader::intFrom(reply, "fans_count")));
                            });
}

TableViewCell* HealthExpertsDetailsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<AddTheUserEvaluationTableViewCell*>(
        tableView->dequeueReusableCell(AddTheUserEvaluationTableViewCell::reuseIdentifier));
    if (!cell)
        cell = new AddTheUserEvaluationTableViewCell;
    cell->setObjectName(QStringLiteral("reviewRow_%1").arg(indexPath.row));
    cell->setReview(m_dataArray.value(indexPath.row).toMap());
    return cell;
}

int HealthExpertsDetailsViewController::heightForRow(TableView*, const IndexPath&)
{
    return AddTheUserEvaluationTableViewCell::rowHeight;
}
