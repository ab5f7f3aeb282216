#include "plans/FitnessMethodStartViewController.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "plans/FitnessMethodCalendarViewController.h"
#include "plans/FitnessMethodChooseDataViewController.h"
#include "plans/PhaseAnalysisReportViewController.h"
#include "plans/rules/PlanStartForm.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

constexpr double kPlanRowTop = 190;
constexpr double kProfessionRowTop = 240;
constexpr double kDataRowTop = 290;
constexpr double kRowHeight = 40;
constexpr double kHistoryTop = 335;
constexpr double kStartTop = 370;
constexpr double kStartSide = 100;
// On the 3.5-inch screen the button is smaller and higher, so the page's first view holds it
// beside the history button.
constexpr double kShortStartTop = 330;
constexpr double kShortStartSide = 80;
constexpr double kBoxHeight = 210;
const QColor kPink(255, 80, 155);

const char* const kExplanation =
    "    21天变型记是Telvoria为用户精心打造的一种健身方式，采用21天变型记可以为用户构建良好的生活习惯，"
    "同时塑造更为完美的体型和健康的体魄！在这21天里我们会分成三个阶段，坚持、持续、冲刺。建议从低级别开始选择，"
    "让您的身体先适应新的习惯！您准备好了吗？选择适合您的方式，点击启动，芝麻开门，让我们一起进入健康美体之旅......";

QFont systemFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

QLabel* passiveLabel(const QRectF& frame, const QString& text, const QColor& colour, const QFont& font, QWidget* parent)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, font, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// An id as the page keeps it: present once chosen, even when the entry has none.
QString chosenId(const QVariantMap& entry)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    return id.isNull() ? QLatin1String("") : id;
}

QString userIdAsStored()
{
    return QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID")).toString();
}

} // namespace

FitnessMethodStartViewController::FitnessMethodStartViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("FitnessMethodStartViewController"));
    setTitle(QStringLiteral("21天变型记"));
}

void FitnessMethodStartViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("startScrollView"));
    m_scroll->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_scroll->setShowsVerticalScrollIndicator(false);
    QWidget* content = m_scroll->contentView();

    QWidget* explanation = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 180), QColor(233, 233, 233), content);
    explanation->setAutoFillBackground(true);
    QLabel* text = passiveLabel(QRectF(10, 5, 300, 170), QString::fromUtf8(kExplanation), Qt::black, systemFont(15), explanation);
    text->setObjectName(QStringLiteral("explanationLabel"));
    text->setWordWrap(true);

    m_planRow = addRow(QStringLiteral("planRow"), QStringLiteral("fitnessMethod_chooseUserPlan.png"),
                       QStringLiteral("用户选择方案"), kPlanRowTop, [this] { userChoosePlan(); }, &m_planCaption);
    m_planBox = addListBox(QStringLiteral("planList"), kPlanRowTop + kRowHeight);
    m_professionRow = addRow(QStringLiteral("professionRow"), QStringLiteral("fitnessMethod_chooseWorkPlan.png"),
                             QStringLiteral("职业选择"), kProfessionRowTop, [this] { userChooseCareer(); }, &m_professionCaption);
    m_professionBox = addListBox(QStringLiteral("professionList"), kProfessionRowTop + kRowHeight);
    m_dataRow = addRow(QStringLiteral("dataRow"), QStringLiteral("fitnessMethod_chooseDataPlan.png"),
                       QStringLiteral("数据选择"), kDataRowTop, [this] { userDataSelection(); }, &m_dataCaption);

    m_startButton = CommonHelp::createButtonWithFrameAndImageName(
        startFrame(0), QStringLiteral("fitnessMethod_startThePlan.png"), [this] { userStartPlan(); }, this, content);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    // Drawn to the button's size, which is smaller than the picture on the short screen.
    m_startButton->setBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("fitnessMethod_startThePlan.png")));
    m_startButton->setImage(QImage());
    layOut();
}

Button* FitnessMethodStartViewController::addRow(const QString& name, const QString& imageName, const QString& caption,
                                                 double top, std::function<void()> action, QLabel** captionLabel)
{
    QWidget* content = m_scroll->contentView();
    Button* row = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, top, 320, kRowHeight), QString(), QString(),
                                                            std::move(action), this, content);
    row->setObjectName(name);
    ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(20, 5, 30, 30), QString(), row);
    icon->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(imageName), ThemeColor::gloablTextColor()));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    *captionLabel = passiveLabel(QRectF(60, 0, 250, kRowHeight), caption, Qt::black, AppFont::font(12), row);
    (*captionLabel)->setObjectName(name + QStringLiteral("Caption"));
    return row;
}

QWidget* FitnessMethodStartViewController::addListBox(const QString& name, double top)
{
    auto* box = new ImageView(m_scroll->contentView());
    box->setObjectName(name);
    box->setGeometry(20, int(top), 280, int(kBoxHeight));
    box->setCornerRadius(10);
    box->setBorderWidth(1.5);
    box->setBorderColor(ThemeColor::gloablTextColor());
    box->setUserInteractionEnabled(true);
    box->hide();
    return box;
}

