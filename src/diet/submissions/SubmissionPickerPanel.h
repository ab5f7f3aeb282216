#pragma once

#include "platform/kit/PickerView.h"

#include <QStringList>
#include <QWidget>

class Button;
class QLabel;

// The panel a submission form opens at the bottom of its visible area, inside its scroll
// content: a tinted title bar, one wheel, "取消" and "确定". It opens on its first row. The
// form closes it in answer to either button.
class SubmissionPickerPanel : public QWidget, private PickerViewDataSource, private PickerViewDelegate
{
    Q_OBJECT
public:
    static constexpr int height = 250;

    explicit SubmissionPickerPanel(QWidget* scrollContent);

    // Re-titles and reloads the wheel; an open wheel keeps its row where it still exists. Rows may
    // have colours of their own and pictures beside their texts (by row; missing: none).
    void show(const QString& title, const QStringList& rows, int top, const QList<QColor>& colours = {},
              const QStringList& imageNames = {});

    QString title() const;
    QStringList rows() const { return m_rows; }
    // The row resting in the band; -1 when the wheel has no rows.
    int chosenRow() const;
    PickerView* picker() const { return m_picker; }
    Button* cancelButton() const { return m_cancel; }
    Button* sureButton() const { return m_sure; }

signals:
    void cancelTapped();
    void sureTapped();

private:
    int numberOfComponents(PickerView*) override { return 1; }
    int numberOfRows(PickerView*, int) override { return int(m_rows.size()); }
    QString titleForRow(PickerView*, int row, int) override { return m_rows.value(row); }
    QColor colorForRow(PickerView*, int row, int) override { return m_colours.value(row); }
    QImage imageForRow(PickerView*, int row, int) override;

    QLabel* m_title = nullptr;
    PickerView* m_picker = nullptr;
    Button* m_cancel = nullptr;
    Button* m_sure = nullptr;
    QStringList m_rows;
    QList<QColor> m_colours;
    QStringList m_imageNames;
};
