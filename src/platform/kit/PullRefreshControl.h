#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>

class QLabel;
class ScrollView;

// The "pull down to refresh" header above a scroll view's content, or the "pull up to load more"
// footer below it. A drag that pulls it fully into view and lets go starts it: it stays in view,
// says it is working and calls back once; the owner calls endRefreshing() when the data is in.
// Further pulls while it works do nothing. A footer that has loaded everything says so and
// ignores pulls until resetNoMoreData().
class PullRefreshControl : public QWidget
{
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };
    enum class State { Idle, Pulling, Refreshing, NoMoreData };

    static constexpr int controlHeight = 50;

    explicit PullRefreshControl(Edge edge, std::function<void()> onRefresh = nullptr, QWidget* parent = nullptr);

    Edge edge() const { return m_edge; }
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    QString text() const;

    // As if pulled and let go.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

signals:
    void refreshing();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScrollView;
    // How far the content is pulled past this control's edge, in points.
    void pulled(qreal distance);
    void released(qreal distance);
    void setState(State state);
    ScrollView* scrollView() const;
    QMargins edgeMargin() const;

    Edge m_edge;
    State m_state = State::Idle;
    std::function<void()> m_onRefresh;
    QLabel* m_label;
};
