#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

#include <functional>

class Button;
class QLabel;

// A row of the manual-record list: the tick, the name, the energy in kcal and the submit button
// ("上传", or "查看状态" once submitted). The row decides nothing: it reports which row was
// ticked (with the new flag) or which row's submit button was pressed (with the record's
// "upload_flag").
class ManuallyAddRecordCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ManuallyAddRecordCell(QWidget* parent = nullptr);

    void setOneManuallyAddRecord(const QVariantMap& record);
    QVariantMap oneManuallyAddRecord() const { return m_record; }

    std::function<void(int row, int selectedFlag)> onSelected;
    std::function<void(int row, int uploadFlag)> onUpload;

private:
    void selectOneRowRecord();
    void upload();
    int row() const;

    QVariantMap m_record;
    Button* m_chooseSign;
    QLabel* m_recordNameLabel;
    QLabel* m_energyLabel;
    Button* m_uploadButton;
};
