#include "reports/AnalysisReportBaseViewController.h"

#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SegmentedControl.h"
#include "reports/AnalysisDeepinReportViewController.h"
#include "reports/AnalysisReportViewController.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"

AnalysisReportBaseViewController::AnalysisReportBaseViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AnalysisReportBaseViewController"));
}

bool AnalysisReportBaseViewController::offersDeepAssessment(const QString& scaleTypeAsBuilt, int age)
{
    const int type = NumberText::intValue(scaleTypeAsBuilt);
    return (type == 1 || type == 2 || type == 6) && age >= 18;
}

void AnalysisReportBaseViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(colors);
    m_normal = m_given.normalised();
    setNavigationbarItem();
    setSegmentedControl();
    createChildViewControllers();
    setSelectController(0);
    const int age = CommonHelp::getUserAgeWithBirthday(m_given.user(ReportInputs::Birthday));
    if (!offersDeepAssessment(m_given.value(ReportInputs::ScaleType), age)) {
        navigationItem()->setTitleView(nullptr);
        m_segmentControl->deleteLater();
        m_segmentControl = nullptr;
        setTitle(QStringLiteral("分析报告"));
    }
}

void AnalysisReportBaseViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    // Sharing a report is not offered yet: the share panel and its targets are still to come.
}

void AnalysisReportBaseViewController::setSegmentedControl()
{
    m_segmentControl = new SegmentedControl({QStringLiteral("分析报告"), QStringLiteral("深度评估")});
    m_segmentControl->setObjectName(QStringLiteral("segmentControl"));
    m_segmentControl->resize(200, 24);
    m_segmentControl->setSelectedSegmentIndex(0);
    connect(m_segmentControl, &SegmentedControl::valueChanged, this, [this](int index) { setSelectController(index); });
    navigationItem()->setTitleView(m_segmentControl);
}

void AnalysisReportBaseViewController::createChildViewControllers()
{
    auto* report = new AnalysisReportViewController(this);
    report->setSingleMeasurementDataFromDiary(m_normal.measuredData);
    report->setSingleMeasurementUserInfoFromDiary(m_normal.userInfo);
    report->setSingleMeasurementScoreFromDiary(m_normal.score);
    auto* deep = new AnalysisDeepinReportViewController(this);
    deep->setSingleMeasurementDataFromDiary(m_normal.measuredData);
    deep->setSingleMeasurementUserInfoFromDiary(m_normal.userInfo);
    deep->setSingleMeasurementScoreFromDiary(m_normal.score);
    m_pages = {report, deep};
    for (ViewController* page : m_pages)
        page->hide();
}

void AnalysisReportBaseViewController::setSelectController(int index)
{
    ViewController* next = m_pages.value(index);
    if (!next || next == m_current)
        return;
    if (m_current)
        m_current->hide();
    next->loadViewIfNeeded();
    next->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height());
    next->show();
    next->raise();
    m_current = next;
}

void AnalysisReportBaseViewController::back()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    // A report opened from the history returns to it; from anywhere else to the tab's first screen.
    if (stack.size() > 1 && QLatin1String(stack.at(1)->metaObject()->className()) == QLatin1String("HistoryViewController"))
        navigation->popViewController(true);
    else
        navigation->popToRootViewController(true);
}
