#pragma once

#include "app/AppDelegate.h"
#include "ui/CommunityRedPoint.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/NoticeListRequest.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/ApplicationState.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/SignOutHooks.h"
#include "ui/SystemRedPoint.h"

#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <array>

// A tab root that records what the container tells the community home and the system page.
class FakeTabRoot : public QuenvarBaseViewController, public CommunityRedPoint, public SystemRedPoint
{
public:
    void showRedPointWithFlag(int flag) override { redPointFlags.append(flag); }
    void showRedPointWithSystemList(const QVariantMap& list) override { systemLists.append(list); }

    QList<int> redPointFlags;
    QList<QVariantMap> systemLists;
};

class PushedScreen : public QuenvarBaseViewController
{
};

// A container in a window, with fake tab roots, a counted scale link, notice requests held for
// the test to answer, and a sign-in screen it can recognise.
class MainViewControllerFixture : public ::testing::Test
{
protected:
    struct NoticeRequest {
        QVariantMap parameters;
        ClientCompletionBlock block;
    };

    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            TabRootFactory::setFactory(i, [this, i](MainViewController* container) {
                auto* root = new FakeTabRoot;
                root->setTitle(TabRootFactory::title(i));
                roots[i] = root;
                factoryContainers[i] = container;
                return root;
            });
        }
        SignOutHooks::setReleaseScaleLink([this] { ++scaleReleases; });
        NoticeListRequest::setSender([this](const QVariantMap& parameters, ClientCompletionBlock block) {
            noticeRequests.append({parameters, std::move(block)});
        });
        ApplicationState::setSource([this] { return appActive; });
        SignInScreenFactory::setFactory([] {
            auto* screen = new QuenvarBaseViewController;
            screen->setObjectName("signInScreen");
            return screen;
        });
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
    }

    void TearDown() override
    {
        TabRootFactory::reset();
        SignOutHooks::setReleaseScaleLink(nullptr);
        NoticeListRequest::setSender(nullptr);
        ApplicationState::setSource(nullptr);
        SignInScreenFactory::setFactory(nullptr);
    }

    static void storeStartIndex(const QString& value)
    {
        UserDefaults::standard().setObject(value, "startViewControllerIndex");
        UserDefaults::standard().synchronize();
    }

    static void saveOwner(const QString& serverId)
    {
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"user_name", "13800000000"}, {"serverID", serverId}, {"account_name", "alice"},
                               {"nick_name", "alice"}, {"birthday", "1990-01-01"}, {"height", "170"},
                               {"gender", "1"}, {"role_type", "0"}},
                              0);
    }

    MainViewController* showContainer()
    {
        container = new MainViewController;
        window.setRootViewController(container);
        window.show();
        TestUi::settle();
        return container;
    }

    QList<DockItem*> items() const { return container->dock()->items(); }
    QList<int> selectedItems() const
    {
        QList<int> selected;
        for (DockItem* item : items())
            if (item->isSelectedState())
                selected.append(item->tag());
        return selected;
    }
    void tapItem(int index)
    {
        TestUi::tap(items().at(index));
        TestUi::settle();
    }
    bool dockShown() const { return container->dock()->isVisible(); }

    Window window;
    QPointer<MainViewController> container;
    std::array<QPointer<FakeTabRoot>, 5> roots;
    std::array<MainViewController*, 5> factoryContainers{};
    int scaleReleases = 0;
    bool appActive = true;
    QList<NoticeRequest> noticeRequests;
};