ImageView* FitnessMethodStartViewController::addRadio(QWidget* box, double centreY)
{
    auto* radio = new ImageView(box);
    radio->setGeometry(240, int(centreY - 10), 20, 20);
    radio->setBackgroundColor(Qt::white);
    radio->setCornerRadius(10);
    radio->setBorderWidth(1.5);
    radio->setBorderColor(ThemeColor::gloablTextColor());
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    return radio;
}

void FitnessMethodStartViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (!m_isFromPop)
        fillLists();
    QuenvarUserDefault::saveFlashFlag();
}

void FitnessMethodStartViewController::fillLists()
{
    // A page shown again (after the opener popped back onto it) keeps what it built.
    if (m_historyButton)
        return;
    const QColor theme = ThemeColor::gloablTextColor();
    const QList<QVariantMap> plans = PlanStartForm::offeredPlans(m_planArray);
    for (int i = 0; i < plans.size(); ++i) {
        const double top = 5 + i * PlanStartForm::planRowHeight;
        Button* row = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, top, 280, PlanStartForm::planRowHeight), QString(),
                                                                QString(), [this, i] { userPlanButton(i); }, this, m_planBox);
        row->setObjectName(QStringLiteral("planChoice%1").arg(i));
        passiveLabel(QRectF(15, 0, 220, PlanStartForm::planRowHeight), PlanStartForm::planRowText(i, plans.at(i)), theme,
                     AppFont::font(15), row);
        addRadio(m_planBox, top + PlanStartForm::planRowHeight / 2.0);
    }
    const QList<QVariantMap> professions = PlanStartForm::offeredProfessions(m_professionArray);
    for (int j = 0; j < professions.size(); ++j) {
        const double top = 5 + j * PlanStartForm::professionRowHeight;
        Button* row = CommonHelp::createButtonWithFrameAndTitle(
            QRectF(0, top, 280, PlanStartForm::professionRowHeight), QString(), QString(),
            [this, j] { clickCareerPlanButton(j); }, this, m_professionBox);
        row->setObjectName(QStringLiteral("professionChoice%1").arg(j));
        passiveLabel(QRectF(15, 4, 215, 18), professions.at(j).value(QStringLiteral("name")).toString(), theme,
                     AppFont::font(13), row);
        QLabel* description = passiveLabel(QRectF(15, 22, 215, 26),
                                           professions.at(j).value(QStringLiteral("description")).toString(), theme,
                                           systemFont(10), row);
        description->setWordWrap(true);
        addRadio(m_professionBox, top + PlanStartForm::professionRowHeight / 2.0);
    }
    for (ImageView** dot : {&m_planDot, &m_professionDot}) {
        *dot = new ImageView(dot == &m_planDot ? m_planBox : m_professionBox);
        (*dot)->setObjectName(dot == &m_planDot ? QStringLiteral("planDot") : QStringLiteral("professionDot"));
        (*dot)->resize(16, 16);
        (*dot)->setBackgroundColor(Qt::red);
        (*dot)->setCornerRadius(8);
        (*dot)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*dot)->hide();
    }
    m_historyButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(220, kHistoryTop, 90, 25), QStringLiteral("历史计划"),
                                                                QString(), [this] { clickHistoryPlans(); }, this,
                                                                m_scroll->contentView());
    m_historyButton->setObjectName(QStringLiteral("historyButton"));
    m_historyButton->setTitleColor(kPink);
    m_historyButton->setTitleFont(AppFont::font(14));
    m_historyButton->setTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_historyButton->show();
    layOut();
}

QRectF FitnessMethodStartViewController::startFrame(int shift)
{
    const bool tall = ScreenProfile::isFourInch();
    const double side = tall ? kStartSide : kShortStartSide;
    return QRectF(160 - side / 2, (tall ? kStartTop : kShortStartTop) + shift, side, side);
}

void FitnessMethodStartViewController::layOut()
{
    const int height1 = m_isOpen1 ? PlanStartForm::openListHeight : 0;
    const int height2 = m_isOpen2 ? PlanStartForm::openListHeight : 0;
    m_planBox->setVisible(m_isOpen1);
    m_professionBox->setVisible(m_isOpen2);
    m_professionRow->move(0, int(kProfessionRowTop) + height1);
    m_professionBox->move(20, int(kProfessionRowTop + kRowHeight) + height1);
    m_dataRow->move(0, int(kDataRowTop) + height1 + height2);
    if (m_historyButton)
        m_historyButton->move(220, int(kHistoryTop) + height1 + height2);
    m_startButton->setGeometry(startFrame(height1 + height2).toRect());
    m_scroll->setContentSize(QSize(320, PlanStartForm::contentHeight(m_isOpen1, m_isOpen2)));
}

void FitnessMethodStartViewController::userChoosePlan()
{
    m_isOpen1 = !m_isOpen1;
    layOut();
}

