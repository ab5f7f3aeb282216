#include "DiaryFixture.h"

#include "diet/rules/DiaryDay.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/Ui.h"

QString DiaryFixture::path(const char* endpoint)
{
    return QStringLiteral("/api/v5/foods_and_sports/") + QLatin1String(endpoint);
}

QVariantMap DiaryFixture::dayReply(const QString& date, int basic, int intake, int consume, const QVariantList& foods)
{
    QVariantMap reply{{"current_date", date},
                      {"first_current_date", "2015-06-01"},
                      {"basic_calorie", basic},
                      {"total_intake_calorie", intake},
                      {"total_consume_calorie", consume},
                      {"weight", 60.0},
                      {"datas_length", 1},
                      {"food_sport_record_id", 500 + QDate::fromString(date, "yyyy-MM-dd").day()}};
    if (!foods.isEmpty())
        reply.insert("foods", foods);
    return reply;
}

void DiaryFixture::SetUp()
{
    Clock::setFixed(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));
    QuenvarDB().createDataBase();
    AppSettings::set("api", server.apiBase());
    signIn();
}

void DiaryFixture::TearDown()
{
    TestUi::dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
}

void DiaryFixture::signIn(const QString& usertype, const QString& session)
{
    DBUser().saveUserInfo({{"serverID", "77"},
                           {"nick_name", "老王"},
                           {"birthday", "1990-05-01"},
                           {"height", "175"},
                           {"gender", "1"},
                           {"usertype", usertype},
                           {"terminal_user_session_key", session}},
                          usertype.toInt());
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
}

void DiaryFixture::open(int screenHeight)
{
    ScreenProfile::setHeight(screenHeight);
    window = std::make_unique<Window>();
    root = new ViewController;
    navigation = new QuenvarBaseUINavigationController(root);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
}

ViewController* DiaryFixture::pushDiary(const QVariantMap& reply, const QString& firstDate)
{
    if (!window)
        open();
    ViewController* diary = Destinations::planPage.make(
        QStringLiteral("DietAndSportsMainViewController"),
        {{QStringLiteral("firstRecordDateStr"), firstDate},
         {QStringLiteral("currentDateStr"), reply.value("current_date")},
         {QStringLiteral("daysValueArray"), QVariantList{QVariant(DiaryDay::fromReply(reply))}}});
    navigation->pushViewController(diary, false);
    TestUi::settle();
    return diary;
}

int DiaryFixture::requestsTo(const char* endpoint) const
{
    int count = 0;
    for (const RecordedRequest& request : server.requests())
        if (request.path == path(endpoint))
            ++count;
    return count;
}

RecordedRequest DiaryFixture::lastRequestTo(const char* endpoint) const
{
    RecordedRequest last;
    for (const RecordedRequest& request : server.requests())
        if (request.path == path(endpoint))
            last = request;
    return last;
}

QString DiaryFixture::takeAlert()
{
    const QString message = TestUi::alertMessage();
    TestUi::dismissAlerts();
    return message;
}

QString DiaryFixture::shot(const QString& name)
{
    TestUi::settle();
    return TestUi::saveScreenshot(window.get(), name);
}
