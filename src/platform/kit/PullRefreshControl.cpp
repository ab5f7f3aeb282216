#include "platform/kit/PullRefreshControl.h"

#include "platform/kit/ScrollView.h"

#include <QLabel>

PullRefreshControl::PullRefreshControl(Edge edge, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), m_edge(edge), m_onRefresh(std::move(onRefresh)), m_label(new QLabel(this))
{
    setObjectName(edge == Edge::Top ? QStringLiteral("refreshHeader") : QStringLiteral("loadMoreFooter"));
    m_label->setObjectName(QStringLiteral("stateLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: #8e8e93; font-size: 13px; background: transparent;"));
    resize(320, controlHeight);
    setState(State::Idle);
}

void PullRefreshControl::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect());
}

QString PullRefreshControl::text() const
{
    return m_label->text();
}

QMargins PullRefreshControl::edgeMargin() const
{
    return m_edge == Edge::Top ? QMargins(0, controlHeight, 0, 0) : QMargins(0, 0, 0, controlHeight);
}

ScrollView* PullRefreshControl::scrollView() const
{
    return qobject_cast<ScrollView*>(parentWidget());
}

void PullRefreshControl::setState(State state)
{
    m_state = state;
    const bool top = m_edge == Edge::Top;
    switch (state) {
    case State::Idle:
        m_label->setText(top ? QStringLiteral("下拉刷新") : QStringLiteral("上拉加载更多"));
        break;
    case State::Pulling:
        m_label->setText(top ? QStringLiteral("松开刷新") : QStringLiteral("松开加载更多"));
        break;
    case State::Refreshing:
        m_label->setText(top ? QStringLiteral("正在刷新…") : QStringLiteral("正在加载…"));
        break;
    case State::NoMoreData:
        m_label->setText(QStringLiteral("没有更多数据了"));
        break;
    }
}

void PullRefreshControl::pulled(qreal distance)
{
    if (m_state == State::Idle && distance >= controlHeight)
        setState(State::Pulling);
    else if (m_state == State::Pulling && distance < controlHeight)
        setState(State::Idle);
}

void PullRefreshControl::released(qreal distance)
{
    if (m_state == State::Pulling || (m_state == State::Idle && distance >= controlHeight))
        beginRefreshing();
}

void PullRefreshControl::beginRefreshing()
{
    if (m_state == State::Refreshing || m_state == State::NoMoreData)
        return;
    setState(State::Refreshing);
    if (ScrollView* view = scrollView()) {
        // Room for the control, so that the bounce comes to rest with it in view.
        view->setContentInset(view->contentInset() + edgeMargin());
        if (m_edge == Edge::Top && !view->isDragging() && !view->isDecelerating())
            view->setContentOffset(view->minimumContentOffset(), true);
    }
    emit refreshing();
    if (m_onRefresh)
        m_onRefresh();
}

void PullRefreshControl::endRefreshing()
{
    if (m_state != State::Refreshing)
        return;
    setState(State::Idle);
    if (ScrollView* view = scrollView()) {
        view->setContentInset(view->contentInset() - edgeMargin());
    }
}

void PullRefreshControl::endRefreshingWithNoMoreData()
{
    endRefreshing();
    setState(State::NoMoreData);
}

void PullRefreshControl::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}
