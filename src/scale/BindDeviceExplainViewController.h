#pragma once

#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

class PageControl;

// How to bind a scale: five full-screen pictures paged sideways, with page dots and a back
// button. It hides the status bar and the navigation bar and turns swipe-back off; the screen
// below sets them again as it needs them.
class BindDeviceExplainViewController : public QuenvarBaseViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit BindDeviceExplainViewController(QWidget* parent = nullptr);

    static constexpr int numberOfPages = 5;

    void viewDidLoad() override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void back();

    ScrollView* scrollView() const { return m_scrollView; }
    PageControl* pageController() const { return m_pageController; }

private:
    void addScrollView();
    void addImageViewAtIndex(int index);
    void addPageController();
    void addBackButton();

    ScrollView* m_scrollView = nullptr;
    PageControl* m_pageController = nullptr;
};
