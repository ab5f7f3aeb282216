#include "plans/FitnessMethodChooseDataViewController.h"

#include "api/QuenvarClient.h"
#include "diary/rules/DiaryReportInputs.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "plans/EditFitnessMethodViewController.h"
#include "plans/FitnessMethodChooseDataViewControllerDelegate.h"
#include "plans/FitnessMethodChooseMeasurementDataCellTableViewCell.h"
#include "plans/ShowDataFitnessMethodViewController.h"
#include "plans/rules/MeasurementChoice.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppContext.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

FitnessMethodChooseDataViewController::FitnessMethodChooseDataViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("FitnessMethodChooseDataViewController"));
}

void FitnessMethodChooseDataViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("选择数据"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    addChooseDataExplainLabel();
    addChooseMeasurementDataTableView();
    addChooseMeasurementDataConfirmButton();
}

void FitnessMethodChooseDataViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    QuenvarUserDefault::saveFlashFlag();
}

void FitnessMethodChooseDataViewController::addChooseDataExplainLabel()
{
    const double height = ScreenProfile::isFourInch() ? 90 : 75;
    m_explainBand = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, height), QColor(240, 240, 240), this);
    m_explainBand->setAutoFillBackground(true);
    const QString lines[] = {QStringLiteral("    请选择您近期测量的其中一组数据作为21天"), QStringLiteral("变型记的基础计算数据。每一天数据的选择尽可"),
                             QStringLiteral("能是同一时间段同一条件下的测量数据。")};
    for (int i = 0; i < 3; ++i)
        CommonHelp::createLabelWithFrame(QRectF(20, i * height / 3, 280, height / 3), lines[i], Qt::black, AppFont::font(13),
                                         m_explainBand);
}

