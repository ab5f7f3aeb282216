#include "CommunityFixture.h"

#include "community/admin/ManagerCategoryViewController.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/experts/HealthExpertAndCircleJoinViewController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/OptionBar.h"
#include "platform/sdk/UsageAnalytics.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/Finger.h"

#include <functional>
#include <ostream>

// Failures read "begin ManagerCategoryPersonViewController" rather than bytes.
void PrintTo(const UsageAnalytics::PageEvent& event, std::ostream* out)
{
    *out << (event.kind == UsageAnalytics::PageEvent::Kind::Begin ? "begin " : "end ") << event.page.toStdString();
}

namespace {

using TabbedPagesTest = CommunityFixture;
using Page = UsageAnalytics::PageEvent;

QList<Page> takePageEvents()
{
    const QList<Page> events = UsageAnalytics::recentPageEvents();
    UsageAnalytics::clearRecentPageEvents();
    return events;
}

Page begins(const QString& page) { return {Page::Kind::Begin, page}; }
Page ends(const QString& page) { return {Page::Kind::End, page}; }

void tapOption(OptionBar* bar, int index)
{
    Finger::tapAt(bar, bar->optionRect(index).center());
    TestUi::settle();
}

// The pages under an option bar are screens of their own: each logs its visit as it comes into
// view and as it goes, when the user switches tabs and when a screen is pushed over the page.
TEST_F(TabbedPagesTest, TheShownTabHearsOfAppearingAndDisappearing)
{
    answer(QStringLiteral("/api/v5/healths/club_list.json"), QVariantMap{{"page", 1}, {"club_list", QVariantList()}});
    const struct {
        const char* page;
        std::function<ViewController*()> make;
        std::function<void(ViewController*)> chooseSecondTab;
        QString firstTab, secondTab;
    } cases[] = {
        {"member management",
         [] { return new ManagerCategoryViewController; },
         [](ViewController* page) { tapOption(static_cast<ManagerCategoryViewController*>(page)->optionBar(), 1); },
         "ManagerCategoryPersonViewController", "ManagerCategoryListViewController"},
        {"partner application",
         [] { return new HealthExpertAndCircleJoinViewController(QVariantMap(), QVariantMap()); },
         [](ViewController* page) {
             ASSERT_TRUE(TestUi::tap(static_cast<HealthExpertAndCircleJoinViewController*>(page)->optionItems().at(1)));
         },
         "ApplyForJoinTheCircleViewController", "ApplyForJoinTheHealthExpertsViewController"},
        {"add circle",
         [] { return new AddCircleListViewController; },
         [](ViewController* page) { tapOption(static_cast<AddCircleListViewController*>(page)->optionBar(), 1); },
         "PopularCircleRankingViewController", "PopularCircleRankingViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ViewController* page = c.make();
        const QString pageName = static_cast<QuenvarBaseViewController*>(page)->pageName();
        UsageAnalytics::clearRecentPageEvents();
        pushOnOpener(page);
        QList<Page> events = takePageEvents();
        EXPECT_TRUE(events.contains(begins(pageName)));
        EXPECT_TRUE(events.contains(begins(c.firstTab))) << "the first tab comes into view with its page";

        c.chooseSecondTab(page);
        EXPECT_EQ(takePageEvents(), (QList<Page>{ends(c.firstTab), begins(c.secondTab)}));

        auto* over = new QuenvarBaseViewController;
        navigation->pushViewController(over, false);
        TestUi::settle();
        const QString overName = over->pageName();
        EXPECT_EQ(takePageEvents(), (QList<Page>{ends(pageName), ends(c.secondTab), begins(overName)}))
            << "a screen pushed over the page hides its tab too";

        navigation->popViewController(false);
        TestUi::settle();
        EXPECT_EQ(takePageEvents(), (QList<Page>{ends(overName), begins(pageName), begins(c.secondTab)}))
            << "coming back shows the chosen tab again";
    }
}

} // namespace
