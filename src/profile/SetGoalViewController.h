#pragma once

#include "api/ClientError.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TableView.h"
#include "profile/GoalRunway.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

#include "platform/kit/DatePicker.h"
class ImageView;
class LoadAnimationView;
class QLabel;

// The current user's goal: the goal weight and goal date rows, the current weight, and the
// runway picture of the way from the start weight to the goal. A confirmed picker saves the goal
// on the server and, once accepted, in the user's row.
class SetGoalViewController : public QuenvarBaseViewController,
                              private TableViewDataSource,
                              private TableViewDelegate,
                              private PickerViewDataSource,
                              private PickerViewDelegate
{
    Q_OBJECT
public:
    explicit SetGoalViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void back();
    void addWeightPicker();
    void addDatePicker();
    void cancle(QWidget* overlay);
    void sureWeight();
    void sureDate();

    TableView* tableView() const { return _tableView; }
    QLabel* currentWeightLabel() const { return _currentWeightLabel; }
    QLabel* descriptionLabel() const { return _descriptionLabel; }
    QLabel* goalLabel() const { return _goalLabel; }
    QLabel* weightWhenSetGoalLabel() const { return _weightWhenSetGoalLabel; }
    ImageView* personIcon() const { return _personIcon; }
    ImageView* redFlag() const { return _redFlagImageView; }
    PickerView* weightPicker() const { return _weightPicker; }
    DatePicker* datePicker() const { return _datePicker; }
    QWidget* pickerOverlay() const { return _overlay; }
    // The detail texts the two rows show.
    QString weightRowDetail() const;
    QString dateRowDetail() const;

private:
    void initData();
    void addTableView();
    void addMiddleView();
    void addGoalDescriptionView();
    void addRunViewWithWeight();
    void showPicture(const GoalRunway::Picture& picture);
    QWidget* createOverlay(const QColor& colour);
    void closeOverlay();
    void uploadGoal(const QString& weightGoal, const QString& goalDate, bool weightSave);
    void goalSaved(const QVariantMap& params, const QString& weightGoal, bool weightSave);
    void saveFailed(const std::optional<ClientError>& error, bool weightSave);
    void stopIndicator();

    int numberOfRows(TableView*, int) override { return 2; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 50; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override { return component == 0 ? 150 : 1; }
    QString titleForRow(PickerView*, int row, int component) override;
    int widthForComponent(PickerView*, int) override { return 50; }
    void didSelectRow(PickerView*, int row, int component) override;

    TableView* _tableView = nullptr;
    QWidget* _middleView = nullptr;
    QLabel* _currentWeightLabel = nullptr;
    ImageView* _runwayImageView = nullptr;
    ImageView* _personIcon = nullptr;
    QLabel* _descriptionLabel = nullptr;
    QLabel* _goalLabel = nullptr;
    QLabel* _weightWhenSetGoalLabel = nullptr;
    ImageView* _redFlagImageView = nullptr;
    QPointer<QWidget> _overlay;
    QPointer<PickerView> _weightPicker;
    QPointer<DatePicker> _datePicker;
    QPointer<LoadAnimationView> _loadAni;

    QVariantMap _user;  // the User row
    QString _goalWeight = QStringLiteral("0");
    QString _goalDate;
    QString _currentWeightStr;
    QString _weightWhenSetGoal;
    bool _isOldVersionGoal = false;
    int _selected_row = 59;
    bool isUploading = false;
};
