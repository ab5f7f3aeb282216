#include "reports/AnalysisViewController.h"

#include "app/PlaceholderViewController.h"
#include "measure/CommonHelpMeasure.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StatusBar.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "reports/ReportInputs.h"
#include "store/DBData.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AnalysisChoiceButton.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include <QHash>

namespace {

QHash<QString, AnalysisViewController::Factory>& factories()
{
    static QHash<QString, AnalysisViewController::Factory> list;
    return list;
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

void AnalysisViewController::setDestinationFactory(const QString& screenName, Factory factory)
{
    factories().insert(screenName, std::move(factory));
}

ViewController* AnalysisViewController::destination(const QString& screenName)
{
    if (const Factory& factory = factories().value(screenName))
        if (ViewController* screen = factory())
            return screen;
    auto* placeholder = new PlaceholderViewController(screenName);
    placeholder->setObjectName(screenName);
    return placeholder;
}

void AnalysisViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(colors);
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
              [this] { pushToOwnerService(QStringLiteral("主用户才有21天变型记功能哦！"),
                                          QStringLiteral("FitnessMethodStartViewController")); });
    addButton("moodDiaryButton", 110, d + 125, key("AnalysisViewController_daily"), "Analysis_moodDiary.png",
              [this] { pushToMoodDiary(); });
    addButton("dietAndSportsButton", 210, d + 125, key("AnalysisViewController_dietandsport"),
              "Analysis_dietAndSport.png", [this] {
                  pushToOwnerService(QStringLiteral("主用户才有饮食与运动功能哦！"),
                                     QStringLiteral("DietAndSportsMainViewController"));
              });
    addButton("historyButton", 210, d, QStringLiteral("历史数据"), "Analysis_history.png",
              [this] { pushToHistory(); });
}

void AnalysisViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    CommonHelp::getCurrentUserLastMeasurementData();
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
    if (isVisitor()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_vistornochart")));
        return;
    }
    if (newestMeasurement(currentUser()).isEmpty()) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanochart"));
        return;
    }
    push(destination(QStringLiteral("ChartViewController")));
}

void AnalysisViewController::pushToMoodDiary()
{
    if (isVisitor()) {
        CommonHelp::alertWithMessage(QStringLiteral("访客不能进入心情日记！"));
        return;
    }
    push(destination(QStringLiteral("MoodDiaryViewController")));
}

void AnalysisViewController::pushToSetGoal()
{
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
    push(destination(QStringLiteral("SetGoalViewController")));
}

void AnalysisViewController::pushToHistory()
{
    if (isVisitor()) {
        CommonHelp::alertWithMessage(Localizable::text(QStringLiteral("AnalysisViewController_vistornohistory")));
        return;
    }
    const QVariantMap user = currentUser();
    if (newestMeasurement(user).isEmpty() && NumberText::intValue(user.value(QStringLiteral("rank"))) == 0) {
        alertNoMeasurement(QStringLiteral("AnalysisViewController_nodatanohistory"));
        return;
    }
    push(destination(QStringLiteral("HistoryViewController")));
}

void AnalysisViewController::pushToOwnerService(const QString& ownersOnly, const QString& screenName)
{
    if (isVisitor() || NumberText::intValue(currentUser().value(QStringLiteral("usertype"))) != 0) {
        CommonHelp::alertWithMessage(ownersOnly);
        return;
    }
    push(destination(screenName));
}
