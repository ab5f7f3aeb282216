#pragma once

#include "diet/rules/SubmissionListShape.h"
#include "platform/kit/TableView.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class Button;

// The list under a food-form section's title row (nutrients, raw materials): the items in a
// small table, and for three or more a "展开" / "收起" button. New items always come collapsed.
// The section's row grows with it; the form lays the sections below out again on heightChanged.
class SubmissionListSection : public QObject, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    using DetailText = std::function<QString(const QVariantMap& item)>;

    SubmissionListSection(QWidget* row, const QString& reuseIdentifier, DetailText detail);

    void setItems(const QVariantList& items);
    QVariantList items() const { return m_items; }
    void toggle();

    SubmissionListShape shape() const { return SubmissionListShape(int(m_items.size()), m_expanded); }
    int height() const { return shape().sectionHeight(); }
    TableView* table() const { return m_table; }
    Button* toggleButton() const;

signals:
    void heightChanged();

private:
    void rebuild();
    int numberOfRows(TableView*, int) override { return int(m_items.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return SubmissionListShape::rowHeight; }

    QWidget* m_row;
    QString m_reuseIdentifier;
    DetailText m_detail;
    QVariantList m_items;
    bool m_expanded = false;
    QPointer<TableView> m_table;
    QPointer<Button> m_toggle;
};
