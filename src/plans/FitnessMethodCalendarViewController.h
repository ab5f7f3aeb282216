#pragma once

#include "api/ClientCompletionBlock.h"
#include "ui/QuenvarBaseViewController.h"
#include "platform/kit/Button.h"
#include "ui/RequestGuard.h"

#include <QDate>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <functional>

class AlertView;

// The running 21-day plan as a calendar: past days marked done or not, today framed, the
// stage explained, and a tap on a day leads to its chooser, editor, day view or the report of a
// stage that is over. Below it the plan's history and quitting or finishing the plan.
class FitnessMethodCalendarViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString planStartDateStr READ planStartDateStr WRITE setPlanStartDateStr)
    Q_PROPERTY(QVariantList planArrayFromServer READ planArrayFromServer WRITE setPlanArrayFromServer)
    Q_PROPERTY(double currentPlanIntentWeight READ currentPlanIntentWeight WRITE setCurrentPlanIntentWeight)
    Q_PROPERTY(bool isFromStartViewController READ isFromStartViewController WRITE setIsFromStartViewController)
public:
    explicit FitnessMethodCalendarViewController(QWidget* parent = nullptr);

    QString planStartDateStr() const { return m_planStartDateStr; }
    void setPlanStartDateStr(const QString& date) { m_planStartDateStr = date; }
    QVariantList planArrayFromServer() const { return m_planArrayFromServer; }
    void setPlanArrayFromServer(const QVariantList& records) { m_planArrayFromServer = records; }
    double currentPlanIntentWeight() const { return m_currentPlanIntentWeight; }
    void setCurrentPlanIntentWeight(double kg) { m_currentPlanIntentWeight = kg; }
    bool isFromStartViewController() const { return m_isFromStartViewController; }
    void setIsFromStartViewController(bool fromStart) { m_isFromStartViewController = fromStart; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool isRequestInFlight() const { return m_request.isBusy(); }
    bool startNewPlanSuccess() const { return m_startNewPlanSuccess; }

    void clickOneCalendarButton(int dayIndex);
    void clickHistoryPlans();
    void quitOrCompletePlan();

private:
    void back();
    void addWeekDayView();
    void addFitnessMethodCalendar();
    void addSigns();
    void addPeriodDescriptionView();
    void addHistoryPlanButton();
    void addQuitOrCompletePlanButton();

    void getOneDayHasMeasuremented(const QString& key);
    void getPlanStepReportDataWithPhaseType(int phaseType);
    void finishPlan();
    void confirmCancelPlan();
    void cancelPlan();
    void getDataForStartPlan();

    // One request at a time: false (after the offline alert) when it cannot be sent.
    using Send = RequestGuard::Send;
    using OnData = RequestGuard::OnData;
    bool request(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                 bool checkReachability = true);
    QVariantMap userParameters() const;
    void pushPlanPage(const QString& className, const QVariantMap& properties);

    QDate today() const;
    QDate firstDay() const;

    QString m_planStartDateStr;
    QVariantList m_planArrayFromServer;
    double m_currentPlanIntentWeight = 0;
    bool m_isFromStartViewController = false;

    bool m_isFromPop = false;
    RequestGuard m_request{this};
    bool m_startNewPlanSuccess = false;
    QPointer<QWidget> m_calendarArea;
    QPointer<Button> m_quitOrFinishButton;
    double m_descriptionBottom = 0;
};
