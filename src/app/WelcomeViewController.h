#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariant>

#include <optional>

class Button;
class ImageView;
class PageControl;

// The guide of a new app version: four full-screen pictures to swipe through; the last one's
// "立即体验" signs the account in again with the session key kept from the last sign-in, or
// opens the sign-in screen when there is none.
class WelcomeViewController : public QuenvarBaseViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit WelcomeViewController(QWidget* parent = nullptr);

    static constexpr int pageCount = 4;
    // The picture of the first page, which a new home's first window shows.
    static QString firstPageImageName();

    void viewDidLoad() override;

    void addScrollView();
    void addImageViewAtIndex(int index);
    void addStartExperienceButtonOnView(ImageView* lastPage);
    void addPageController();

    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    void startExperience();
    // A new sign-in screen in a plain navigation stack becomes the window's root.
    void GoToLoad();
    void LoadWithSession(const QString& session);

    ScrollView* scrollView() const { return m_scrollView; }
    PageControl* pageController() const { return m_pageController; }
    Button* startExperienceButton() const { return m_startButton; }
    LoadAnimationView* loadAni() const { return m_loadAni; }

private:
    void sessionSignInReplied(const QVariant& result, const std::optional<ClientError>& error);
    void replaceRoot(ViewController* next);
    void stopOverlay();

    ScrollView* m_scrollView = nullptr;
    PageControl* m_pageController = nullptr;
    Button* m_startButton = nullptr;
    QPointer<LoadAnimationView> m_loadAni;
};
