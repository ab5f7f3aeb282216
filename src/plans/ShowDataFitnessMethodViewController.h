#pragma once

#include "ui/QuenvarBaseViewController.h"
#include <QLabel>
#include "platform/kit/ScrollView.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/FittingLabel.h"

#include <QPointer>
#include <QVariantList>

struct PlanDayNumbers;

// One plan day, read-only: what the plan allowed and asked against what the diary recorded, in
// two rings, a state badge, the surplus as body fat and the rest as a food equivalent, and the
// day's plan items whose rows open the plan's advice.
class ShowDataFitnessMethodViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QVariantList planDetailsArray READ planDetailsArray WRITE setPlanDetailsArray)
    Q_PROPERTY(QVariantList weightArray READ weightArray WRITE setWeightArray)
    Q_PROPERTY(QVariantList daysValueArray READ daysValueArray WRITE setDaysValueArray)
    Q_PROPERTY(QString daysValueID READ daysValueID WRITE setDaysValueID)
    Q_PROPERTY(QString dateStr READ dateStr WRITE setDateStr)
    Q_PROPERTY(int fromControllerType READ fromControllerType WRITE setFromControllerType)
public:
    explicit ShowDataFitnessMethodViewController(QWidget* parent = nullptr);

    QVariantList planDetailsArray() const { return m_planDetailsArray; }
    void setPlanDetailsArray(const QVariantList& items) { m_planDetailsArray = items; }
    QVariantList weightArray() const { return m_weightArray; }
    void setWeightArray(const QVariantList& weights) { m_weightArray = weights; }
    QVariantList daysValueArray() const { return m_daysValueArray; }
    void setDaysValueArray(const QVariantList& lists) { m_daysValueArray = lists; }
    QString daysValueID() const { return m_daysValueID; }
    void setDaysValueID(const QString& id) { m_daysValueID = id; }
    QString dateStr() const { return m_dateStr; }
    void setDateStr(const QString& date) { m_dateStr = date; }
    int fromControllerType() const { return m_fromControllerType; }
    void setFromControllerType(int type) { m_fromControllerType = type; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    RoundProgressView* intakeRing() const { return m_leftRing; }
    RoundProgressView* consumptionRing() const { return m_rightRing; }
    ScrollView* scrollView() const { return m_scroll; }
    // The item whose advice is open; empty for none.
    QString openItem() const { return m_openItem; }
    void tapItem(const QString& itemName);

private:
    void back();
    void fillNumbers(const PlanDayNumbers& day);
    void fillRings(const PlanDayNumbers& day);
    void fillFoodEquivalent(const PlanDayNumbers& day);
    void buildTable();
    QWidget* addSectionHeader(int section, double top);
    QString itemValueText(int item) const;

    QVariantList m_planDetailsArray;
    QVariantList m_weightArray;
    QVariantList m_daysValueArray;
    QString m_daysValueID;
    QString m_dateStr;
    int m_fromControllerType = 0;

    bool m_filled = false;
    QList<int> m_itemSums;
    int m_intakeSum = 0;
    int m_consumptionSum = 0;
    QString m_openItem;
    QPointer<ScrollView> m_scroll;
    QPointer<QWidget> m_table;
    QPointer<QLabel> m_leftUnit, m_rightUnit, m_intakeCaption, m_consumptionCaption;
    QPointer<QLabel> m_leftNumber, m_rightNumber, m_eatenValue, m_burnedValue, m_surplusText;
    QPointer<FittingLabel> m_foodText;
    QPointer<ImageView> m_foodImage;
    QPointer<ImageView> m_badge;
    QPointer<RoundProgressView> m_leftRing, m_rightRing;
};
