#include "system/HealthKitExplainViewController.h"

#include "ui/PageChrome.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/ImageLibrary.h"

HealthKitExplainViewController::HealthKitExplainViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("healthKitExplainViewController"));
    setTitle(QStringLiteral("HealthKit 设置说明"));
}

void HealthKitExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, Qt::white);
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // The page's own size: it gets its frame only after it is built.
    m_scrollView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::pageHeight());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize(QSize(320, 850));
    auto* picture = new ImageView(m_scrollView->contentView());
    picture->setObjectName(QStringLiteral("explainImageView"));
    picture->setGeometry(0, 0, 320, 810);
    picture->setImage(ImageLibrary::imageNamed(QStringLiteral("system_healthKit_explain.png")));
    m_scrollView->show();
}

void HealthStoreQuenvarExtensions::quenvar_mostRecentQuantitySampleOfType(
    HealthStore* store, HealthQuantityType type, const std::optional<HealthStore::DateWindow>& predicate,
    HealthStore::SampleCompletion completion)
{
    Q_UNUSED(predicate);
    if (!store || !completion)
        return;
    store->mostRecentQuantitySampleOfType(type, std::nullopt, std::move(completion));
}
