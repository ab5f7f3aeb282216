#pragma once

#include "platform/kit/CollapsibleSections.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class QLabel;

// "系统消息": the community's requests waiting for the user's answer and its notices, in two
// sections that fold. The first page of the notice list comes each time the screen comes into
// view; each entry listed is reported read at once. Notices stay on the phone between visits,
// requests do not. A request answered on another page ("operateMsgUUId") leaves the list when the
// screen comes back into view.
class MySystemMessagesViewController : public QuenvarBaseViewController,
                                       private TableViewDataSource,
                                       private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 45;

    explicit MySystemMessagesViewController(QWidget* parent = nullptr);
    ~MySystemMessagesViewController() override;

    void setPendingMessages(const QVariantList& messages) { m_operateArray = messages; }
    const QVariantList& pendingMessages() const { return m_operateArray; }
    const QVariantList& notices() const { return m_noticeArray; }
    TableView* tableView() const { return m_tableView; }
    bool isBusy() const { return m_request.isBusy(); }
    bool isSectionExpanded(int section) const { return m_sections.isOpen(section); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void toggleSection(int section);
    void clearNotices();

private:
    int numberOfSections(TableView*) override { return 2; }
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    QString titleForHeader(TableView*, int section) override;
    bool canEditRow(TableView*, const IndexPath& indexPath) override { return indexPath.section == 1; }
    void commitDelete(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 60; }
    int heightForHeader(TableView*, int) override { return headerHeight; }
    QWidget* viewForHeader(TableView*, int section) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void getFirstPageTopicList();
    void refreshMessageStatus(const QString& uuids);
    void clickNameForOperation(int row);
    void clickTopicForNotification(int row);
    void clickName(const QVariantMap& message);
    void goToInfo(int kind, const QVariantMap& message);
    void openTopic(const QVariantMap& parameters, const QVariant& answeredId);
    QString ownerId() const;

    RequestGuard m_request{this};
    int m_currentPage = 0;
    QVariantList m_operateArray;
    QVariantList m_noticeArray;
    int m_noticeCount = 0;
    TableView* m_tableView = nullptr;
    CollapsibleSections m_sections;
};
