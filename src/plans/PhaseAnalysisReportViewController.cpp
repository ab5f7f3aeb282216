#include "plans/PhaseAnalysisReportViewController.h"

#include "plans/FitnessMethodFatRateLineChartView.h"
#include "plans/FitnessMethodWeightLineChartView.h"
#include "plans/PlanPageBack.h"
#include "plans/rules/PlanReportTexts.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/ShareTool.h"
#include "ui/ShareView.h"

#include <QLabel>
#include <QPainter>

namespace {

const QColor kDoneGreen(197, 233, 50);
const QColor kLineGrey(223, 223, 223);

QLabel* reportLabel(const QRectF& frame, const QString& text, const QColor& colour, const QFont& font, QWidget* parent)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, font, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

PhaseAnalysisReportViewController::PhaseAnalysisReportViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("PhaseAnalysisReportViewController"));
}

PlanStepRecords PhaseAnalysisReportViewController::shownRecords() const
{
    if (!isHistoryMode())
        return PlanSteps::fromList(m_currentPlanDetails);
    return PlanSteps::fromList(
        m_historyPlanList.value(m_currentIndexInHistoryPlan).toMap().value(QStringLiteral("details_step")).toList());
}

bool PhaseAnalysisReportViewController::goalReached() const
{
    return PlanSteps::goalReached(shownRecords(), PlanDecimal::fromVariant(float(m_currentPlanIntentWeight)));
}

void PhaseAnalysisReportViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_currentIndexInHistoryPlan = 0;
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("reportPage"));
    m_page->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    PageBackground::fill(m_page);
    setTitleViewText();
    setNavigationbarItem();
    addPlanAndProfessionLabel();
    addPhaseExplainLabel();
    addCompleteSituationTool();
    addThreeLines();
    addIndexTrend();
    addStageIndexContrast();
    addTheEndDescriptionLabel();
    addTheLeftAndRightButtons();
}

void PhaseAnalysisReportViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    QuenvarUserDefault::saveFlashFlag();
}

void PhaseAnalysisReportViewController::setTitleViewText()
{
    if (!m_titleLabel) {
        m_titleLabel = new Label;
        m_titleLabel->setObjectName(QStringLiteral("reportTitle"));
        m_titleLabel->resize(100, 40);
        m_titleLabel->setAlignment(Qt::AlignCenter);
        m_titleLabel->setFont(AppFont::font(16));
        QPalette colours = m_titleLabel->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        m_titleLabel->setPalette(colours);
        navigationItem()->setTitleView(m_titleLabel);
    }
    m_titleLabel->setText(QStringLiteral("计划开始日期\n") + m_currentPlanStartDateStr);
}

void PhaseAnalysisReportViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_share.png"), this, [this] { share(); }));
}

void PhaseAnalysisReportViewController::addPlanAndProfessionLabel()
{
    ImageView* badge = CommonHelp::createImageViewWithFrame(QRectF(130, 10, 80, 80),
                                                            QStringLiteral("fitnessMethod_planBackView.png"), m_page);
    badge->setObjectName(QStringLiteral("planAndProfessionImageView"));
    m_planNameLabel = reportLabel(QRectF(0, 20, 80, 20), m_planName, QColor(27, 20, 100, 128), AppFont::font(15), badge);
    m_planNameLabel->setObjectName(QStringLiteral("planNameLabel"));
    m_professionNameLabel =
        reportLabel(QRectF(0, 40, 80, 30), m_professionName, QColor(71, 69, 224, 128), AppFont::font(15), badge);
    m_professionNameLabel->setObjectName(QStringLiteral("professionNameLabel"));
}

void PhaseAnalysisReportViewController::addPhaseExplainLabel()
{
    const double top = 90 + (ScreenProfile::isFourInch() ? 10 : 0);
    m_phaseExplainLabel = reportLabel(QRectF(0, top, 320, 40), PlanReportTexts::stageTitle(m_phaseType, goalReached()),
                                      Qt::black, AppFont::font(20), m_page);
    m_phaseExplainLabel->setObjectName(QStringLiteral("phaseExplainLabel"));
}

