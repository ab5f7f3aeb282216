#pragma once

#include "api/ClientCompletionBlock.h"
#include "ui/QuenvarBaseViewController.h"

#include <optional>

#include <QPointer>
#include <QVariantMap>

#include <functional>

class AnalysisChoiceButton;
class LoadAnimationView;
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

    // A plan or diet request is under way: every button waits.
    bool hasClickOneButton() const { return m_hasClickOneButton; }
    int requestFromServerCount() const { return m_requestFromServerCount; }

private:
    AnalysisChoiceButton* addButton(const QString& name, int x, int y, const QString& title, const QString& image,
                                    std::function<void()> action, bool onPress = false);
    void push(ViewController* screen);
    // The refusal for a missing measurement: wait while the newest one is being fetched.
    void alertNoMeasurement(const QString& key);
    bool refusedToVisitorOrNonOwner(const QString& ownersOnly);
    void startLoading(const QRectF& frame);
    void stopLoading();
    // The plan and diet requests: offline they say so; otherwise every button waits, the busy
    // indicator runs, and a failure takes the app's standard road. `onData` gets a reply's data.
    void requestForService(bool reachable, const QRectF& loadingFrame,
                           const std::function<void(ClientCompletionBlock)>& send,
                           std::function<void(const QVariantMap&)> onData);
    // A failed plan or diet request: the message, or the forced sign-out (then true: the
    // window has a new root and the tab is on its way out).
    bool answerFailure(const std::optional<ClientError>& error);
    QVariantMap currentUser() const;
    QVariantMap newestMeasurement(const QVariantMap& user) const;

    ScrollView* m_scrollView = nullptr;
    int m_distanceToNavigationBar = 0;
    bool m_hasClickOneButton = false;
    int m_requestFromServerCount = 0;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QVariantList m_totalArrayDays;
};
