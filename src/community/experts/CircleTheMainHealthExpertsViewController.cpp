#include "community/experts/CircleTheMainHealthExpertsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/ExpertText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/ImageLibrary.h"
#include "ui/RequestFailure.h"

#include <QLabel>

namespace {

const QColor kCircleExpertsGrey(250, 250, 250);

} // namespace

CircleTheMainHealthExpertsViewController::CircleTheMainHealthExpertsViewController(const QString& clubId, QWidget* parent)
    : QuenvarBaseViewController(parent), m_clubId(clubId)
{
    setObjectName(QStringLiteral("CircleTheMainHealthExpertsViewController"));
}

void CircleTheMainHealthExpertsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("健康专家"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kCircleExpertsGrey);
    setPalette(grey);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("circleExpertsTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_tableView->setBackgroundColor(kCircleExpertsGrey);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    detailsOfTheRequestData();
}

void CircleTheMainHealthExpertsViewController::detailsOfTheRequestData()
{
    // The page lists one circle's experts: without a circle there is nothing to ask for.
    if (m_clubId.isEmpty() || m_request.isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    QVariantMap parameters{{"club_id", m_clubId}};
    m_request.begin(m_allValueDic.isEmpty());
    QPointer<CircleTheMainHealthExpertsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_circleTheMain_healthExperts(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                self->m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0));
                return;
            }
            self->m_allValueDic = data.toMap();
            self->m_dataArray = ServerValueReader::listFrom(self->m_allValueDic, "expert_list");
            self->m_tableView->reloadData();
            self->m_request.finish();
        });
}

TableViewCell* CircleTheMainHealthExpertsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<AddHealthExpertsViewCell*>(tableView->dequeueReusableCell(AddHealthExpertsViewCell::reuseIdentifier));
    if (!cell) {
        cell = new AddHealthExpertsViewCell;
        QPalette grey = cell->palette();
        grey.setColor(QPalette::Window, kCircleExpertsGrey);
        cell->setPalette(grey);
        cell->setAutoFillBackground(true);
    }
    cell->setObjectName(QStringLiteral("circleExpertRow_%1").arg(indexPath.row));
    const QVariantMap entry = m_dataArray.value(indexPath.row).toMap();
    const QImage head = ImageLibrary::imageNamed(QStringLiteral("zazazozuv_circle_man"));
    cell->headPortraitImageView()->setImage(head);
    cell->headIndexImageView()->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_addCircleHealthExperts_1.png")));
    if (entry.contains(QStringLiteral("avatar"))) {
        ExpertText::loadPicture(cell->headPortraitImageView(), ServerValueReader::textFrom(entry, "avatar"), head);
        ExpertText::loadPicture(cell->headIndexImageView(), ServerValueReader::textFrom(entry, "category_img"), QImage());
    }
    cell->circleNameLabel()->setText(ServerValueReader::textFrom(entry, "account_name"));
    cell->popularNumLabel()->setText(QString());
    cell->circleExplainLabel()->setText(QString());
    // Rows of 70 points: the explanation below them has no room.
    cell->circleExplainLabel()->hide();
    cell->addButton()->hide();
    cell->detailsButton()->hide();
    return cell;
}
