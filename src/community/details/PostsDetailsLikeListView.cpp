#include "community/details/PostsDetailsLikeListView.h"

#include "ui/AppFont.h"
#include "ui/ThemeColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

std::unique_ptr<QTextLayout> likeTextLayout(const LikeNamesText& names, int width)
{
    auto layout = std::make_unique<QTextLayout>(names.text(), AppFont::font(12));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    QTextCharFormat nameFormat;
    nameFormat.setForeground(ThemeColor::gloablTextColor());
    layout->setFormats({QTextLayout::FormatRange{0, int(names.names().size()), nameFormat}});
    layout->beginLayout();
    for (int y = 0;; y += PostsDetailsLikeListView::linePitch) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
    }
    layout->endLayout();
    return layout;
}

} // namespace

PostsDetailsLikeListView::PostsDetailsLikeListView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("likeListView"));
}

PostsDetailsLikeListView::~PostsDetailsLikeListView() = default;

int PostsDetailsLikeListView::heightForText(const LikeNamesText& names, int width)
{
    if (names.text().isEmpty())
        return 0;
    return likeTextLayout(names, width)->lineCount() * linePitch;
}

void PostsDetailsLikeListView::setNames(const LikeNamesText& names)
{
    m_names = names;
    relayout();
}

void PostsDetailsLikeListView::relayout()
{
    m_layout = likeTextLayout(m_names, width());
    update();
}

void PostsDetailsLikeListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

int PostsDetailsLikeListView::nameAt(const QPointF& point) const
{
    if (!m_layout || point.y() < 0)
        return -1;
    const int line = int(point.y()) / linePitch;
    if (line >= m_layout->lineCount())
        return -1;
    const int caret = m_layout->lineAt(line).xToCursor(point.x());
    return m_names.nameAtCaret(caret);
}

void PostsDetailsLikeListView::paintEvent(QPaintEvent*)
{
    if (!m_layout)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    m_layout->draw(&painter, QPointF(0, 0));
}

void PostsDetailsLikeListView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void PostsDetailsLikeListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->position().y() < 0) {
        event->ignore();
        return;
    }
    const int name = nameAt(event->position());
    if (name >= 0) {
        if (nameTapped)
            nameTapped(name);
    } else if (expandTapped) {
        expandTapped();
    }
}