void FitnessMethodChooseDataViewController::addChooseMeasurementDataTableView()
{
    const QColor theme = ThemeColor::gloablTextColor();
    const double top = m_explainBand->height() + (ScreenProfile::isFourInch() ? 20 : 10);
    ImageView* frame = CommonHelp::createImageViewWithFrame(QRectF(20, top, 280, 280), QString(), this);
    frame->setObjectName(QStringLiteral("chooseDataFrame"));
    frame->setUserInteractionEnabled(true);
    frame->setImage(ImageHelpers::imageWithLuminosityColor(
        ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_chooseMeasurementData_chooseDataTableViewBack.png")), theme));
    frame->setBorderWidth(1.5);
    frame->setBorderColor(theme);
    frame->setCornerRadius(5);
    frame->setMasksToBounds(true);
    const QString headings[] = {QStringLiteral("时间"), QStringLiteral("体重"), QStringLiteral("脂肪"), QStringLiteral("分析报告")};
    const double column = 280 / 5.0;
    for (int i = 0; i < 4; ++i) {
        QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(i * column, 0, column + 10, 30), headings[i], Qt::white,
                                                           AppFont::font(15), frame);
        heading->setAlignment(Qt::AlignCenter);
    }
    m_table = new TableView(TableView::Style::Plain, frame);
    m_table->setObjectName(QStringLiteral("measurementTable"));
    m_table->setGeometry(0, 30, 280, 250);
    m_table->setSeparatorsHidden(true);
    m_table->setBackgroundColor(Qt::transparent);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->reloadData();
}

void FitnessMethodChooseDataViewController::addChooseMeasurementDataConfirmButton()
{
    // Three quarters down the screen's height, measured from under the navigation bar.
    const double top = ScreenProfile::isFourInch() ? 0.75 * 568 : 0.78 * 480;
    Button* confirm = CommonHelp::createButtonWithFrameAndTitle(QRectF(65, int(top), 190, 36),
                                                                QStringLiteral("确定"), QString(), [this] { clickConfirmButton(); },
                                                                this, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setBackgroundColor(QColor(255, 102, 102));
    confirm->setCornerRadius(5);
    confirm->setTitleColor(Qt::white);
    confirm->setTitleFont(AppFont::font(20));
}

TableViewCell* FitnessMethodChooseDataViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<FitnessMethodChooseMeasurementDataCellTableViewCell*>(
        table->dequeueReusableCell(QStringLiteral("FitnessMethodChooseMeasurementDataCellTableViewCell")));
    if (!cell) {
        cell = new FitnessMethodChooseMeasurementDataCellTableViewCell;
        cell->onCheckAnalysisReport = [this](const IndexPath& row) { checkMeasurementData(row); };
        // The mark shows the choice: the row itself takes no selection highlight.
        cell->setSelectable(false);
        connect(cell, &TableViewCell::tapped, this, [this, cell] { chooseRow(cell->indexPath()); });
    }
    cell->showRecord(m_measurementDataArray.value(indexPath.row).toMap());
    // A reused row shows its own mark, not the one of the row it showed before.
    cell->setChosen(m_selectedRow == indexPath.row);
    return cell;
}

void FitnessMethodChooseDataViewController::chooseRow(const IndexPath& indexPath)
{
    TableView* table = m_table;
    if (m_selectedRow) {
        if (auto* old = qobject_cast<FitnessMethodChooseMeasurementDataCellTableViewCell*>(table->cellForRow({0, *m_selectedRow})))
            old->setChosen(false);
    }
    m_selectedRow = indexPath.row;
    if (auto* chosen = qobject_cast<FitnessMethodChooseMeasurementDataCellTableViewCell*>(table->cellForRow(indexPath)))
        chosen->setChosen(true);
}

void FitnessMethodChooseDataViewController::checkMeasurementData(const IndexPath& indexPath)
{
    const QVariantMap record = m_measurementDataArray.value(indexPath.row).toMap();
    const std::optional<DiaryReportInputs> inputs =
        DiaryReportInputs::from(record, QuenvarUserDefault::GetCurrentUserInfo());
    if (!inputs) {
        CommonHelp::alertWithMessage(QStringLiteral("该条数据不完整，无法查看分析报告！"));
        return;
    }
    if (navigationController())
        navigationController()->pushViewController(
            Destinations::measurementReport.make(inputs->measuredData, inputs->userInfo, inputs->score), true);
}

void FitnessMethodChooseDataViewController::clickConfirmButton()
{
    if (!m_selectedRow) {
        CommonHelp::alertWithMessage(QStringLiteral("请先选择一条数据"));
        return;
    }
    const QVariantMap record = m_measurementDataArray.value(*m_selectedRow).toMap();
    if (m_fromControllerType == 3) {
        if (m_delegate)
            m_delegate->turnBackMeasurementDataToStartController(MeasurementChoice::choice(record));
        return;
    }
    if (m_fromControllerType < 1 || m_fromControllerType > 4)
        return;
    if (m_hasUploadedSuccess) {
        getOneDayHasMeasuremented(m_uploadDataStr);
        return;
    }
    // One upload at a time: a second tap while it runs is not sent again.
    m_request.send(
        [](QVariantMap& p, ClientCompletionBlock block) {
            QuenvarClient::sharedClient()->twentyonePlans_uploadCurrentDayMeasurementData(p, std::move(block));
        },
        MeasurementChoice::dayUploadParameters(record, m_uploadDataStr), QRectF(130, 150, 60, 60), [this](const QVariantMap&) {
            if (m_fromControllerType == 4) {
                // Back at the root nothing is left to go back from.
                AppContext::setIsFrom21PushMessage(false);
                if (navigationController())
                    navigationController()->popToRootViewController(true);
                return;
            }
            m_hasUploadedSuccess = true;
            getOneDayHasMeasuremented(m_uploadDataStr);
        });
}

void FitnessMethodChooseDataViewController::getOneDayHasMeasuremented(const QString& day)
{
    const int userId = NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
    QVariantMap params{{QStringLiteral("user_id"), NumberText::integer(userId)},
                       {QStringLiteral("created_date"), day},
                       {QStringLiteral("current_date"), day}};
    m_request.send(
        [](QVariantMap& p, ClientCompletionBlock block) {
            QuenvarClient::sharedClient()->twentyonePlans_getCurrentDayHasMeasuremented(p, std::move(block));
        },
        params, QRectF(130, 150, 60, 60), [this, day](const QVariantMap& reply) { openDay(day, reply); });
}

void FitnessMethodChooseDataViewController::openDay(const QString& day, const QVariantMap& reply)
{
    if (!navigationController())
        return;
    const QVariantList details = reply.value(QStringLiteral("details_list")).toList();
    const QVariantList weights = reply.value(QStringLiteral("weight")).toList();
    const QVariantList foods = reply.value(QStringLiteral("foods")).toList();
    const QString recordId = reply.value(QStringLiteral("food_sport_record_id")).toString();
    if (day == CommonHelp::getTodayDateStr()) {
        // Read as a float, as the plan has always kept it.
        LibraryContext::keepCurrentDayWeight(NumberText::floatValue(reply.value(QStringLiteral("current_weight"))));
        auto* editor = new EditFitnessMethodViewController;
        editor->setPlanDetailsArray(details);
        editor->setDaysValueArray(foods);
        editor->setWeightArray(weights);
        editor->setDaysValueID(recordId);
        editor->setFromControllerType(m_fromControllerType);
        navigationController()->pushViewController(editor, true);
        return;
    }
    auto* dayView = new ShowDataFitnessMethodViewController;
    dayView->setPlanDetailsArray(details);
    dayView->setWeightArray(weights);
    dayView->setDaysValueArray(foods);
    dayView->setDaysValueID(recordId);
    dayView->setDateStr(day);
    dayView->setFromControllerType(m_fromControllerType);
    navigationController()->pushViewController(dayView, true);
}

void FitnessMethodChooseDataViewController::back()
{
    if (!navigationController())
        return;
    if (m_fromControllerType == 4) {
        AppContext::setIsFrom21PushMessage(false);
        navigationController()->popToRootViewController(true);
        return;
    }
    navigationController()->popViewController(true);
}
