#pragma once

#include "app/QuenvarBaseViewController.h"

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

    // Screens of other parts of the app the buttons open; until a part installs its screen, a
    // placeholder named after it.
    using Factory = std::function<ViewController*()>;
    static void setDestinationFactory(const QString& screenName, Factory factory);

    void pushToAnalysisReport();
    void pushToChart();
    void pushToMoodDiary();
    void pushToSetGoal();
    void pushToHistory();
    // The 21-day plan and the diet diary are the account owner's alone.
    void pushToOwnerService(const QString& ownersOnly, const QString& screenName);

private:
    AnalysisChoiceButton* addButton(const QString& name, int x, int y, const QString& title, const QString& image,
                                    std::function<void()> action, bool onPress = false);
    void push(ViewController* screen);
    // The refusal for a missing measurement: wait while the newest one is being fetched.
    void alertNoMeasurement(const QString& key);
    static ViewController* destination(const QString& screenName);
    QVariantMap currentUser() const;
    QVariantMap newestMeasurement(const QVariantMap& user) const;

    ScrollView* m_scrollView = nullptr;
    int m_distanceToNavigationBar = 0;
};
