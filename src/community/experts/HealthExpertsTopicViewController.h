#pragma once

#include "community/experts/ExpertTopicsViewController.h"

// An expert's "话题": his card as the header row (opening his profile, with a button to chat
// with him), then his topics; the first page is asked for once, when the tab loads.
class HealthExpertsTopicViewController : public ExpertTopicsViewController
{
    Q_OBJECT
public:
    explicit HealthExpertsTopicViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;
    void contactButtonClick();
    const ExpertTopicHeader& headerData() const { return m_header; }
    // The header as shown: its topic count leaves out the topics it counted (those of the pages
    // read since) that the server has since said are gone.
    ExpertTopicHeader shownHeader() const;

protected:
    QVariantMap baseParameters() const override;
    void send(QVariantMap& parameters, std::function<void(const QVariant&, const std::optional<ClientError>&)> done) override;
    void firstPageArrived(const QVariantMap& reply, bool hadTopics) override;
    int headerRows() const override { return 1; }
    bool canLoadMore() const override { return !paging().topics().isEmpty(); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    ExpertTopicHeader m_header;
};