void PhaseAnalysisReportViewController::addCompleteSituationTool()
{
    const double top = m_phaseExplainLabel->geometry().bottom() + 1 + (ScreenProfile::isFourInch() ? 10 : 0);
    m_completeBarFrame = QRectF(32.5, top, 255, 18);
    m_completeSituationTool = CommonHelp::createViewWithFrame(m_completeBarFrame, QColor(255, 120, 92), m_page);
    m_completeSituationTool->setObjectName(QStringLiteral("completeSituationTool"));
    rebuildCompletedPart();
}

void PhaseAnalysisReportViewController::rebuildCompletedPart()
{
    delete m_hasCompletedView;
    delete m_completeSituationToolBox;
    delete m_dayLabelBack;
    const int phase = isHistoryMode() ? 0 : m_phaseType;
    const PlanReportTexts::CompletionBar bar = PlanReportTexts::completionBar(
        m_completeBarFrame, PlanSteps::completedDays(shownRecords(), phase), PlanSteps::stageLength(phase));
    m_hasCompletedView = CommonHelp::createViewWithFrame(bar.completed, kDoneGreen, m_page);
    m_hasCompletedView->setObjectName(QStringLiteral("hasCompletedView"));
    m_completeSituationToolBox = CommonHelp::createImageViewWithFrame(m_completeBarFrame,
                                                                      QStringLiteral("fitnessMethod_longBox.png"), m_page);
    m_dayLabelBack = CommonHelp::createImageViewWithFrame(bar.dayLabel, QString(), m_page);
    m_dayLabelBack->setBackgroundColor(kDoneGreen);
    m_dayLabelBack->setCornerRadius(bar.dayLabel.height() / 2);
    m_dayLabelBack->setMasksToBounds(true);
    // "20天" is wider than the round label at 12 points: it shrinks to fit.
    FittingLabel* dayLabel = CommonHelp::createFittingLabelWithFrame(QRectF(0, 0, bar.dayLabel.width(), bar.dayLabel.height()),
                                                                     bar.dayText, Qt::white, AppFont::font(12), m_dayLabelBack);
    dayLabel->setAdjustsFontSizeToFitWidth(true);
    dayLabel->setAlignment(Qt::AlignCenter);
    m_hasCompletedDayLabel = dayLabel;
    m_hasCompletedDayLabel->setObjectName(QStringLiteral("hasCompletedDayLabel"));
    for (QWidget* part : {m_hasCompletedView.data(), static_cast<QWidget*>(m_completeSituationToolBox.data()),
                          static_cast<QWidget*>(m_dayLabelBack.data())})
        part->show();
}

void PhaseAnalysisReportViewController::addThreeLines()
{
    m_aboveLineY = m_completeSituationTool->geometry().bottom() + 1 + (ScreenProfile::isFourInch() ? 20 : 10);
    CommonHelp::createViewWithFrame(QRectF(0, m_aboveLineY, 320, 1), kLineGrey, m_page)
        ->setObjectName(QStringLiteral("theAboveLine"));
    CommonHelp::createViewWithFrame(QRectF(160, m_aboveLineY + 1, 1, 170), kLineGrey, m_page);
    m_underLineY = m_aboveLineY + 171;
    CommonHelp::createViewWithFrame(QRectF(0, m_underLineY, 320, 1), kLineGrey, m_page)
        ->setObjectName(QStringLiteral("theUnderLine"));
}

void PhaseAnalysisReportViewController::addTheEndDescriptionLabel()
{
    const bool tall = ScreenProfile::isFourInch();
    QFont font;
    font.setPixelSize(tall ? 15 : 13);
    m_theEndDescriptionLabel = CommonHelp::createLabelWithFrame(
        QRectF(10, m_underLineY + (tall ? 23 : 6), 300, tall ? 100 : 70),
        PlanReportTexts::closingText(m_phaseType, PlanSteps::stageWentWell(shownRecords(), m_phaseType), goalReached()),
        Qt::black, font, m_page);
    m_theEndDescriptionLabel->setObjectName(QStringLiteral("theEndDescriptionLabel"));
    m_theEndDescriptionLabel->setWordWrap(true);
    m_theEndDescriptionLabel->setAutoFillBackground(true);
    QPalette colours = m_theEndDescriptionLabel->palette();
    colours.setColor(QPalette::Window, QColor(240, 240, 240));
    m_theEndDescriptionLabel->setPalette(colours);
}

