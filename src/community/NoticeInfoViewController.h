#pragma once

#include "ui/QuenvarBaseViewController.h"

class QLabel;
class ScrollView;

// "须知声明": the posting rules of the community, named by the regulation they come from. The
// regulation's own wording is not carried in the app; the page says so and where it is published.
class NoticeInfoViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    static QString regulationTitle();  // "互联网电子公告服务管理规定"
    static QString noticeText();

    explicit NoticeInfoViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    ScrollView* scrollView() const { return m_scrollView; }
    QLabel* bodyLabel() const { return m_body; }

private:
    void back();

    ScrollView* m_scrollView = nullptr;
    QLabel* m_body = nullptr;
};
