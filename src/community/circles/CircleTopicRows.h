#pragma once

#include "community/rules/PostList.h"

class TableView;
class TableViewCell;
class ViewController;

// The topic rows of a circle's feeds and what a tap on one opens.
namespace CircleTopicRows {

TableViewCell* cell(TableView* tableView, const PostList::Row& row);
int height(const PostList::Row& row);
void open(ViewController* screen, const PostList::Row& row);

} // namespace CircleTopicRows
