#include "profile/SetGoalViewController.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/TableViewCell.h"
#include "profile/GoalRecord.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QString goalText(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

QColor themeColour()
{
    return ThemeColor::gloablTextColor();
}

// One goal row: icon, title, detail and arrow.
class SetGoalTableViewCell : public TableViewCell
{
public:
    explicit SetGoalTableViewCell(const QString& identifier) : TableViewCell(Style::Subtitle, identifier)
    {
        icon = CommonHelp::createImageViewWithFrame(QRectF(20, 5, 28, 32), QString(), contentView());
        icon->setContentMode(ImageView::ContentMode::AspectFit);
        title = CommonHelp::createLabelWithFrame(QRectF(65, 2, 200, 25), QString(), Qt::black, AppFont::font(18),
                                                 contentView());
        title->setObjectName(QStringLiteral("titleLabel"));
        // Up to the arrow: "目标日期：2027-12-14，还有365天" is wider than 200 points.
        detail = CommonHelp::createLabelWithFrame(QRectF(65, 30, 230, 15), QString(), Qt::black, AppFont::font(13),
                                                  contentView());
        detail->setObjectName(QStringLiteral("detailLabel"));
        ImageView* arrow = CommonHelp::createImageViewWithFrame(QRectF(295, 14.5, 21, 21),
                                                                QStringLiteral("setGoal_arrow.png"), contentView());
        arrow->setContentMode(ImageView::ContentMode::AspectFit);
    }

    ImageView* icon;
    QLabel* title;
    QLabel* detail;
};

} // namespace

SetGoalViewController::SetGoalViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("SetGoalViewController"));
    setTitle(goalText("SetGoalViewController_title"));
}

void SetGoalViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    initData();
    addTableView();
    addMiddleView();
    addGoalDescriptionView();
}

void SetGoalViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void SetGoalViewController::initData()
{
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    _user = DBUser().findWithUid(current.value(QStringLiteral("id")).toString());
    const QVariantMap newest = DBData().findTheLastData(_user.value(QStringLiteral("id")).toString(), 1);
    _currentWeightStr = newest.value(QStringLiteral("weight")).toString();
    const GoalRecord goal = GoalRecord::fromUserRow(_user, _currentWeightStr);
    _goalWeight = goal.goalWeight;
    _goalDate = goal.goalDate;
    _weightWhenSetGoal = goal.startWeight;
    _isOldVersionGoal = goal.oldVersionGoal;
}

void SetGoalViewController::addTableView()
{
    _tableView = new TableView(TableView::Style::Plain, this);
    _tableView->setObjectName(QStringLiteral("tableView"));
    _tableView->setGeometry(0, 44, 320, 100);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->show();
    _tableView->reloadData();
    // Lines under the rows: inset under the first, full width under the last.
    CommonHelp::createViewWithFrame(QRectF(60, 50, 260, 1), QColor(223, 223, 221), _tableView);
    CommonHelp::createViewWithFrame(QRectF(0, 99, 320, 1), QColor(223, 223, 221), _tableView);
}

void SetGoalViewController::addMiddleView()
{
    const int bottom = _tableView->geometry().bottom() + 1;
    _middleView = CommonHelp::createViewWithFrame(QRectF(0, bottom, 320, ScreenProfile::isFourInch() ? 175 : 100),
                                                  QColor(250, 250, 250), this);
}

void SetGoalViewController::addGoalDescriptionView()
{
    const int bandBottom = _middleView->geometry().bottom() + 1;
    _currentWeightLabel = CommonHelp::createLabelWithFrame(
        QRectF(10, bandBottom, 310, 40), goalText("SetGoalViewController_currentWeight") + _currentWeightStr + "kg",
        Qt::black, AppFont::font(17), this);
    _currentWeightLabel->setObjectName(QStringLiteral("currentWeightLabel"));
    const qreal y = ScreenProfile::isFourInch() ? 568 * 0.8 : 480 * 0.75;
    _descriptionLabel = CommonHelp::createLabelWithFrame(QRectF(5, y, 320, 60), QString(), Qt::black,
                                                         AppFont::font(12), this);
    _descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    _descriptionLabel->setAlignment(Qt::AlignCenter);
    addRunViewWithWeight();
}

