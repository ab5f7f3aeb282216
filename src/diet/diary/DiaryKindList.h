#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

#include "platform/kit/Button.h"


// The eight kinds of the shown day with their totals, six meals under "饮食摄入热量" and two kinds
// of exercise under "运动消耗热量". A tapped kind slides in a narrow panel listing its records
// between the library row and the "手动添加" row; a rightward swipe, the panel's back button or
// a second tap on the kind closes it.
class DiaryKindList : public QWidget, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int height = 372;

    explicit DiaryKindList(QWidget* parent = nullptr);

    // Rebuilds the rows for the day; the panel closes.
    void showDay(const QVariantMap& day);
    int currentKind() const { return m_currentKind; }
    void openPanel(int kind, bool animated);
    void closePanel();
    bool isPanelOpen() const { return m_panel; }
    TableView* recordTable() const { return m_table; }

    std::function<void()> onFindInLibrary;
    std::function<void()> onManualAdd;
    std::function<void(int kind, int row)> onRecordTapped;

private:
    void tapRow(int kind);
    void listenForSwipes(QWidget* view);
    void showPanelTop(bool animated);
    static int backButtonY(int kind);

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 35; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    QVariantMap m_day;
    int m_currentKind = 0;
    QPointer<QWidget> m_rows;
    QPointer<QWidget> m_panel;
    QPointer<TableView> m_table;
    QPointer<Button> m_backButton;
};
