#pragma once

#include "platform/health/HealthStore.h"
#include "ui/QuenvarBaseViewController.h"

class ScrollView;

// "HealthKit 设置说明": one long picture of the health store's settings.
class HealthKitExplainViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit HealthKitExplainViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;
    ScrollView* scrollView() const { return m_scrollView; }

private:
    ScrollView* m_scrollView = nullptr;
};

// The measurement saving's question to the health store: the newest sample of a kind (by end
// date). The predicate is not applied, as every caller passes none; a null completion is not
// called.
class HealthStoreQuenvarExtensions
{
public:
    static void quenvar_mostRecentQuantitySampleOfType(HealthStore* store, HealthQuantityType type,
                                                       const std::optional<HealthStore::DateWindow>& predicate,
                                                       HealthStore::SampleCompletion completion);
};