void SetGoalViewController::addRunViewWithWeight()
{
    const qreal baseY = _currentWeightLabel->geometry().bottom() + 1 + 60 + (ScreenProfile::isFourInch() ? 20 : 0);
    _runwayImageView = CommonHelp::createImageViewWithFrame(QRectF(11, baseY, 298, 14),
                                                            QStringLiteral("setGoal_runway.png"), this);
    const qreal runwayBottom = baseY + 14;
    const auto label = [&](const QSizeF& size, const QString& value, const char* name) {
        QLabel* l = CommonHelp::createLabelWithFrame(QRectF(QPointF(264.8, runwayBottom), size), value, Qt::black,
                                                     AppFont::font(13), this);
        l->setAlignment(Qt::AlignCenter);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const int goal = NumberText::intValue(_goalWeight);
    _goalLabel = label(QSizeF(25, 20), goal == 0 ? QString() : QString::number(goal), "goalLabel");
    _weightWhenSetGoalLabel = label(QSizeF(35, 20), _weightWhenSetGoal, "weightWhenSetGoalLabel");
    _personIcon = new ImageView(this);
    _personIcon->setObjectName(QStringLiteral("personIcon"));
    _personIcon->show();
    _redFlagImageView = CommonHelp::createImageViewWithFrame(QRectF(273, baseY - 60, 40, 60),
                                                             QStringLiteral("setGoal_redFlag.png"), this);
    _redFlagImageView->setObjectName(QStringLiteral("redFlag"));

    const GoalRunway::Picture picture =
        GoalRunway::build(_goalWeight, _currentWeightStr, _weightWhenSetGoal, _isOldVersionGoal);
    if (goal != 0) {
        _currentWeightStr = GoalRunway::comparisonForm(_currentWeightStr);
        _weightWhenSetGoal = GoalRunway::comparisonForm(_weightWhenSetGoal);
    }
    showPicture(picture);
}

void SetGoalViewController::showPicture(const GoalRunway::Picture& picture)
{
    const QSizeF size = GoalRunway::imageSize(picture.runner);
    QRectF runner(QPointF(), size);
    runner.moveCenter(QPointF(picture.runnerX, _runwayImageView->y() - GoalRunway::heightAboveRunway(picture.runner)));
    _personIcon->setImage(ImageLibrary::imageNamed(GoalRunway::imageName(picture.runner)));
    _personIcon->setGeometry(runner.toRect());
    _personIcon->setProperty("runner", int(picture.runner));
    QRectF start = _weightWhenSetGoalLabel->geometry();
    start.moveCenter(QPointF(picture.startLabelX, start.center().y()));
    _weightWhenSetGoalLabel->setGeometry(start.toRect());
    _redFlagImageView->setVisible(picture.flagShown);
    _descriptionLabel->setText(picture.progressKey.isEmpty() ? QString()
                                                             : Localizable::text(picture.progressKey));
    if (_tableView)
        _tableView->reloadData();
}

QString SetGoalViewController::weightRowDetail() const
{
    return GoalRecord::weightDetail(_goalWeight);
}

QString SetGoalViewController::dateRowDetail() const
{
    const bool reached = _descriptionLabel
        && _descriptionLabel->text() == goalText("SetGoalViewController_goalOverOld");
    return GoalRecord::dateDetail(_goalDate, reached, Clock::today());
}

TableViewCell* SetGoalViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("SetGoalTableViewCell");
    auto* cell = static_cast<SetGoalTableViewCell*>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = new SetGoalTableViewCell(identifier);
    const bool weightRow = indexPath.row == 0;
    cell->setObjectName(weightRow ? QStringLiteral("goalWeightRow") : QStringLiteral("goalDateRow"));
    cell->icon->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(weightRow ? QStringLiteral("setGoal_weight.png") : QStringLiteral("setGoal_date.png")),
        themeColour()));
    cell->title->setText(weightRow ? goalText("SetGoalViewController_setWeight") : goalText("SetGoalViewController_setWeightDate"));
    cell->detail->setText(weightRow ? weightRowDetail() : dateRowDetail());
    return cell;
}

void SetGoalViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row == 0)
        addWeightPicker();
    else
        addDatePicker();
}

QWidget* SetGoalViewController::createOverlay(const QColor& colour)
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    StatusBar::setHidden(true);
    QWidget* overlay = CommonHelp::createViewWithFrame(QRectF(rect()), colour, this);
    overlay->setObjectName(QStringLiteral("pickerOverlay"));
    overlay->show();
    overlay->raise();
    _overlay = overlay;
    return overlay;
}

void SetGoalViewController::closeOverlay()
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    StatusBar::setHidden(false);
    if (_overlay) {
        _overlay->hide();
        _overlay->deleteLater();
    }
}

void SetGoalViewController::addWeightPicker()
{
    QWidget* overlay = createOverlay(QColor(250, 250, 250, int(0.95 * 255)));
    _selected_row = 59;
    _weightPicker = new PickerView(overlay);
    _weightPicker->setObjectName(QStringLiteral("weightPicker"));
    _weightPicker->setDataSource(this);
    _weightPicker->setDelegate(this);
    _weightPicker->setGeometry(60, 60, 200, 216);
    _weightPicker->reloadAllComponents();
    _weightPicker->selectRow(_selected_row, 0);
    _weightPicker->show();
    const qreal y = ScreenProfile::height() * 0.8;
    CommonHelp::createButtonWithFrameAndImageName(QRectF(40, y, 100, 43), QStringLiteral("common_cancle.png"),
                                                  [this, overlay] { cancle(overlay); }, this, overlay)
        ->setObjectName(QStringLiteral("cancelButton"));
    CommonHelp::createButtonWithFrameAndImageName(QRectF(180, y, 100, 43), QStringLiteral("common_sure.png"),
                                                  [this] { sureWeight(); }, this, overlay)
        ->setObjectName(QStringLiteral("sureWeightButton"));
}

