#pragma once

#include "community/experts/PartnerApplicationSender.h"
#include "community/rules/PartnerApplication.h"
#include "ui/QuenvarBaseViewController.h"

class ScrollView;

// What the application forms and progress pages share: the scroll view that fills the page, a
// tap on the page that ends editing and scrolls back to the top, and sending the application.
class PartnerApplicationPage : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    PartnerApplication::Kind kind() const { return m_kind; }
    ScrollView* scrollView() const { return m_scrollView; }
    bool isSending() const { return m_sender.isBusy(); }
    // A tap on the page.
    virtual void endEdit();

signals:
    // The server accepted an application: the record to hand on.
    void applicationAccepted(const QVariantMap& record);

protected:
    PartnerApplicationPage(PartnerApplication::Kind kind, QWidget* parent);
    void viewDidLoad() override;
    void addScrollView(const QSize& contentSize);
    // Scrolls the content to (0, y) in a quarter second.
    void scrollTo(int y);
    void send(const PartnerApplication::Fields& fields, PartnerApplicationSender::Accepted accepted);

private:
    PartnerApplication::Kind m_kind;
    PartnerApplicationSender m_sender{this};
    ScrollView* m_scrollView = nullptr;
};
