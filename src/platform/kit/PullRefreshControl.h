#pragma once

#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>

class ActivityIndicatorView;
class QLabel;
class ScrollView;

// The "pull down to refresh" header above a scroll view's content, or the "pull up to load more"
// footer below it. A drag that pulls it fully into view and lets go starts it: it stays in view,
// says it is working and calls back once; the owner calls endRefreshing() when the data is in.
// Further pulls while it works do nothing. A footer that has loaded everything says so and
// ignores pulls until resetNoMoreData(). A spinner turns beside the text while it works; each
// state's text can be set by the screen.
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
    void setTitle(State state, const QString& title);
    QString title(State state) const;
    ActivityIndicatorView* spinner() const { return m_spinner; }

    // As if pulled and let go.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // A control not offered neither shows nor answers a pull: a list with nothing in it has
    // nothing more to load, even under rows of its own above the list (a circle's head).
    void setOffered(bool offered);
    bool isOffered() const { return m_offered; }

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
    void placeSpinner();
    void setInsetAdded(bool added);

    Edge m_edge;
    bool m_offered = true;
    State m_state = State::Idle;
    bool m_insetAdded = false;
    std::function<void()> m_onRefresh;
    std::array<QString, 4> m_titles;
    QLabel* m_label;
    ActivityIndicatorView* m_spinner;
};
