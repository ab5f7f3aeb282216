#include "community/circles/CircleTopicRows.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/ViewController.h"
#include "ui/Destinations.h"

#include <QLabel>
#include <QtMath>

namespace CircleTopicRows {

namespace {

const QString kCircleTopicCellIdentifier = QStringLiteral("PostsTableViewCell");

} // namespace

TableViewCell* cell(TableView* tableView, const PostList::Row& row)
{
    TableViewCell* cell = tableView->dequeueReusableCell(kCircleTopicCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Subtitle, kCircleTopicCellIdentifier);
    if (row) {
        const std::optional<User>& author = row->posts()->user();
        cell->textLabel()->setText(author ? author->accountName() : QString());
        cell->detailTextLabel()->setText(row->posts()->content());
    }
    return cell;
}

int height(const PostList::Row& row)
{
    return row ? qCeil(row->cellHeight()) : 0;
}

void open(ViewController* screen, const PostList::Row& row)
{
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!row || !navigation)
        return;
    navigation->pushViewController(
        Destinations::postsDetails.make({{QStringLiteral("topic_id"), row->posts()->topicId()},
                                         {QStringLiteral("content"), row->posts()->content()}}),
        true);
}

} // namespace CircleTopicRows
