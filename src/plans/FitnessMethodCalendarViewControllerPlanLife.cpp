// The calendar's two bottom buttons: the plan's history, and quitting the running plan or
// finishing an ended one before a new one starts.
#include "plans/FitnessMethodCalendarViewController.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "plans/rules/PlanCalendar.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

#include <QPointer>

void FitnessMethodCalendarViewController::addHistoryPlanButton()
{
    Button* history = CommonHelp::createButtonWithFrameAndTitle(QRectF(240, m_descriptionBottom, 60, 30),
                                                                QStringLiteral("历史计划"), QString(),
                                                                [this] { clickHistoryPlans(); }, this, m_calendarArea);
    history->setObjectName(QStringLiteral("historyPlanButton"));
    history->setTitleColor(QColor(255, 80, 155));
    history->setTitleFont(AppFont::font(14));
}

void FitnessMethodCalendarViewController::addQuitOrCompletePlanButton()
{
    const double top = ScreenProfile::isFourInch() ? 464 : 376;
    m_quitOrFinishButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(80, top, 160, 30), QString(), QString(),
                                                                     [this] { quitOrCompletePlan(); }, this, m_calendarArea);
    m_quitOrFinishButton->setObjectName(QStringLiteral("quitOrCompletePlanButton"));
    m_quitOrFinishButton->setBackgroundColor(QColor(255, 102, 102));
    m_quitOrFinishButton->setCornerRadius(5);
    m_quitOrFinishButton->setTitleColor(Qt::white);
    m_quitOrFinishButton->setTitle(PlanCalendarRules::quitOrFinishTitle(PlanCalendarRules::planAge(firstDay(), today())));
}

void FitnessMethodCalendarViewController::clickHistoryPlans()
{
    request([](QVariantMap& p, ClientCompletionBlock block) {
                QuenvarClient::sharedClient()->twentyonePlans_getHistoryPlansList(p, std::move(block));
            },
            userParameters(), QRectF(130, 150, 60, 60), [this](const QVariantMap& data) {
                const QVariantList plans = data.value(QStringLiteral("plan_list")).toList();
                // A count without the plans behind it has nothing to show either.
                if (NumberText::intValue(data.value(QStringLiteral("num"))) == 0 || plans.isEmpty()) {
                    CommonHelp::alertWithMessage(QStringLiteral("没有历史计划！"));
                    return;
                }
                const QVariantMap first = plans.first().toMap();
                pushPlanPage(QStringLiteral("PhaseAnalysisReportViewController"),
                             {{QStringLiteral("historyPlanList"), plans},
                              {QStringLiteral("planName"), first.value(QStringLiteral("plan"))},
                              {QStringLiteral("professionName"), first.value(QStringLiteral("profession"))},
                              {QStringLiteral("currentPlanStartDateStr"), first.value(QStringLiteral("plan_start_date"))},
                              {QStringLiteral("currentPlanIntentWeight"),
                               NumberText::floatValue(first.value(QStringLiteral("intent_weight")))}});
            });
}

void FitnessMethodCalendarViewController::quitOrCompletePlan()
{
    if (m_request.isBusy())
        return;
    if (m_startNewPlanSuccess) {
        getDataForStartPlan();
        return;
    }
    if (m_quitOrFinishButton && m_quitOrFinishButton->title() == QStringLiteral("启动新计划")) {
        finishPlan();
        return;
    }
    confirmCancelPlan();
}

void FitnessMethodCalendarViewController::finishPlan()
{
    request([](QVariantMap& p, ClientCompletionBlock block) {
                QuenvarClient::sharedClient()->twentyonePlans_finishPlan(p, std::move(block));
            },
            userParameters(), QRectF(130, 150, 60, 60), [this](const QVariantMap& data) {
                if (NumberText::intValue(data.value(QStringLiteral("finish_flag"))) != 1) {
                    CommonHelp::alertWithMessage(QStringLiteral("启动新计划失败，请重试！"));
                    return;
                }
                m_startNewPlanSuccess = true;
                // The start data's request keeps the guard and the overlay until its own reply.
                getDataForStartPlan();
            });
}

void FitnessMethodCalendarViewController::confirmCancelPlan()
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    QPointer<FitnessMethodCalendarViewController> self(this);
    auto* confirmation = new AlertView(
        QStringLiteral("退出计划"),
        QStringLiteral("您想放弃吗？再想一想，良好的习惯会经历不自然，不舒服，但是坚持就一定会成功！"), QStringLiteral("取消"),
        {QStringLiteral("确定")}, [self](int buttonIndex) {
            if (self && buttonIndex == 1)
                self->cancelPlan();
        });
    confirmation->show();
}

void FitnessMethodCalendarViewController::cancelPlan()
{
    request(
        [](QVariantMap& p, ClientCompletionBlock block) {
            QuenvarClient::sharedClient()->twentyonePlans_canclePlan(p, std::move(block));
        },
        userParameters(), QRectF(130, 150, 60, 60),
        [this](const QVariantMap& data) {
            if (NumberText::intValue(data.value(QStringLiteral("cancel_flag"))) != 1) {
                CommonHelp::alertWithMessage(QStringLiteral("取消失败，请重试！"));
                return;
            }
            if (NavigationController* navigation = navigationController())
                navigation->popToRootViewController(true);
        },
        false);
}

void FitnessMethodCalendarViewController::getDataForStartPlan()
{
    request([](QVariantMap& p, ClientCompletionBlock block) {
                QuenvarClient::sharedClient()->twentyonePlans_getIsExecutingPlan(p, std::move(block));
            },
            userParameters(), QRectF(130, (height() - 60) / 2.0, 60, 60), [this](const QVariantMap& data) {
                const QVariantList measurements = data.value(QStringLiteral("measurements")).toList();
                if (measurements.isEmpty()) {
                    CommonHelp::alertWithMessage(QStringLiteral("您还没有已上传云端的数据，无法启动21天变型记！"));
                    return;
                }
                pushPlanPage(QStringLiteral("FitnessMethodStartViewController"),
                             {{QStringLiteral("measurementDataArray"), measurements},
                              {QStringLiteral("planArray"), data.value(QStringLiteral("plan"))},
                              {QStringLiteral("professionArray"), data.value(QStringLiteral("profession"))}});
            });
}
