#pragma once

#include "ui/LoadAnimationView.h"

#include <QPointer>
#include <QString>

#include <functional>

class PullRefreshControl;
class TableView;
class TableViewDataSource;
class TableViewDelegate;

// What the post list screens build alike: the table under the bar with its pull-down and
// pull-up controls, and the loading overlay of a first page.
struct PostListChrome {
    TableView* table = nullptr;
    PullRefreshControl* header = nullptr;
    PullRefreshControl* footer = nullptr;

    // Objects are named `name` + "Table", "Header", "Footer". The pulls call back only while
    // the screen lives.
    static PostListChrome build(QWidget* screen, const QString& name, TableViewDataSource* dataSource,
                                TableViewDelegate* delegate, std::function<void()> refresh,
                                std::function<void()> loadMore);
    // Shows the overlay on the screen, made at its first use and kept.
    static void startOverlay(QPointer<LoadAnimationView>& overlay, QWidget* screen);
};
