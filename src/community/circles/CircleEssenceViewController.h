#pragma once

#include "community/circles/CirclePostListSource.h"
#include "community/circles/FirstPageOverlay.h"
#include "community/rules/Circle.h"
#include "community/rules/PostList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"

#include <QPointer>

#include <memory>


// "精华" of an institution circle's home: the circle's essence posts, from the cache at once and
// then from the server, each time it is shown until a page with posts came; a circle without
// essence says so each time it is asked.
class CircleEssenceViewController : public QuenvarBaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public RequestFailViewDelegate,
                                    public PostList::Observer
{
    Q_OBJECT
public:
    explicit CircleEssenceViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    const QString& listCategory() const { return m_listCategory; }
    void setListCategory(const QString& category) { m_listCategory = category; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const PostList* list() const { return m_list.get(); }
    TableView* tableView() const { return m_tableView; }
    RequestFailView* requestFailView() const { return m_requestFailView; }
    bool isShowingOverlay() const { return m_overlay.isShowing(); }

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;
    void requestAgain() override;

    void rowsChanged() override;
    void requestStarted(PostList::Load load) override;
    void requestEnded(PostList::Load load) override;
    void offline(PostList::Load load) override;
    void emptyPage(PostList::Load load) override;
    void failed(PostList::Load load, const QString& failure) override;
    void sessionKicked() override;

private:
    Circle m_circle;
    QString m_listCategory;
    CirclePostListSource m_source{CirclePostListSource::Path::TopicList};
    std::unique_ptr<PostList> m_list;
    TableView* m_tableView = nullptr;
    RequestFailView* m_requestFailView = nullptr;
    FirstPageOverlay m_overlay;
};
