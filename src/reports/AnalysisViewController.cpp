#include "reports/AnalysisViewController.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StatusBar.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "reports/rules/ReportInputs.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AnalysisChoiceButton.h"
#include "ui/AppContext.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/DietDiaryOpener.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"

namespace {

std::function<void(const QString&)>& moodDiaryMerge()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

QString intText(const QVariant& value)
{
    return NumberText::integer(NumberText::intValue(value));
}

QString text(const QVariantMap& map, const char* key)
{
    return NumberText::describe(map.value(QLatin1String(key)));
}

bool isVisitor()
{
    return QuenvarUserDefault::IsVistorInfo();
}

} // namespace

AnalysisViewController::AnalysisViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AnalysisViewController"));
    setTitle(Localizable::text(QStringLiteral("AnalysisViewController_title")));
}

void AnalysisViewController::setMoodDiaryMergeHandler(std::function<void(const QString&)> handler)
{
    moodDiaryMerge() = std::move(handler);
}

void AnalysisViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_distanceToNavigationBar = ScreenProfile::isFourInch() ? 20 : 0;
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, 320, ScreenProfile::height() - 44);
    m_scrollView->setContentSize(QSize(0, 0));
    m_scrollView->show();

    const int d = m_distanceToNavigationBar;
    auto key = [](const char* k) { return Localizable::text(QLatin1String(k)); };
    addButton("analysisReportButton", 10, d, key("AnalysisViewController_report"), "Analysis_analysisReport.png",
              [this] { pushToAnalysisReport(); }, true);
    addButton("chartButton", 110, d, key("AnalysisViewController_chart"), "Analysis_chart.png",
              [this] { pushToChart(); });
    addButton("setGoalButton", 10, d + 250, key("AnalysisViewController_goal"), "Analysis_setGoal.png",
              [this] { pushToSetGoal(); });
    addButton("fitnessMethodButton", 10, d + 125, key("AnalysisViewController_21plan"), "Analysis_fitnessMethod.png",
              [this] { pushToFitnessMothod(); });
    addButton("moodDiaryButton", 110, d + 125, key("AnalysisViewController_daily"), "Analysis_moodDiary.png",
              [this] { pushToMoodDiary(); });
    addButton("dietAndSportsButton", 210, d + 125, key("AnalysisViewController_dietandsport"),
              "Analysis_dietAndSport.png", [this] { pushToDietAndSports(); });
    addButton("historyButton", 210, d, QStringLiteral("历史数据"), "Analysis_history.png",
              [this] { pushToHistory(); });
}

void AnalysisViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    AppContext::refreshLatestMeasurement();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    StatusBar::setHidden(false);
}

AnalysisChoiceButton* AnalysisViewController::addButton(const QString& name, int x, int y, const QString& title,
                                                        const QString& image, std::function<void()> action,
                                                        bool onPress)
{
    auto* button = new AnalysisChoiceButton(m_scrollView->contentView());
    button->setObjectName(name);
    button->setGeometry(x, y, 100, 125);
    button->setTitle(title);
    button->setImage(ImageLibrary::imageNamed(image));
    // The report opens as the finger lands; the others when it lifts on the button.
    if (onPress)
        connect(button, &Button::pressed, this, std::move(action));
    else
        connect(button, &Button::clicked, this, std::move(action));
    button->show();
    return button;
}

void AnalysisViewController::push(ViewController* screen)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

QVariantMap AnalysisViewController::currentUser() const
{
    return QuenvarUserDefault::GetCurrentUserInfo();
}

QVariantMap AnalysisViewController::newestMeasurement(const QVariantMap& user) const
{
    return DBData().findTheLastData(text(user, "id"), 1);
}

void AnalysisViewController::alertNoMeasurement(const QString& key)
{
    if (UserDefaults::standard().boolForKey(QStringLiteral("isGettingCurrentUserLastMeasurement")))
        CommonHelp::alertWithMessage(QStringLiteral("正在获取当前用户的最新数据，请稍候再试。。。"));
    else
        CommonHelp::alertWithMessage(Localizable::text(key));
}

