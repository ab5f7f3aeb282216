#pragma once

#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"
#include "diet/rules/RecordPickerState.h"
#include "diet/rules/RecordSaveRequest.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class Button;
class ImageView;
class LinkLabel;
class QLabel;
class ScrollView;

// The record page: one food, dish or sport, either a library item to add to the day being
// filled (fromType 2) or an entry of that day to change or delete (fromType 1). Its two rows open
// wheels for the meal and the amount (or the kind of exercise and the duration); "保存" sends the
// choice, the star collects the item, and foods and dishes open their details below the rows.
class DietAndSportsAddOrDeleteViewController : public QuenvarBaseViewController,
                                                public PickerViewDataSource,
                                                public PickerViewDelegate,
                                                public TableViewDataSource,
                                                public TableViewDelegate
{
    Q_OBJECT
public:
    explicit DietAndSportsAddOrDeleteViewController(QWidget* parent = nullptr);
    ~DietAndSportsAddOrDeleteViewController() override;

    int fromType() const { return m_fromType; }
    void setFromType(int fromType) { m_fromType = fromType; }
    const QVariantMap& oneRecordDic() const { return m_record; }
    void setOneRecordDic(const QVariantMap& record) { m_record = record; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    void viewDidLoad() override;

    // Actions.
    void typeButtonClick();
    void quantityButtonClick();
    void confirmButtonClick();
    void saveRecord();
    void deleteRecord();
    void collectionSport();
    void checkDetailsButtonClick();
    void healthFoodGradeExplain();

    // What tests read.
    const RecordPickerState& pickerState() const { return *m_state; }
    bool detailsOpen() const { return !m_whetherClick; }
    int detailsHeight() const { return m_height; }
    ScrollView* scrollView() const { return m_scrollView; }
    PickerView* typePicker() const { return m_typePicker; }
    PickerView* hourPicker() const { return m_typePicker3; }
    PickerView* minutePicker() const { return m_typePicker4; }

    // Pickers.
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int widthForComponent(PickerView* picker, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    // The nutrition table.
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 30; }
    void didSelectRow(TableView*, const IndexPath&) override {}

private:
    bool isSport() const;
    void addScrollViewParentView();
    void addRecordsInterface();
    void checkDetailsInterface();
    void foodExplainAndMaterialPractice();
    void addRow(int y, const QString& title, QLabel** valueLabel, const QRectF& valueFrame);
    void openPanel(bool mealRow);
    void closePickers();
    void collapseDetails();
    void showRowTexts();
    RecordPickerState::Wheel wheelOf(PickerView* picker) const;
    PickerView* makePicker(const QRect& frame, const QString& name);
    // The page's part once the day knows of the change: it goes back.
    void saved(const RecordSaveRequest& request);
    void deleteConfirmed();
    void deleted();
    void collected(bool nowCollected);
    QList<QObject*> stack() const;
    DietAndSportsAddOrDeleteViewControllerDelegate* dayReceiver();

    int m_fromType = 0;
    QVariantMap m_record;
    int m_index = 0;
    QPointer<QObject> m_updateDietOrSportDelegate;
    QPointer<QObject> m_collectionSportDelegate;
    QPointer<QObject> m_collectionDietDelegate;

    // Lives in the navigation bar: goes with the page.
    QPointer<Button> m_saveButton;
    std::unique_ptr<RecordPickerState> m_state;
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    bool m_whetherClick = true;
    int m_height = 0;

    ScrollView* m_scrollView = nullptr;
    QWidget* m_checkDetailsBackView = nullptr;
    Button* m_collectionButton = nullptr;
    QLabel* m_rowOneValue = nullptr;
    QLabel* m_rowTwoValue = nullptr;
    QWidget* m_typeAndQuantityView = nullptr;
    QLabel* m_typeAndQuantityLabel = nullptr;
    Button* m_confirmButton = nullptr;
    Button* m_deleteButton = nullptr;
    Button* m_checkDetailsButton = nullptr;
    ImageView* m_checkDetailsArrow = nullptr;
    PickerView* m_typePicker = nullptr;
    PickerView* m_typePicker3 = nullptr;
    PickerView* m_typePicker4 = nullptr;
};