void SetGoalViewController::addDatePicker()
{
    QWidget* overlay = createOverlay(QColor(255, 255, 255, int(0.95 * 255)));
    _datePicker = new DatePicker(DatePicker::Mode::Date, overlay);
    _datePicker->setObjectName(QStringLiteral("datePicker"));
    _datePicker->setGeometry(0, 60, 320, 216);
    _datePicker->setMinimumDate(Clock::today());
    _datePicker->setDate(Clock::today());
    _datePicker->show();
    const qreal y = ScreenProfile::height() * 0.8;
    CommonHelp::createButtonWithFrameAndImageName(QRectF(40, y, 100, 43), QStringLiteral("common_cancle.png"),
                                                  [this, overlay] { cancle(overlay); }, this, overlay)
        ->setObjectName(QStringLiteral("cancelButton"));
    CommonHelp::createButtonWithFrameAndImageName(QRectF(180, y, 100, 43), QStringLiteral("common_sure.png"),
                                                  [this] { sureDate(); }, this, overlay)
        ->setObjectName(QStringLiteral("sureDateButton"));
}

void SetGoalViewController::cancle(QWidget* overlay)
{
    if (overlay == _overlay)
        closeOverlay();
}

QString SetGoalViewController::titleForRow(PickerView*, int row, int component)
{
    return component == 0 ? QString::number(row + 1) : QStringLiteral("kg");
}

void SetGoalViewController::didSelectRow(PickerView*, int row, int component)
{
    if (component == 0)
        _selected_row = row;
}

void SetGoalViewController::sureWeight()
{
    if (isUploading)
        return;
    isUploading = true;
    const QString weight = QString::number(_selected_row + 1);
    if (NumberText::doubleValue(_currentWeightStr) == NumberText::doubleValue(weight)) {
        CommonHelp::alertWithMessage(goalText("SetGoalViewController_sameGoalWeight"));
        isUploading = false;
        return;
    }
    uploadGoal(weight, _goalDate, true);
}

void SetGoalViewController::sureDate()
{
    if (!_datePicker)
        return;
    _goalDate = _datePicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    _tableView->reloadData();
    closeOverlay();
    uploadGoal(_goalWeight, _goalDate, false);
}

void SetGoalViewController::uploadGoal(const QString& weightGoal, const QString& goalDate, bool weightSave)
{
    const QVariantMap params = GoalRecord::saveParams(QuenvarUserDefault::GetCurrentUser(), weightGoal, goalDate,
                                                      _currentWeightStr, DBUser().getUserSession());
    if (weightSave && _overlay) {
        _loadAni = LoadAnimationView::startOnPage(_overlay, _loadAni, QRectF(120, 150, 60, 60));
    }
    if (!QuenvarClient::isReachable()) {
        if (weightSave)
            isUploading = false;
        stopIndicator();
        CommonHelp::alertWithMessage(goalText("noNetWork"));
        return;
    }
    QPointer<SetGoalViewController> self(this);
    QuenvarClient::sharedClient()->UploadGoal(
        params, [self, params, weightGoal, weightSave](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (result.isValid() && !error)
                self->goalSaved(params, weightGoal, weightSave);
            else
                self->saveFailed(error, weightSave);
        });
}

void SetGoalViewController::goalSaved(const QVariantMap& params, const QString& weightGoal, bool weightSave)
{
    _goalLabel->setText(weightGoal == QLatin1String("0") ? _goalLabel->text() : weightGoal);
    _goalWeight = weightGoal;
    _currentWeightStr = GoalRunway::comparisonForm(_currentWeightStr);
    if (NumberText::intValue(weightGoal) != 0) {
        GoalRunway::Picture picture = GoalRunway::refresh(weightGoal, _currentWeightStr);
        _weightWhenSetGoalLabel->setText(GoalRunway::withoutPadding(_currentWeightStr));
        showPicture(picture);
    }
    if (weightSave)
        closeOverlay();
    DBUser().mergeWithUserGoal(params);
    _tableView->reloadData();
    if (weightSave)
        isUploading = false;
    stopIndicator();
}

void SetGoalViewController::saveFailed(const std::optional<ClientError>& error, bool weightSave)
{
    if (ServerErrorText::isSessionKicked(error)) {
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
    if (weightSave)
        isUploading = false;
    stopIndicator();
}

void SetGoalViewController::stopIndicator()
{
    if (_loadAni)
        _loadAni->stopAnimating();
}