void AnalysisViewController::pushToAnalysisReport()
{
    if (m_request.isBusy())
        return;
    const bool visitor = isVisitor();
    QVariantMap user = currentUser();
    if (NumberText::intValue(user.value(QStringLiteral("usertype"))) == 3 && !visitor) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_babynoreport")));
        return;
    }
    QVariantMap measurement = visitor ? QuenvarUserDefault::GetVistorData() : newestMeasurement(user);
    if (visitor)
        user = QuenvarUserDefault::GetVistorUser();
    if (measurement.isEmpty()) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanoreport"));
        return;
    }
    // The body values of the measurement stand for the person's, except for a visitor.
    const QVariantMap& body = visitor ? user : measurement;
    if (CommonHelp::getUserAgeWithBirthday(body.value(QStringLiteral("birthday"))) <= 10) {
        CommonHelp::alertWithMessage(QStringLiteral("测量用户年龄小于10岁，暂不提供查看分析报告。"));
        return;
    }
    const float fat = NumberText::floatValue(measurement.value(QStringLiteral("bodyfat")));
    if (fat <= 5.0f || fat >= 75.0f) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_errordatanoreport")));
        return;
    }
    const QString serverId = user.value(QStringLiteral("serverID")).toString();
    auto* report = new AnalysisReportBaseViewController;
    report->setSingleMeasurementDataFromDiary(ReportInputs::valuesFromMeasurement(measurement));
    report->setSingleMeasurementUserInfoFromDiary(ReportInputs::userInfoFromRecord(
        text(user, "nick_name"), user.value(QStringLiteral("avatar")).toString(), body,
        serverId.isEmpty() || serverId == QLatin1String("(null)") ? QString() : serverId));
    report->setSingleMeasurementScoreFromDiary(measurement.value(QStringLiteral("score")).toString());
    push(report);
}

void AnalysisViewController::pushToChart()
{
    if (m_request.isBusy())
        return;
    if (isVisitor()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_vistornochart")));
        return;
    }
    if (newestMeasurement(currentUser()).isEmpty()) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanochart"));
        return;
    }
    push(Destinations::trendChart.make());
}

void AnalysisViewController::pushToMoodDiary()
{
    if (m_request.isBusy())
        return;
    if (isVisitor()) {
        CommonHelp::alertWithMessage(QStringLiteral("访客不能进入心情日记！"));
        return;
    }
    const QString u = intText(currentUser().value(QStringLiteral("serverID")));
    if (MoodDiarySyncFlags::isBusy(u)) {
        CommonHelp::alertWithMessage(QStringLiteral("历史日记正在下载中，请稍后再试！"));
        return;
    }
    if (!UserDefaults::standard().boolForKey(MoodDiarySyncFlags::hasSavedKey(u)) && moodDiaryMerge())
        moodDiaryMerge()(u);
    push(Destinations::moodDiary.make());
}

void AnalysisViewController::pushToSetGoal()
{
    if (m_request.isBusy())
        return;
    if (isVisitor()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_vistornogoal")));
        return;
    }
    if (currentUser().value(QStringLiteral("usertype")).toString() == QLatin1String("3")) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_babynogoal")));
        return;
    }
    if (newestMeasurement(currentUser()).isEmpty()) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanogoal"));
        return;
    }
    push(Destinations::goalSetting.make());
}

bool AnalysisViewController::beginRequest(const QRectF& frame)
{
    // The overlay is made by the first request with its frame; every later one shows it there again.
    return m_request.begin(true, m_request.overlay() ? QRectF() : frame);
}

