#pragma once

#include "plans/FitnessMethodChooseDataViewControllerDelegate.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class Button;
class ImageView;
class QLabel;
class ScrollView;

// "21天变型记": what the plan is, a choice of plan, profession and base measurement, and the
// start on the server, after which the plan's calendar opens; "历史计划" opens the past plans'
// report. The opener hands it the plans, professions and uploaded measurements of its reply.
class FitnessMethodStartViewController : public QuenvarBaseViewController,
                                         public FitnessMethodChooseDataViewControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantList planArray READ planArray WRITE setPlanArray)
    Q_PROPERTY(QVariantList professionArray READ professionArray WRITE setProfessionArray)
    Q_PROPERTY(QVariantList measurementDataArray READ measurementDataArray WRITE setMeasurementDataArray)
public:
    explicit FitnessMethodStartViewController(QWidget* parent = nullptr);

    QVariantList planArray() const { return m_planArray; }
    void setPlanArray(const QVariantList& plans) { m_planArray = plans; }
    QVariantList professionArray() const { return m_professionArray; }
    void setProfessionArray(const QVariantList& professions) { m_professionArray = professions; }
    QVariantList measurementDataArray() const { return m_measurementDataArray; }
    void setMeasurementDataArray(const QVariantList& measurements) { m_measurementDataArray = measurements; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void turnBackMeasurementDataToStartController(const QVariantMap& choice) override;

    ScrollView* scrollView() const { return m_scroll; }
    bool isRequestInFlight() const { return m_request.isBusy(); }

private:
    Button* addRow(const QString& name, const QString& imageName, const QString& caption, double top,
                   std::function<void()> action, QLabel** captionLabel);
    QWidget* addListBox(const QString& name, double top);
    void fillLists();
    ImageView* addRadio(QWidget* box, double centreY);
    void userChoosePlan();
    void userPlanButton(int index);
    void userChooseCareer();
    void clickCareerPlanButton(int index);
    void userDataSelection();
    void clickHistoryPlans();
    void userStartPlan();
    void back();
    void layOut();
    // The start button's frame with the lists above it opened by `shift` points.
    static QRectF startFrame(int shift);

    QVariantList m_planArray;
    QVariantList m_professionArray;
    QVariantList m_measurementDataArray;

    QString m_planId;
    QString m_professionId;
    QString m_measurementId;
    bool m_isOpen1 = false;
    bool m_isOpen2 = false;
    bool m_isFromPop = false;
    RequestGuard m_request{this};

    ScrollView* m_scroll = nullptr;
    Button* m_planRow = nullptr;
    Button* m_professionRow = nullptr;
    Button* m_dataRow = nullptr;
    QLabel* m_planCaption = nullptr;
    QLabel* m_professionCaption = nullptr;
    QLabel* m_dataCaption = nullptr;
    QWidget* m_planBox = nullptr;
    QWidget* m_professionBox = nullptr;
    ImageView* m_planDot = nullptr;
    ImageView* m_professionDot = nullptr;
    QPointer<Button> m_historyButton;
    Button* m_startButton = nullptr;
};
