#pragma once

#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"
#include "platform/kit/TableView.h"
#include "plans/HealthRotaryProtocol.h"
#include "plans/rules/EnergyText.h"
#include "ui/CalorieEntryPanel.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/QuickRecordEditor.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class Button;

class FittingLabel;
class HealthRotaryWheel;
class ImageView;
class QLabel;
class TextField;
struct PlanDayKind;

// "计划进行中": today's plan day. The meal wheel and the two exercise switches choose a kind;
// under them the kind's total (red above what the plan allows for the main meals), a food
// equivalent and the kind's records, which open the library's record page or, for a quick
// record, the quick-add panel. The library, its record page and the manual-record list report
// what they stored through the operations below; the lists and the total change in memory.
class EditFitnessMethodViewController : public QuenvarBaseViewController,
                                        public HealthRotaryProtocol,
                                        public DietAndSportsAddOrDeleteViewControllerDelegate,
                                        private TableViewDataSource,
                                        private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantList planDetailsArray READ planDetailsArray WRITE setPlanDetailsArray)
    Q_PROPERTY(QVariantList weightArray READ weightArray WRITE setWeightArray)
    Q_PROPERTY(QVariantList daysValueArray READ daysValueArray WRITE setDaysValueArray)
    Q_PROPERTY(QString daysValueID READ daysValueID WRITE setDaysValueID)
    Q_PROPERTY(int fromControllerType READ fromControllerType WRITE setFromControllerType)
public:
    explicit EditFitnessMethodViewController(QWidget* parent = nullptr);
    ~EditFitnessMethodViewController() override;

    QVariantList planDetailsArray() const { return m_planDetailsArray; }
    void setPlanDetailsArray(const QVariantList& plan) { m_planDetailsArray = plan; }
    QVariantList weightArray() const { return m_weightArray; }
    void setWeightArray(const QVariantList& weights) { m_weightArray = weights; }
    QVariantList daysValueArray() const { return m_daysValueArray; }
    void setDaysValueArray(const QVariantList& lists) { m_daysValueArray = lists; }
    QString daysValueID() const { return m_daysValueID; }
    void setDaysValueID(const QString& id) { m_daysValueID = id; }
    int fromControllerType() const { return m_fromControllerType; }
    void setFromControllerType(int type) { m_fromControllerType = type; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void wheelDidChangeValue(const QString& name) override;

    // The library's record page.
    void addDiet(const QVariantMap& record, int meal) override;
    void addSport(const QVariantMap& record, int sport) override;
    void updateDietOrSport(const QVariantMap& record) override;
    void deleteDietOrSport() override;
    // The manual-record list.
    Q_INVOKABLE void addMutipleManuallyAddData(const QVariantList& entries);

    // What the screen shows, for its tests.
    HealthRotaryWheel* wheel() const { return m_rotaryTable; }
    int currentTypeIndex() const { return m_currentTypeIndex; }
    QString howmuchText() const;
    TableView* tableView() const { return m_tableView; }
    CalorieEntryPanel* quickAddPanel() const { return m_quickRecords.panel(); }
    bool isRequestInFlight() const { return m_request.isBusy(); }

private:
    void rememberCurrentRecord();
    void setNavigationbarItem();
    void setEditFintnessMethod();
    void createTableView();
    void back();
    void showKind(const PlanDayKind& kind);
    void showSwitch(bool aerobic);
    void refreshTextFieldTextColorAndExchangeImage();
    void calToFood();
    void setHowmuch(const QString& text);
    void addToHowmuch(int shownAmount);
    void clickDetailedPlanButton();
    void addDietAndSport();
    void quickAdd();
    void openQuickAddPanel(int row);
    QVariantList listAt(int listIndex) const;
    void setList(int listIndex, const QVariantList& records);
    int shownList() const;

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 35; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    QVariantList m_planDetailsArray;
    QVariantList m_weightArray;
    QVariantList m_daysValueArray;
    QString m_daysValueID;
    int m_fromControllerType = 0;

    EnergyUnit m_unit;
    QString m_currentType;
    int m_currentTypeIndex = 0;
    int m_clickTableViewRow = 0;
    bool m_clickOneRowToQuickAdd = false;
    double m_proportion = 1;
    double m_adaptiveHeight = 0;
    RequestGuard m_request{this};
    QuickRecordEditor m_quickRecords;

    QLabel* m_calLabel = nullptr;
    TextField* m_howmuch = nullptr;
    FittingLabel* m_unitLabel = nullptr;
    ImageView* m_unitImage = nullptr;
    HealthRotaryWheel* m_rotaryTable = nullptr;
    ImageView* m_aerobicBackPic = nullptr;
    ImageView* m_anaerobicBackPic = nullptr;
    QLabel* m_titleLabel = nullptr;
    Button* m_addTitleButton = nullptr;
    TableView* m_tableView = nullptr;
};