void AnalysisViewController::pushToHistory()
{
    if (m_request.isBusy())
        return;
    if (isVisitor()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_vistornohistory")));
        return;
    }
    const QVariantMap user = currentUser();
    if (newestMeasurement(user).isEmpty() && NumberText::intValue(user.value(QStringLiteral("rank"))) == 0) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanohistory"));
        return;
    }
    const QString userId = text(user, "serverID");
    auto openHistory = [this, userId](const QVariant& days) {
        push(Destinations::ownHistory.make(days, userId));
    };
    if (!QuenvarClient::isReachable()) {
        openHistory(QVariant());
        return;
    }
    beginRequest(QRectF(130, height() / 2.0 - 100, 60, 60));
    // Nothing on the tab can be tapped until the dates are in.
    QPointer<QWidget> cover = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 520), Qt::transparent, this);
    cover->setObjectName(QStringLiteral("historyCover"));
    cover->raise();
    QuenvarClient::sharedClient()->ValidHistoryMeasurement(
        {{QStringLiteral("user_id"), userId}, {QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()}},
        m_request.guarded([this, cover, openHistory](const QVariant& data, const std::optional<ClientError>& error) {
            delete cover.data();
            // Any failure, a taken-over session included, opens the history without dates.
            QVariant days;
            if (!error) {
                m_totalArrayDays = data.toMap().value(QStringLiteral("history_dates_ary")).toList();
                days = m_totalArrayDays;
            }
            openHistory(days);
            m_request.end();
        }));
}

bool AnalysisViewController::refusedToVisitorOrNonOwner(const QString& ownersOnly)
{
    if (isVisitor() || NumberText::intValue(currentUser().value(QStringLiteral("usertype"))) != 0) {
        CommonHelp::alertWithMessage(ownersOnly);
        return true;
    }
    return false;
}

void AnalysisViewController::requestForService(const QRectF& loadingFrame,
                                               const std::function<void(ClientCompletionBlock)>& send,
                                               std::function<void(const QVariantMap&)> onData)
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo() || !beginRequest(loadingFrame))
        return;
    send(m_request.guarded([this, onData = std::move(onData)](const QVariant& data, const std::optional<ClientError>& error) {
        if (!error)
            onData(data.toMap());
        m_request.finish(error);
    }));
}

void AnalysisViewController::pushToFitnessMothod()
{
    if (m_request.isBusy() || refusedToVisitorOrNonOwner(QStringLiteral("主用户才有21天变型记功能哦！")))
        return;
    QVariantMap params{{QStringLiteral("user_id"), intText(currentUser().value(QStringLiteral("serverID")))}};
    auto send = [params](ClientCompletionBlock block) mutable {
        QuenvarClient::sharedClient()->twentyonePlans_getIsExecutingPlan(params, std::move(block));
    };
    requestForService(QRectF(130, (height() - 60) / 2.0, 60, 60), send,
                      [this](const QVariantMap& reply) {
                          const QString start = reply.value(QStringLiteral("plan_start_date")).toString();
                          if (!start.isEmpty()) {
                              push(Destinations::planPage.make(
                                  QStringLiteral("FitnessMethodCalendarViewController"),
                                  {{QStringLiteral("planStartDateStr"), start},
                                   {QStringLiteral("planArrayFromServer"), reply.value(QStringLiteral("details_step"))},
                                   {QStringLiteral("currentPlanIntentWeight"),
                                    NumberText::floatValue(reply.value(QStringLiteral("intent_weight")))}}));
                          } else if (reply.value(QStringLiteral("measurements")).toList().isEmpty()) {
                              CommonHelp::alertWithMessage(QStringLiteral("您还没有已上传云端的数据，无法启动21天变型记！"));
                          } else {
                              push(Destinations::planPage.make(
                                  QStringLiteral("FitnessMethodStartViewController"),
                                  {{QStringLiteral("measurementDataArray"), reply.value(QStringLiteral("measurements"))},
                                   {QStringLiteral("planArray"), reply.value(QStringLiteral("plan"))},
                                   {QStringLiteral("professionArray"), reply.value(QStringLiteral("profession"))}}));
                          }
                      });
}

void AnalysisViewController::pushToDietAndSports()
{
    QPointer<AnalysisViewController> self(this);
    DietDiaryOpener::open(this, {isVisitor(), currentUser().value(QStringLiteral("usertype")).toString(),
                                 m_request.isBusy(),
                                 [self] {
                                     if (self)
                                         self->beginRequest(QRectF(130, 150, 60, 60));
                                 },
                                 [self] {
                                     if (self)
                                         self->m_request.end();
                                 }});
}
