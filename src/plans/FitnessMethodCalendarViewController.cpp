#include "plans/FitnessMethodCalendarViewController.h"

#include "api/QuenvarClient.h"
#include "diet/rules/LibraryContext.h"
#include "plans/rules/PlanDayReply.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "plans/rules/PlanCalendar.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

constexpr double kCellWidth = 314.0 / 7;
constexpr double kCellHeight = 38;
constexpr double kGridTop = 31;
const QColor kDayNumberColour(255, 80, 115);
const QColor kTodayColour(255, 80, 155);
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QLabel* calendarLabel(const QRectF& frame, const QString& text, const QColor& colour, qreal size, QWidget* parent)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, AppFont::font(size), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* whiteArea(const QRectF& frame, QWidget* parent)
{
    return CommonHelp::createViewWithFrame(frame, Qt::white, parent);
}

} // namespace

FitnessMethodCalendarViewController::FitnessMethodCalendarViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("FitnessMethodCalendarViewController"));
    PageBackground::fill(this);
}

void FitnessMethodCalendarViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(CommonHelp::getTodayDateStr());
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    addWeekDayView();
}

void FitnessMethodCalendarViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // Coming back from a page of its own shows the calendar as first drawn.
    if (!m_isFromPop) {
        delete m_calendarArea;
        m_calendarArea = new QWidget(this);
        m_calendarArea->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::pageHeight());
        m_calendarArea->setObjectName(QStringLiteral("calendarArea"));
        addFitnessMethodCalendar();
        addSigns();
        addPeriodDescriptionView();
        addHistoryPlanButton();
        addQuitOrCompletePlanButton();
        m_calendarArea->show();
        if (m_request.overlay())
            m_request.overlay()->raise();
    }
    QuenvarUserDefault::saveFlashFlag();
}

QDate FitnessMethodCalendarViewController::today() const
{
    return QDate::fromString(title(), kDayFormat);
}

QDate FitnessMethodCalendarViewController::firstDay() const
{
    return QDate::fromString(m_planStartDateStr, kDayFormat);
}

void FitnessMethodCalendarViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void FitnessMethodCalendarViewController::addWeekDayView()
{
    QWidget* header = CommonHelp::createViewWithFrame(QRectF(0, 10, 320, 20), Qt::transparent, this);
    header->setObjectName(QStringLiteral("weekDaysBackView"));
    const QStringList names{QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                            QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    for (int i = 0; i < names.size(); ++i) {
        const QColor colour = i == 0 || i == 6 ? ThemeColor::gloablTextColor() : QColor(Qt::black);
        QLabel* label = calendarLabel(QRectF(i * 320.0 / 7, 0, 320.0 / 7, 18), names.at(i), colour, 13, header);
        label->setAlignment(Qt::AlignCenter);
    }
}

void FitnessMethodCalendarViewController::addFitnessMethodCalendar()
{
    const PlanCalendar calendar(firstDay(), m_planArrayFromServer);
    const QDate now = today();
    QWidget* grid = whiteArea(QRectF(0, kGridTop, 320, 3 * (kCellHeight + 1)), m_calendarArea);
    grid->setObjectName(QStringLiteral("calendarButtonsBackView"));
    auto cellFrame = [](int row, int column) {
        return QRectF(column * (kCellWidth + 1), row * (kCellHeight + 1), kCellWidth, kCellHeight);
    };
    for (int column = 0; column < calendar.offset(); ++column) {
        QWidget* empty = CommonHelp::createViewWithFrame(cellFrame(0, column), Qt::white, grid);
        empty->setObjectName(QStringLiteral("emptyCalendarCell"));
    }
    for (int index = 0; index < PlanStepRecord::kPlanDays; ++index) {
        const PlanCalendar::Cell place = calendar.cell(index);
        // The fourth row lies below the grid area, on the same pitch.
        QWidget* parent = place.row < 3 ? grid : m_calendarArea.data();
        QRectF frame = cellFrame(place.row, place.column);
        if (place.row == 3)
            frame.moveTop(grid->geometry().bottom() + 1);
        const PlanCalendar::DayState state = calendar.state(index, now);
        const bool past = state == PlanCalendar::DayState::Past;
        Button* day = CommonHelp::createButtonWithFrameAndImageName(
            frame,
            past ? QStringLiteral("fitnessMethod_calendar_hasPassedDay.png") : QStringLiteral("fitnessMethod_calendar_notPassedDay.png"),
            [this, index] { clickOneCalendarButton(index); }, this, parent);
        day->setObjectName(QStringLiteral("planDay%1").arg(index + 1));
        day->setImageContentMode(ImageView::ContentMode::Center);
        day->setAdjustsImageWhenHighlighted(false);
        day->setCornerRadius(5);
        day->setTag(100 + index);
        calendarLabel(QRectF(3, 3, 20, 15), NumberText::integer(index + 1), kDayNumberColour, 16, day);
        if (past) {
            ImageView* mark = CommonHelp::createImageViewWithFrame(
                QRectF(22, 19, 20, 17),
                calendar.isDone(index) ? QStringLiteral("fitnessMethod_calendar_oneDayPlanDone.png")
                                       : QStringLiteral("fitnessMethod_calendar_oneDayPlanNotDone.png"),
                day);
            mark->setObjectName(calendar.isDone(index) ? QStringLiteral("doneMark") : QStringLiteral("notDoneMark"));
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (state == PlanCalendar::DayState::Today) {
            day->setBorderWidth(1);
            day->setBorderColor(kTodayColour);
        }
    }
}

void FitnessMethodCalendarViewController::addSigns()
{
    const PlanCalendar calendar(firstDay(), {});
    const QWidget* grid = m_calendarArea->findChild<QWidget*>(QStringLiteral("calendarButtonsBackView"));
    const double top = grid->geometry().y() + grid->geometry().height() + 5 + (calendar.hasFourthRow() ? 39 : 0);
    QWidget* legend = whiteArea(QRectF(0, top, 320, 25), m_calendarArea);
    legend->setObjectName(QStringLiteral("signsBackView"));

    struct Entry { QString image; QString caption; double sampleY, sampleWidth, sampleHeight, gap, captionWidth; };
    const Entry entries[] = {
        {QString(), QStringLiteral("今天"), 3.5, 21, 18, 0, 30},
        {QStringLiteral("fitnessMethod_calendar_hasPassedSign.png"), QStringLiteral("过去"), 3.5, 21, 18, 0, 30},
        {QStringLiteral("fitnessMethod_calendar_notPassedSign.png"), QStringLiteral("未来"), 3.5, 21, 18, 0, 30},
        {QStringLiteral("fitnessMethod_calendar_oneDayPlanDone.png"), QStringLiteral("完成"), 4, 20, 17, 2, 30},
        {QStringLiteral("fitnessMethod_calendar_oneDayPlanNotDone.png"), QStringLiteral("未完成"), 4, 20, 17, 2, 50},
    };
    double x = 2;
    for (const Entry& entry : entries) {
        const QRectF sampleFrame(x, entry.sampleY, entry.sampleWidth, entry.sampleHeight);
        if (entry.image.isEmpty()) {
            ImageView* today = CommonHelp::createImageViewWithFrame(sampleFrame, QString(), legend);
            today->setCornerRadius(3);
            today->setBorderWidth(1);
            today->setBorderColor(kTodayColour);
        } else {
            ImageView* sample = CommonHelp::createImageViewWithFrame(sampleFrame, entry.image, legend);
            sample->setCornerRadius(entry.gap > 0 ? 0 : 3);
        }
        const double captionX = sampleFrame.right() + entry.gap;
        calendarLabel(QRectF(captionX, 0, entry.captionWidth, 25), entry.caption, kTodayColour, 15, legend);
        x = captionX + entry.captionWidth + 10;
    }
}

void FitnessMethodCalendarViewController::addPeriodDescriptionView()
{
    const QWidget* legend = m_calendarArea->findChild<QWidget*>(QStringLiteral("signsBackView"));
    const double height = ScreenProfile::isFourInch() ? 144 : 120;
    const double top = legend->geometry().y() + legend->geometry().height() + 5;
    QWidget* description = whiteArea(QRectF(0, top, 320, height), m_calendarArea);
    description->setObjectName(QStringLiteral("periodDescriptionView"));
    m_descriptionBottom = top + height;

    const int age = PlanCalendarRules::planAge(firstDay(), today());
    const bool reached = PlanSteps::goalReached(PlanSteps::fromList(m_planArrayFromServer),
                                                PlanDecimal::fromVariant(float(m_currentPlanIntentWeight)));
    const PlanCalendarRules::Description text = PlanCalendarRules::description(age, reached);
    // Qt's line breaking wraps the text, so no line starts with a closing mark such as "。".
    // Lines stand a fifth of the area apart, closer when the text needs more rows than are left.
    auto* label = new LinkLabel(description);
    label->setObjectName(QStringLiteral("descriptionText"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(AppFont::font(13));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    label->setLineBreakMode(LinkLabel::LineBreakMode::TailTruncation);
    label->setText(text.text);
    const double textTop = text.firstRow * height / 5;
    const double room = height - textTop;
    label->resize(280, int(room));
    const int lines = std::max(1, label->lineCount());
    const double lineHeight = double(label->sizeThatFits(280).height()) / lines;
    const double pitch = std::max(lineHeight, std::min(height / 5, room / lines));
    label->setLineSpacing(pitch - lineHeight);
    // Each line in the middle of its row, as a one-line label of the row's height would stand.
    const int offset = int((pitch - lineHeight) / 2);
    label->setGeometry(20, int(textTop) + offset, 280, int(room) - offset);
    label->show();
}

void FitnessMethodCalendarViewController::pushPlanPage(const QString& className, const QVariantMap& properties)
{
    m_isFromPop = true;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::planPage.make(className, properties), true);
}

void FitnessMethodCalendarViewController::clickOneCalendarButton(int dayIndex)
{
    const PlanCalendarRules::Tap tap = PlanCalendarRules::tap(dayIndex, firstDay(), today());
    switch (tap.action) {
    case PlanCalendarRules::Tap::Action::Refuse:
        CommonHelp::alertWithMessage(QStringLiteral("只能查看到明天的计划安排！"));
        return;
    case PlanCalendarRules::Tap::Action::LoadDay:
        getOneDayHasMeasuremented(firstDay().addDays(dayIndex).toString(kDayFormat));
        return;
    case PlanCalendarRules::Tap::Action::Report:
        getPlanStepReportDataWithPhaseType(tap.phaseType);
        return;
    }
}

QVariantMap FitnessMethodCalendarViewController::userParameters() const
{
    const QVariant serverId = QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"));
    return {{QStringLiteral("user_id"), NumberText::format("%d", NumberText::intValue(serverId))}};
}

bool FitnessMethodCalendarViewController::request(const Send& send, QVariantMap params, const QRectF& overlayFrame,
                                                  OnData onData, bool checkReachability)
{
    return checkReachability ? m_request.send(send, std::move(params), overlayFrame, std::move(onData))
                             : m_request.sendUnchecked(send, std::move(params), overlayFrame, std::move(onData));
}

void FitnessMethodCalendarViewController::getOneDayHasMeasuremented(const QString& key)
{
    QVariantMap params = userParameters();
    params.insert(QStringLiteral("created_date"), key);
    params.insert(QStringLiteral("current_date"), key);
    request([](QVariantMap& p, ClientCompletionBlock block) {
                QuenvarClient::sharedClient()->twentyonePlans_getCurrentDayHasMeasuremented(p, std::move(block));
            },
            params, QRectF(130, 150, 60, 60), [this, key](const QVariantMap& data) {
                const int flag = NumberText::intValue(
                    data.value(QStringLiteral("plan_start")).toMap().value(QStringLiteral("measurement_flag")));
                const QString todayText = CommonHelp::getTodayDateStr();
                if (flag == 0 && CommonHelp::compareString(key, todayText) < 0) {
                    CommonHelp::alertWithMessage(QStringLiteral("该天未测量数据，无法查看计划"));
                    return;
                }
                if (flag == 0) {
                    pushPlanPage(QStringLiteral("FitnessMethodChooseDataViewController"),
                                 {{QStringLiteral("measurementDataArray"), data.value(QStringLiteral("measurements"))},
                                  {QStringLiteral("fromControllerType"), 2},
                                  {QStringLiteral("uploadDataStr"), key}});
                    return;
                }
                QVariantMap day = PlanDayReply::pageProperties(data);
                if (key == title()) {
                    // Read as a float, as the plan has always kept it.
                    LibraryContext::keepCurrentDayWeight(NumberText::floatValue(data.value(QStringLiteral("current_weight"))));
                    pushPlanPage(QStringLiteral("EditFitnessMethodViewController"), day);
                    return;
                }
                day.insert(QStringLiteral("dateStr"), key);
                pushPlanPage(QStringLiteral("ShowDataFitnessMethodViewController"), day);
            });
}

void FitnessMethodCalendarViewController::getPlanStepReportDataWithPhaseType(int phaseType)
{
    request([](QVariantMap& p, ClientCompletionBlock block) {
                QuenvarClient::sharedClient()->twentyonePlans_getPlanStepReportData(p, std::move(block));
            },
            userParameters(), QRectF(130, 150, 60, 60), [this, phaseType](const QVariantMap& data) {
                const QVariantList steps = data.value(QStringLiteral("details_step")).toList();
                if (steps.isEmpty()) {
                    CommonHelp::alertWithMessage(QStringLiteral("没有任何数据，无法查看报告！"));
                    return;
                }
                pushPlanPage(QStringLiteral("PhaseAnalysisReportViewController"),
                             {{QStringLiteral("planName"), data.value(QStringLiteral("plan"))},
                              {QStringLiteral("professionName"), data.value(QStringLiteral("profession"))},
                              {QStringLiteral("currentPlanDetails"), steps},
                              {QStringLiteral("phaseType"), phaseType},
                              {QStringLiteral("currentPlanStartDateStr"), data.value(QStringLiteral("plan_start_date"))},
                              {QStringLiteral("currentPlanIntentWeight"),
                               NumberText::floatValue(data.value(QStringLiteral("intent_weight")))}});
            });
}
