#pragma once

#include "platform/kit/Button.h"
#include "platform/kit/ChildPageSwitcher.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>


// "我要加盟": the options "机构" and "健康专家", each showing the application form of its kind
// until the user has an application of that kind, and from then on its progress. A form sent
// successfully is replaced by the progress page of what it sent; the other option keeps its page.
class HealthExpertAndCircleJoinViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap healthExpertJoinStatus READ healthExpertJoinStatus)
    Q_PROPERTY(QVariantMap circleJoinStatus READ circleJoinStatus)
public:
    HealthExpertAndCircleJoinViewController(const QVariantMap& healthExpertJoinStatus, const QVariantMap& circleJoinStatus,
                                            QWidget* parent = nullptr);

    const QVariantMap& healthExpertJoinStatus() const { return m_healthExpertJoinStatus; }
    const QVariantMap& circleJoinStatus() const { return m_circleJoinStatus; }

    void viewDidLoad() override;

    void clickOneOptionBarItem(Button* item);
    void changeViewControllerWithIndex(int index);
    void changeParentControllerFirstChildToProcessWithApplyInfo(const QVariantMap& applyInfo);
    void changeParentControllerSecondChildToProcessWithApplyInfo(const QVariantMap& applyInfo);

    QList<Button*> optionItems() const { return m_optionItems; }
    QWidget* optionBarLine() const { return m_currentOptionBarItemLine; }
    Button* currentOptionItem() const { return m_currentOptionBarItem; }
    ViewController* currentChild() const { return m_pages.shown(); }
    // Child 0 the institution's page, 1 the health expert's.
    ViewController* child(int index) const { return m_pages.at(index); }

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void back();
    void addOptionBar();
    void createChildViewControllers();
    ViewController* makeChild(int index, const QVariantMap& record);
    void replaceChild(int index, const QVariantMap& record);

    QVariantMap m_healthExpertJoinStatus;
    QVariantMap m_circleJoinStatus;
    QList<Button*> m_optionItems;
    QWidget* m_currentOptionBarItemLine = nullptr;
    QPointer<Button> m_currentOptionBarItem;
    // Below the option bar.
    ChildPageSwitcher m_pages{this, 40};
};