void FitnessMethodStartViewController::userChooseCareer()
{
    m_isOpen2 = !m_isOpen2;
    layOut();
}

void FitnessMethodStartViewController::userPlanButton(int index)
{
    const QVariantMap plan = PlanStartForm::offeredPlans(m_planArray).value(index);
    m_planDot->move(242, int(5 + index * PlanStartForm::planRowHeight + PlanStartForm::planRowHeight / 2.0 - 8));
    m_planDot->show();
    m_planDot->raise();
    m_planCaption->setText(PlanStartForm::chosenPlanCaption(index, plan));
    m_planId = chosenId(plan);
    userChoosePlan();
}

void FitnessMethodStartViewController::clickCareerPlanButton(int index)
{
    const QVariantMap profession = PlanStartForm::offeredProfessions(m_professionArray).value(index);
    m_professionDot->move(242, int(5 + index * PlanStartForm::professionRowHeight + PlanStartForm::professionRowHeight / 2.0 - 8));
    m_professionDot->show();
    m_professionDot->raise();
    m_professionCaption->setText(profession.value(QStringLiteral("name")).toString());
    m_professionId = chosenId(profession);
    userChooseCareer();
}

void FitnessMethodStartViewController::userDataSelection()
{
    if (!navigationController())
        return;
    auto* chooser = new FitnessMethodChooseDataViewController;
    chooser->setMeasurementDataDelegate(this);
    chooser->setMeasurementDataArray(m_measurementDataArray);
    chooser->setFromControllerType(3);
    chooser->setUploadDataStr(CommonHelp::getTodayDateStr());
    m_isFromPop = true;
    navigationController()->pushViewController(chooser, true);
}

void FitnessMethodStartViewController::turnBackMeasurementDataToStartController(const QVariantMap& choice)
{
    m_dataCaption->setText(PlanStartForm::baseMeasurementCaption(choice));
    m_measurementId = PlanStartForm::measurementId(choice);
    if (navigationController() && navigationController()->viewControllers().last() != this)
        navigationController()->popViewController(true);
}

void FitnessMethodStartViewController::userStartPlan()
{
    const QString refusal = PlanStartForm::startRefusal(m_planId, m_professionId, m_measurementId);
    if (!refusal.isEmpty()) {
        CommonHelp::alertWithMessage(refusal);
        return;
    }
    QVariantMap params{{QStringLiteral("user_id"), userIdAsStored()},
                       {QStringLiteral("plan_id"), m_planId},
                       {QStringLiteral("profession_id"), m_professionId},
                       {QStringLiteral("measurement_id"), m_measurementId}};
    m_request.send(
        [](QVariantMap& p, ClientCompletionBlock block) { QuenvarClient::sharedClient()->twentyonePlans_startPlan(p, std::move(block)); },
        params, QRectF(130, 150, 60, 60), [this](const QVariantMap& data) {
            const std::optional<QString> start = PlanStartForm::startedPlanDate(data);
            if (!start) {
                CommonHelp::alertWithMessage(QStringLiteral("启动失败，请重试！"));
                return;
            }
            if (!navigationController())
                return;
            auto* calendar = new FitnessMethodCalendarViewController;
            calendar->setIsFromStartViewController(true);
            calendar->setPlanStartDateStr(*start);
            m_isFromPop = true;
            navigationController()->pushViewController(calendar, true);
        });
}

void FitnessMethodStartViewController::clickHistoryPlans()
{
    if (m_request.isBusy())
        return;
    const int userId = NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
    QVariantMap params{{QStringLiteral("user_id"), NumberText::integer(userId)}};
    m_request.send(
        [](QVariantMap& p, ClientCompletionBlock block) {
            QuenvarClient::sharedClient()->twentyonePlans_getHistoryPlansList(p, std::move(block));
        },
        params, QRectF(130, 150, 60, 60), [this](const QVariantMap& data) {
            if (NumberText::intValue(data.value(QStringLiteral("num"))) == 0) {
                CommonHelp::alertWithMessage(QStringLiteral("没有历史计划！"));
                return;
            }
            if (!navigationController())
                return;
            const QVariantList plans = data.value(QStringLiteral("plan_list")).toList();
            const QVariantMap first = plans.value(0).toMap();
            auto* report = new PhaseAnalysisReportViewController;
            report->setHistoryPlanList(plans);
            report->setPlanName(first.value(QStringLiteral("plan")).toString());
            report->setProfessionName(first.value(QStringLiteral("profession")).toString());
            report->setCurrentPlanStartDateStr(first.value(QStringLiteral("plan_start_date")).toString());
            report->setCurrentPlanIntentWeight(NumberText::floatValue(first.value(QStringLiteral("intent_weight"))));
            m_isFromPop = true;
            navigationController()->pushViewController(report, true);
        });
}

void FitnessMethodStartViewController::back()
{
    if (navigationController())
        navigationController()->popToRootViewController(true);
}
