#pragma once

#include "api/ClientCompletionBlock.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <optional>

#include <QPointer>
#include <QVariantMap>

#include <functional>

class AnalysisChoiceButton;
class ScrollView;

// The second tab "服务": a grid of the services built on the current user's measurements. Each
// button checks who measures (visitor, baby, account owner) and whether there is a measurement
// before it opens its screen.
class AnalysisViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AnalysisViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Rebuilds the merged mood diary from the phone's own files when the last download failed;
    // installed by the diary.
    static void setMoodDiaryMergeHandler(std::function<void(const QString& userId)> handler);

    void pushToAnalysisReport();
    void pushToChart();
    void pushToMoodDiary();
    void pushToSetGoal();
    void pushToHistory();
    void pushToFitnessMothod();
    void pushToDietAndSports();

    // A request (the history's dates, the plan, the diet day) is under way: every button waits.
    bool isBusy() const { return m_request.isBusy(); }

private:
    AnalysisChoiceButton* addButton(const QString& name, int x, int y, const QString& title, const QString& image,
                                    std::function<void()> action, bool onPress = false);
    void push(ViewController* screen);
    // The refusal for a missing measurement: wait while the newest one is being fetched.
    void alertNoMeasurement(const QString& key);
    bool refusedToVisitorOrNonOwner(const QString& ownersOnly);
    bool beginRequest(const QRectF& overlayFrame);
    // The plan request: offline it says so; otherwise every button waits, the overlay runs, and
    // a failure takes the app's standard road. `onData` gets a reply's data.
    void requestForService(const QRectF& loadingFrame, const std::function<void(ClientCompletionBlock)>& send,
                           std::function<void(const QVariantMap&)> onData);
    QVariantMap currentUser() const;
    QVariantMap newestMeasurement(const QVariantMap& user) const;

    ScrollView* m_scrollView = nullptr;
    int m_distanceToNavigationBar = 0;
    RequestGuard m_request{this};
    QVariantList m_totalArrayDays;
};
