#include "platform/kit/PullRefreshControl.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StyleTokens.h"

#include <QLabel>

PullRefreshControl::PullRefreshControl(Edge edge, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), m_edge(edge), m_onRefresh(std::move(onRefresh)), m_label(new Label(this)),
      m_spinner(new ActivityIndicatorView(StyleTokens::secondaryTextColor(), this))
{
    const bool top = edge == Edge::Top;
    // In the order of State.
    m_titles = {top ? QStringLiteral("下拉刷新") : QStringLiteral("上拉加载更多"),
                top ? QStringLiteral("松开刷新") : QStringLiteral("松开加载更多"),
                top ? QStringLiteral("正在刷新…") : QStringLiteral("正在加载…"), QStringLiteral("没有更多数据了")};
    setObjectName(edge == Edge::Top ? QStringLiteral("refreshHeader") : QStringLiteral("loadMoreFooter"));
    m_label->setObjectName(QStringLiteral("stateLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(StyleTokens::font(StyleTokens::Text::Footnote));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, StyleTokens::secondaryTextColor());
    m_label->setPalette(palette);
    resize(320, controlHeight);
    setState(State::Idle);
}

void PullRefreshControl::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect());
    placeSpinner();
}

void PullRefreshControl::placeSpinner()
{
    // Just left of the centred text, so the two read as one.
    m_label->ensurePolished();
    const int textWidth = m_label->fontMetrics().horizontalAdvance(m_label->text());
    const int x = (width() - textWidth) / 2 - m_spinner->width() - 8;
    m_spinner->move(qMax(0, x), (height() - m_spinner->height()) / 2);
}

void PullRefreshControl::setTitle(State state, const QString& title)
{
    m_titles.at(std::size_t(state)) = title;
    if (state == m_state)
        setState(m_state);
}

QString PullRefreshControl::title(State state) const
{
    return m_titles.at(std::size_t(state));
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
    m_label->setText(m_titles.at(std::size_t(state)));
    if (state == State::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    placeSpinner();
}

void PullRefreshControl::setOffered(bool offered)
{
    m_offered = offered;
    if (ScrollView* view = scrollView())
        view->placePullControls();
}

void PullRefreshControl::pulled(qreal distance)
{
    if (!m_offered)
        return;
    if (m_state == State::Idle && distance >= controlHeight)
        setState(State::Pulling);
    else if (m_state == State::Pulling && distance < controlHeight)
        setState(State::Idle);
}

void PullRefreshControl::released(qreal distance)
{
    if (!m_offered)
        return;
    if (m_state == State::Pulling || (m_state == State::Idle && distance >= controlHeight))
        beginRefreshing();
}

void PullRefreshControl::beginRefreshing()
{
    if (m_state == State::Refreshing || m_state == State::NoMoreData)
        return;
    setState(State::Refreshing);
    if (ScrollView* view = scrollView()) {
        // Room for the control, so that the bounce comes to rest with it in view. Under a finger
        // it waits for the release: a new scroll range in mid-drag makes the release fling the
        // list the wrong way, to its other end.
        if (view->isDragging())
            QMetaObject::invokeMethod(this, [this] {
                if (m_state == State::Refreshing)
                    setInsetAdded(true);
            }, Qt::QueuedConnection);
        else
            setInsetAdded(true);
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
    setInsetAdded(false);
}

void PullRefreshControl::setInsetAdded(bool added)
{
    ScrollView* view = scrollView();
    if (!view || added == m_insetAdded)
        return;
    m_insetAdded = added;
    view->setContentInset(added ? view->contentInset() + edgeMargin() : view->contentInset() - edgeMargin());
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
