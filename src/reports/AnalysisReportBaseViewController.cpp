#include "reports/AnalysisReportBaseViewController.h"

#include "platform/foundation/NumberText.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisDeepinReportView.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ShareTool.h"
#include "ui/ShareView.h"

#include <QPainter>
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
    PageBackground::fill(this);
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
    if (offersSharing())
        navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
            QStringLiteral("navigationBar_share.png"), this, [this] { share(); }));
}

bool AnalysisReportBaseViewController::offersSharing() const
{
    // A visitor's measurement carries "-1" and one shared in a post its owner's id: no share.
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    return NumberText::intValue(current.value(QStringLiteral("serverID")))
           == NumberText::intValue(m_given.user(ReportInputs::ServerId));
}

void AnalysisReportBaseViewController::share()
{
    ShareView::showInWindow(Window::windowOf(this), 5, this);
}

void AnalysisReportBaseViewController::shareTo(int target)
{
    if (target < 0 || target > 4)
        return;
    ShareTool::shareToTarget(target, QVariant::fromValue(cutScreenView()), 1, this);
}

ScrollView* AnalysisReportBaseViewController::shownColumn() const
{
    if (auto* report = qobject_cast<AnalysisReportViewController*>(m_current.data()))
        return report->scrollView();
    if (auto* deep = qobject_cast<AnalysisDeepinReportViewController*>(m_current.data()))
        return deep->reportView() ? deep->reportView()->scrollView() : nullptr;
    return nullptr;
}

QImage AnalysisReportBaseViewController::cutScreenView() const
{
    ScrollView* column = shownColumn();
    if (!column)
        return QImage();
    QWidget* content = column->contentView();
    auto* logo = new ImageView(ImageLibrary::imageNamed(QStringLiteral("common_shareLog.png")), content);
    logo->setContentMode(ImageView::ContentMode::AspectFit);
    logo->setGeometry(195, 5, 110, 25);
    logo->show();
    // As tall as the content, not the screen; drawn at the screen's scale.
    const QSize size = column->contentSize();
    const qreal scale = column->devicePixelRatioF();
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(content->palette().color(QPalette::Window));
    QPainter painter(&picture);
    content->render(&painter, QPoint(), QRegion(0, 0, size.width(), size.height()),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    delete logo;
    return picture;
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
    // The history may still be the placeholder that carries its name.
    const QLatin1String history("HistoryViewController");
    const bool fromHistory = stack.size() > 1
                             && (QLatin1String(stack.at(1)->metaObject()->className()) == history
                                 || stack.at(1)->objectName() == history);
    if (m_segmentControl) {
        navigationItem()->setTitleView(nullptr);
        m_segmentControl->deleteLater();
    }
    if (fromHistory)
        navigation->popViewController(true);
    else
        navigation->popToRootViewController(true);
}
