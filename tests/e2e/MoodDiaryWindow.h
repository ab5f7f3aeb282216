#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/Ui.h"

#include <QPointer>
#include <QTest>
#include <QVariantList>

#include <memory>

class AnalysisViewController;

// The mood diary's roads against the dev server: the analysis tab as the root of a window's
// stack, as the person reaches the diary, and the user's entries as the server lists them.
class MoodDiaryWindow
{
public:
    MoodDiaryWindow();
    ~MoodDiaryWindow();

    // Shows the tab and waits until its own first request has ended.
    void show();
    AnalysisViewController* tab() const { return m_tab; }
    QuenvarBaseUINavigationController* navigation() const { return m_navigation; }

    template <typename Screen>
    Screen* waitForTop() const
    {
        Screen* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = qobject_cast<Screen*>(m_navigation->topViewController())) != nullptr; },
                        10000);
        TestUi::settle();
        return found;
    }

    static QVariantList serverDiaries(const QString& userId);

private:
    std::unique_ptr<Window> m_window;
    AnalysisViewController* m_tab;
    QPointer<QuenvarBaseUINavigationController> m_navigation;
};
