#pragma once

#include "platform/kit/TableView.h"

#include <QList>
#include <QVariantList>
#include <QWidget>

#include <functional>

class Button;

// The stored-readings chooser laid on the dimming layer: the readings waiting for an owner on the
// left (tick, weight, date), the people on the right, select-all and the exit that drops the
// readings. It shows the weighing state's lists; what a tap means is left to its owner.
class SavedDataChooserPanel : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    SavedDataChooserPanel(QVariantList& readings, QList<int>& selectedRows, const QVariantList& users,
                          QWidget* layer);

    std::function<void(int userRow)> onChooseUser;
    std::function<void()> onExit;

    TableView* readingsList() const { return m_left; }
    TableView* usersList() const { return m_right; }
    Button* chooseAllButton() const { return m_chooseAll; }
    void reloadReadings();

    // TableView data source and delegate.
    int numberOfRows(TableView* table, int section) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView* table, const IndexPath& indexPath) override;
    void didSelectRow(TableView* table, const IndexPath& indexPath) override;

private:
    void chooseAll();

    QVariantList& m_readings;
    QList<int>& m_selected;
    const QVariantList& m_users;
    TableView* m_left;
    TableView* m_right;
    Button* m_chooseAll;
};