void PhaseAnalysisReportViewController::addTheLeftAndRightButtons()
{
    if (!isHistoryMode())
        return;
    m_leftButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(20, 45, 35, 35), QStringLiteral("fitnessMethod_theLeftButton.png"), [this] { leftButtonClick(); }, this, m_page);
    m_leftButton->setObjectName(QStringLiteral("leftButton"));
    m_leftButton->setVisible(m_historyPlanList.size() > 1);
    m_rightButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(265, 45, 35, 35), QStringLiteral("fitnessMethod_theRightButton.png"), [this] { rightButtonClick(); }, this, m_page);
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    m_rightButton->hide();
}

void PhaseAnalysisReportViewController::leftButtonClick()
{
    if (m_currentIndexInHistoryPlan + 1 >= m_historyPlanList.size())
        return;
    ++m_currentIndexInHistoryPlan;
    m_leftButton->setVisible(m_currentIndexInHistoryPlan + 1 < m_historyPlanList.size());
    m_rightButton->show();
    animation(true);
}

void PhaseAnalysisReportViewController::rightButtonClick()
{
    if (m_currentIndexInHistoryPlan <= 0)
        return;
    --m_currentIndexInHistoryPlan;
    m_rightButton->setVisible(m_currentIndexInHistoryPlan > 0);
    m_leftButton->show();
    animation(false);
}

void PhaseAnalysisReportViewController::animation(bool fromLeft)
{
    QWidget* picture = Transition::pictureOf(m_page);
    const QVariantMap plan = m_historyPlanList.value(m_currentIndexInHistoryPlan).toMap();
    m_currentPlanStartDateStr = plan.value(QStringLiteral("plan_start_date")).toString();
    setTitleViewText();
    m_planNameLabel->setText(plan.value(QStringLiteral("plan")).toString());
    m_professionNameLabel->setText(plan.value(QStringLiteral("profession")).toString());
    m_currentPlanIntentWeight = NumberText::floatValue(plan.value(QStringLiteral("intent_weight")));
    m_phaseExplainLabel->setText(PlanReportTexts::stageTitle(0, goalReached()));
    rebuildCompletedPart();
    fillCharts();
    addStageIndexHistogram();
    m_theEndDescriptionLabel->setText(PlanReportTexts::closingText(0, false, goalReached()));
    if (picture)
        Transition::runWithPicture(fromLeft ? Transition::Kind::Pop : Transition::Kind::Push, m_page, picture, 400);
}

void PhaseAnalysisReportViewController::back()
{
    PlanPageBack::back(this);
}

void PhaseAnalysisReportViewController::share()
{
    ShareView::showInWindow(Window::windowOf(this), 5, this);
}

void PhaseAnalysisReportViewController::shareTo(int target)
{
    if (target < 0 || target > 4)
        return;
    ShareTool::shareToTarget(target, QVariant::fromValue(cutScreenView()), 1, this);
}

QImage PhaseAnalysisReportViewController::cutScreenView()
{
    QWidget* screen = navigationController() ? static_cast<QWidget*>(navigationController()) : static_cast<QWidget*>(this);
    QList<QWidget*> barButtons;
    for (BarButtonItem* item : {navigationItem()->leftBarButtonItem(), navigationItem()->rightBarButtonItem()}) {
        if (item && item->customView() && item->customView()->isVisible())
            barButtons.append(item->customView());
    }
    for (QWidget* button : barButtons)
        button->hide();
    const QSize size(320, ScreenProfile::isFourInch() ? 568 : 480);
    const qreal scale = screen->devicePixelRatioF();
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(PageBackground::grey);
    QPainter painter(&picture);
    screen->render(&painter, QPoint(), QRegion(0, 0, size.width(), size.height()));
    painter.end();
    for (QWidget* button : barButtons)
        button->show();
    return picture;
}
