// The measurement upload's "json" field and identifiers, and the download's "last" and time rules.
#include "EndpointTestFixture.h"

#include "api/MeasurementUploadAnswer.h"
#include "api/MeasurementUploadEntry.h"
#include "api/MeasurementUploadIdentifiers.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/MeasurementRow.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString uploadPath = QStringLiteral("/api/v5/measurements/synchronize.json");
const QString downloadPath = QStringLiteral("/api/v5/measurements.json");

// A saved measurement as the measuring screen hands it to the upload.
QVariantMap record(const QString& id, const QString& weight)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("user_serverID"), QStringLiteral("42")},
            {QStringLiteral("weight"), weight},
            {QStringLiteral("bodyfat"), QStringLiteral("21.3")},
            {QStringLiteral("subfat"), QStringLiteral("18.2")},
            {QStringLiteral("visfat"), QStringLiteral("7.0")},
            {QStringLiteral("bmr"), QStringLiteral("152.1")},
            {QStringLiteral("bodyage"), QStringLiteral("31.0")},
            {QStringLiteral("muscle"), QStringLiteral("45.2")},
            {QStringLiteral("bone"), QStringLiteral("28.0")},
            {QStringLiteral("bmi"), QStringLiteral("22.1")},
            {QStringLiteral("water"), QStringLiteral("55.0")},
            {QStringLiteral("date"), QStringLiteral("2015-07-04 08:30:00")},
            {QStringLiteral("score"), QStringLiteral("86.0")},
            {QStringLiteral("resistance"), QStringLiteral("512")},
            {QStringLiteral("second_resistance"), QStringLiteral("498")},
            {QStringLiteral("sinew"), QStringLiteral("48.0")},
            {QStringLiteral("protein"), QStringLiteral("17.5")},
            {QStringLiteral("body_shape"), QStringLiteral("5")},
            {QStringLiteral("fat_free_weight"), QStringLiteral("53.1")},
            {QStringLiteral("scale_type"), QStringLiteral("4")},
            {QStringLiteral("height"), QStringLiteral("175")},
            {QStringLiteral("gender"), QStringLiteral("1")},
            {QStringLiteral("birthday"), QStringLiteral("1985-02-03")},
            {QStringLiteral("category_type"), QStringLiteral("0")},
            {QStringLiteral("waistline"), QStringLiteral("80")},
            {QStringLiteral("hip"), QStringLiteral("92")},
            {QStringLiteral("usertype"), QStringLiteral("0")},
            {QStringLiteral("serverID"), QStringLiteral("0")}};
}

QVariantList uploadedEntries(const RecordedRequest& request)
{
    return Json::parse(request.field(QStringLiteral("json")).toUtf8())
        .toMap().value(QStringLiteral("measurements")).toList();
}

ScriptedReply answeredWithIds(const QStringList& ids)
{
    QVariantList measurements;
    for (const QString& id : ids)
        measurements.append(QVariantMap{{QStringLiteral("data_id"), id},
                                        {QStringLiteral("local_updated_at"), QStringLiteral("2015-07-04 08:30:00")},
                                        {QStringLiteral("user_id"), QStringLiteral("42")}});
    return ScriptedReply::envelope(
        20000, QVariantMap{{QStringLiteral("measurements"), QVariantMap{{QStringLiteral("measurement"), measurements}}}});
}

// `weighing` stored as a row of the phone, as the upload is given it: with the row's id.
QVariantMap storedRow(QVariantMap weighing)
{
    QuenvarDB().createDataBase();
    weighing.insert(QStringLiteral("id"), QString::number(DBData().saveUserData(weighing, QStringLiteral("1"))));
    return weighing;
}

// The caller's part of an answer, as the app's upload does it: the server's ids go into the rows
// before the client lets their identifiers go.
void keepServerIds(const QVariantList& sent, const QVariant& result)
{
    DBData().DoUpdateData(MeasurementUploadAnswer(sent, result).rowUpdates());
}

} // namespace

class MeasurementUploadTest : public EndpointTest
{
protected:
    RecordedRequest upload(QVariantList& records)
    {
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Upload_MeasurementData(records, recorder.block());
        EXPECT_TRUE(recorder.wait());
        return server->lastRequest();
    }
};

TEST_F(MeasurementUploadTest, JsonMapsEveryRecordInOrderWithMacOnlyWhenPresent)
{
    server->on("POST", uploadPath, answeredWithIds({QStringLiteral("9001"), QStringLiteral("9002")}));
    QVariantMap withMac = record(QStringLiteral("7"), QStringLiteral("70.5"));
    withMac.insert(QStringLiteral("mac"), QStringLiteral("C8:FD:19:00:11:22"));
    withMac.insert(QStringLiteral("scaleName"), QStringLiteral("客厅"));
    QVariantList records{withMac, record(QStringLiteral("8"), QStringLiteral("68.0"))};

    const RecordedRequest request = upload(records);
    EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), sessionKey());
    const QVariantList entries = uploadedEntries(request);
    ASSERT_EQ(entries.size(), 2);

    const QVariantMap first = entries.at(0).toMap();
    const QVariantMap second = entries.at(1).toMap();
    const QVariantMap expected{{QStringLiteral("id"), QStringLiteral("7")},
                               {QStringLiteral("user_id"), QStringLiteral("42")},
                               {QStringLiteral("weight"), QStringLiteral("70.5")},
                               {QStringLiteral("bodyfat"), QStringLiteral("21.3")},
                               {QStringLiteral("subfat"), QStringLiteral("18.2")},
                               {QStringLiteral("visfat"), QStringLiteral("7.0")},
                               {QStringLiteral("bmr"), QStringLiteral("152.1")},
                               {QStringLiteral("bodyage"), QStringLiteral("31.0")},
                               {QStringLiteral("muscle"), QStringLiteral("45.2")},
                               {QStringLiteral("bone"), QStringLiteral("28.0")},
                               {QStringLiteral("bmi"), QStringLiteral("22.1")},
                               {QStringLiteral("water"), QStringLiteral("55.0")},
                               {QStringLiteral("local_updated_at"), QStringLiteral("2015-07-04 08:30:00")},
                               {QStringLiteral("score"), QStringLiteral("86.0")},
                               {QStringLiteral("resistance"), QStringLiteral("512")},
                               {QStringLiteral("second_resistance"), QStringLiteral("498")},
                               {QStringLiteral("sinew"), QStringLiteral("48.0")},
                               {QStringLiteral("protein"), QStringLiteral("17.5")},
                               {QStringLiteral("body_shape"), QStringLiteral("5")},
                               {QStringLiteral("fat_free_weight"), QStringLiteral("53.1")},
                               {QStringLiteral("new_revision"), QStringLiteral("iphone")},
                               {QStringLiteral("mac"), QStringLiteral("C8:FD:19:00:11:22")},
                               {QStringLiteral("scale_type"), QStringLiteral("4")},
                               {QStringLiteral("height"), QStringLiteral("175")},
                               {QStringLiteral("gender"), QStringLiteral("1")},
                               {QStringLiteral("birthday"), QStringLiteral("1985-02-03")},
                               {QStringLiteral("category_type"), QStringLiteral("0")},
                               {QStringLiteral("waistline"), QStringLiteral("80")},
                               {QStringLiteral("hip"), QStringLiteral("92")},
                               {QStringLiteral("scale_name"), QStringLiteral("客厅")},
                               {QStringLiteral("uuid"), first.value(QStringLiteral("uuid"))}};
    EXPECT_EQ(text(first), text(expected));

    EXPECT_EQ(second.value(QStringLiteral("id")), QStringLiteral("8"));
    EXPECT_EQ(second.value(QStringLiteral("weight")), QStringLiteral("68.0"));
    EXPECT_FALSE(second.contains(QStringLiteral("mac")));
    EXPECT_EQ(second.value(QStringLiteral("scale_name")), QStringLiteral(""));
    EXPECT_FALSE(second.contains(QStringLiteral("usertype")));

    const QRegularExpression uuidForm(QStringLiteral("^[A-Z]{10}[0-9]+$"));
    EXPECT_TRUE(uuidForm.match(first.value(QStringLiteral("uuid")).toString()).hasMatch());
    EXPECT_NE(first.value(QStringLiteral("uuid")), second.value(QStringLiteral("uuid")));

    // Pretty-printed, each object's members in ascending order, the entries in the caller's.
    const QString json = request.field(QStringLiteral("json"));
    EXPECT_TRUE(json.contains(u'\n'));
    EXPECT_LT(json.indexOf(QStringLiteral("\"bmi\"")), json.indexOf(QStringLiteral("\"bodyage\"")));
    EXPECT_LT(json.indexOf(QStringLiteral("\"70.5\"")), json.indexOf(QStringLiteral("\"68.0\"")));

    // The caller's list now holds what was uploaded.
    EXPECT_EQ(text(records), text(QVariantList{first, second}));
}

// A stored row, resent later, goes as the entry of its record dictionary: with the category of its
// person, no scale address and an empty scale name.
TEST(MeasurementUploadEntry, AStoredRowGoesAsTheEntryOfItsRecord)
{
    struct Case {
        const char* usertype;
        const char* category;
        const char* nullColumn;  // stored as SQL NULL; none when empty
    };
    const Case cases[] = {{"0", "0", ""}, {"3", "1", ""}, {"1", "0", "hip"}};
    for (const Case& c : cases) {
        QVariantMap stored = record(QStringLiteral("12"), QStringLiteral("70.5"));
        stored.insert(QStringLiteral("usertype"), QString::fromLatin1(c.usertype));
        MeasurementRow row;
        row.id = 12;
        for (const MeasurementRow::TextColumn& column : MeasurementRow::textColumns())
            row.*(column.member) = column.name == QLatin1String(c.nullColumn) ? QString() : stored.value(column.name).toString();

        QVariantMap asRecord = row.toRecord();
        asRecord.insert(QStringLiteral("category_type"), QString::fromLatin1(c.category));
        const QVariantMap entry = MeasurementUploadEntry::fromRow(row, QStringLiteral("ABCDEFGHIJ1436000000"));
        EXPECT_EQ(entry, MeasurementUploadEntry::fromRecord(asRecord, QStringLiteral("ABCDEFGHIJ1436000000"))) << c.usertype;
        EXPECT_EQ(entry.value(QStringLiteral("category_type")), QString::fromLatin1(c.category));
        EXPECT_EQ(entry.value(QStringLiteral("scale_name")), QStringLiteral(""));
        EXPECT_FALSE(entry.contains(QStringLiteral("mac")));
        EXPECT_EQ(entry.size(), 30);
    }
}

TEST_F(MeasurementUploadTest, SendsTheQQTrioOnlyWhileAQQSignInIsStored)
{
    server->on("POST", uploadPath, answeredWithIds({QStringLiteral("9001")}));
    QVariantList records{record(QStringLiteral("7"), QStringLiteral("70.5"))};
    RecordedRequest request = upload(records);
    EXPECT_EQ(ownFields(request).size(), 1);  // json alone

    // The QQ sign-in as the sign-in screens store it.
    const QString path = StoredAccountState::qqLoginInformationPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(PropertyList::write(path, QVariantMap{{QStringLiteral("saveQQLoginAccessToken"), QStringLiteral("qq-token")},
                                                      {QStringLiteral("saveQQLoginOpenId"), QStringLiteral("qq-open-id")},
                                                      {QStringLiteral("saveQQLoginNickName"), QStringLiteral("小明")}}));
    records = {record(QStringLiteral("8"), QStringLiteral("70.5"))};
    request = upload(records);
    EXPECT_EQ(request.field(QStringLiteral("access_token")), QStringLiteral("qq-token"));
    EXPECT_EQ(request.field(QStringLiteral("openid")), QStringLiteral("qq-open-id"));
    EXPECT_EQ(request.field(QStringLiteral("oauth_consumer_key")), QStringLiteral("8420375962"));
    EXPECT_EQ(ownFields(request).size(), 4);  // json and the trio

    ASSERT_TRUE(QFile::remove(path));
    records = {record(QStringLiteral("9"), QStringLiteral("70.5"))};
    EXPECT_FALSE(upload(records).hasField(QStringLiteral("access_token")));
}

TEST_F(MeasurementUploadTest, ARetryAfterALostReplyNamesTheSameMeasurement)
{
    const QVariantMap weighing = storedRow(record(QStringLiteral("7"), QStringLiteral("70.5")));
    auto uuidOfUpload = [&](const QVariantMap& saved, const ScriptedReply& reply) {
        server->on("POST", uploadPath, reply);
        QVariantList records{saved};
        bool answered = false;
        QuenvarClient::sharedClient()->Upload_MeasurementData(
            records, [&](const QVariant& result, const std::optional<ClientError>& error) {
                if (!error)
                    keepServerIds(records, result);
                answered = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        return uploadedEntries(server->lastRequest()).value(0).toMap().value(QStringLiteral("uuid")).toString();
    };

    const QString first = uuidOfUpload(weighing, ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>"));
    const QString refused = uuidOfUpload(weighing, ScriptedReply::envelope(50000, QVariant(), QStringLiteral("稍后再试")));
    // An id that is no number is not stored as the row's server id: the row stays unsent and its
    // resend must name the same measurement.
    const QString unusable = uuidOfUpload(weighing, answeredWithIds({QStringLiteral("n/a")}));
    const QString answered = uuidOfUpload(weighing, answeredWithIds({QStringLiteral("9001")}));
    EXPECT_EQ(refused, first);
    EXPECT_EQ(unusable, first);
    EXPECT_EQ(answered, first);

    // Once the server has given it an id the identifier is let go; another measurement that
    // reuses the row id is a measurement of its own.
    QVariantMap reusedRow = weighing;
    reusedRow.insert(QStringLiteral("date"), QStringLiteral("2015-07-05 07:00:00"));
    EXPECT_NE(uuidOfUpload(weighing, answeredWithIds({QStringLiteral("9002")})), first);
    EXPECT_NE(uuidOfUpload(reusedRow, answeredWithIds({QStringLiteral("9003")})), first);
}

// The app can end while the answer is handled: until the caller has stored the server's id, a
// resend must still name the measurement the server already holds.
TEST_F(MeasurementUploadTest, TheIdentifierOutlivesTheCallersHandlingOfTheAnswer)
{
    const QVariantMap weighing = storedRow(record(QStringLiteral("7"), QStringLiteral("70.5")));
    server->on("POST", uploadPath, answeredWithIds({QStringLiteral("9001")}));
    QVariantList records{weighing};
    QString keptWhileHandled;
    bool handled = false;
    QuenvarClient::sharedClient()->Upload_MeasurementData(records, [&](const QVariant& result, const std::optional<ClientError>&) {
        keptWhileHandled = MeasurementUploadIdentifiers::identifiersFor({weighing}, [] { return QStringLiteral("new"); }).value(0);
        keepServerIds(records, result);
        handled = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }, 5000));
    EXPECT_EQ(keptWhileHandled, uploadedEntries(server->lastRequest()).value(0).toMap().value(QStringLiteral("uuid")).toString());
    // Handled, it is let go.
    EXPECT_EQ(MeasurementUploadIdentifiers::identifiersFor({weighing}, [] { return QStringLiteral("new"); }).value(0),
              QStringLiteral("new"));
}

TEST_F(MeasurementUploadTest, AnUnansweredMeasurementKeepsItsIdentifierThroughTheSignOutWipe)
{
    // The wipe keeps never-uploaded rows; after the next sign-in such a row must go up under the
    // identifier it was first sent with, or the server may record it twice.
    QuenvarDB().createDataBase();
    const QVariantMap weighing = record(QStringLiteral("7"), QStringLiteral("70.5"));
    auto uuidOfFailedUpload = [&] {
        server->on("POST", uploadPath, ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>"));
        QVariantList records{weighing};
        return uploadedEntries(upload(records)).value(0).toMap().value(QStringLiteral("uuid")).toString();
    };
    const QString before = uuidOfFailedUpload();
    ASSERT_FALSE(before.isEmpty());

    QuenvarUserDefault::ClearAll();

    EXPECT_EQ(uuidOfFailedUpload(), before);
}

namespace {

// What went over the wire: the head with the server's port taken out, a blank line, the body;
// as Latin-1 text, so that a difference reads as text.
QString onTheWire(const RecordedRequest& request, quint16 port)
{
    QByteArray head = request.head;
    head.replace(":" + QByteArray::number(port) + "\r\n", ":PORT\r\n");
    return QString::fromLatin1(head + "\r\n\r\n" + request.body);
}

// Two weighings whose texts need escaping in the JSON and again in the form.
QVariantList wireRecords()
{
    QVariantMap withMac = record(QStringLiteral("7"), QStringLiteral("70.5"));
    withMac.insert(QStringLiteral("mac"), QStringLiteral("C8:FD:19:00:11:22"));
    withMac.insert(QStringLiteral("scaleName"), QStringLiteral("客厅 A+B&C=D%\"\\/\t~"));
    QVariantMap child = record(QStringLiteral("8"), QStringLiteral("18.25"));
    child.insert(QStringLiteral("birthday"), QStringLiteral("2012-12-12"));
    child.insert(QStringLiteral("category_type"), QStringLiteral("1"));
    return {withMac, child};
}

// The upload of `wireRecords` (an identifier kept for each), as it has always gone out.
const QString uploadOfTheRecordsOnTheWire = QStringLiteral(
    "POST /api/v5/measurements/synchronize.json HTTP/1.1\r\n"
    "Host: 127.0.0.1:PORT\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 4959\r\n"
    "Connection: Keep-Alive\r\n"
    "Accept-Encoding: zstd, br, gzip, deflate\r\n"
    "Accept-Language: en,*\r\n"
    "User-Agent: Mozilla/5.0\r\n"
    "\r\n"
    "access_token=t%20o%2Bk%26e%3Dn%25&address=&app_id=Quenvar_Bodyfat&app_revision=3.1.1&cellphone_type=iPhone%206-8.4&intf_revision=1.2&json=%7B%0A"
    "%20%20%20%20%22measurements%22%3A%20%5B%0A"
    "%20%20%20%20%20%20%20%20%7B%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22birthday%22%3A%20%221985-02-03%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bmi%22%3A%20%2222.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bmr%22%3A%20%22152.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22body_shape%22%3A%20%225%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bodyage%22%3A%20%2231.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bodyfat%22%3A%20%2221.3%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bone%22%3A%20%2228.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22category_type%22%3A%20%220%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22fat_free_weight%22%3A%20%2253.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22gender%22%3A%20%221%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22height%22%3A%20%22175%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22hip%22%3A%20%2292%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22id%22%3A%20%227%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22local_updated_at%22%3A%20%222015-07-04%2008%3A30%3A00%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22mac%22%3A%20%22C8%3AFD%3A19%3A00%3A11%3A22%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22muscle%22%3A%20%2245.2%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22new_revision%22%3A%20%22iphone%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22protein%22%3A%20%2217.5%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22resistance%22%3A%20%22512%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22scale_name%22%3A%20%22%E5%AE%A2%E5%8E%85%20A%2BB%26C%3DD%25%5C%22%5C%5C/%5Ct~%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22scale_type%22%3A%20%224%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22score%22%3A%20%2286.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22second_resistance%22%3A%20%22498%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22sinew%22%3A%20%2248.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22subfat%22%3A%20%2218.2%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22user_id%22%3A%20%2242%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22uuid%22%3A%20%22ABCDEFGHIJ1436000000%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22visfat%22%3A%20%227.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22waistline%22%3A%20%2280%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22water%22%3A%20%2255.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22weight%22%3A%20%2270.5%22%0A"
    "%20%20%20%20%20%20%20%20%7D%2C%0A"
    "%20%20%20%20%20%20%20%20%7B%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22birthday%22%3A%20%222012-12-12%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bmi%22%3A%20%2222.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bmr%22%3A%20%22152.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22body_shape%22%3A%20%225%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bodyage%22%3A%20%2231.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bodyfat%22%3A%20%2221.3%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22bone%22%3A%20%2228.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22category_type%22%3A%20%221%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22fat_free_weight%22%3A%20%2253.1%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22gender%22%3A%20%221%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22height%22%3A%20%22175%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22hip%22%3A%20%2292%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22id%22%3A%20%228%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22local_updated_at%22%3A%20%222015-07-04%2008%3A30%3A00%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22muscle%22%3A%20%2245.2%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22new_revision%22%3A%20%22iphone%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22protein%22%3A%20%2217.5%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22resistance%22%3A%20%22512%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22scale_name%22%3A%20%22%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22scale_type%22%3A%20%224%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22score%22%3A%20%2286.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22second_resistance%22%3A%20%22498%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22sinew%22%3A%20%2248.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22subfat%22%3A%20%2218.2%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22user_id%22%3A%20%2242%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22uuid%22%3A%20%22ABCDEFGHIK1436000000%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22visfat%22%3A%20%227.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22waistline%22%3A%20%2280%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22water%22%3A%20%2255.0%22%2C%0A"
    "%20%20%20%20%20%20%20%20%20%20%20%20%22weight%22%3A%20%2218.25%22%0A"
    "%20%20%20%20%20%20%20%20%7D%0A"
    "%20%20%20%20%5D%0A"
    "%7D%0A"
    "&oauth_consumer_key=8420375962&openid=%E5%BC%80%E6%94%BE%20id&platform=iphone&systemLaunguage=zh-Hans&terminal_user_session_key=k%2By%26%3D%25/?%20%E9%92%A5");

const QString queryOnTheWire = QStringLiteral(
    "GET /api/v5/x.json?address=&app_id=Quenvar_Bodyfat&app_revision=3.1.1&cellphone_type=iPhone%206-8.4&intf_revision=1.2&list%5B%5D=1%202&list%5B%5D=3&platform=iphone&q=a%20b%2Bc%26d%3De%25f/g?h%23i%5Bj%5D%E4%B8%AD&systemLaunguage=zh-Hans&terminal_user_session_key=k%2By%26%3D%25/?%20%E9%92%A5 HTTP/1.1\r\n"
    "Host: 127.0.0.1:PORT\r\n"
    "Connection: Keep-Alive\r\n"
    "Accept-Encoding: zstd, br, gzip, deflate\r\n"
    "Accept-Language: en,*\r\n"
    "User-Agent: Mozilla/5.0\r\n"
    "\r\n");

} // namespace

// Byte for byte as the app has always written them: the upload of records and a query, each
// carrying a session key and a QQ sign-in that need escaping. (A stored row goes as the entry of
// its record: MeasurementUploadEntry.AStoredRowGoesAsTheEntryOfItsRecord.)
TEST_F(MeasurementUploadTest, RequestsGoOutByteForByteAsBefore)
{
    signIn(QStringLiteral("k+y&=%/? 钥"));
    StoredAccountState::setQQLoginInformationSource([] {
        return QVariantMap{{QStringLiteral("saveQQLoginAccessToken"), QStringLiteral("t o+k&e=n%")},
                           {QStringLiteral("saveQQLoginOpenId"), QStringLiteral("开放 id")}};
    });
    // Identifiers kept from an earlier try, so that the body is the same at every run.
    int drawn = 0;
    MeasurementUploadIdentifiers::identifiersFor(wireRecords(), [&drawn] {
        return QStringLiteral("ABCDEFGHI") + QChar(u'J' + drawn++) + QStringLiteral("1436000000");
    });
    server->on("POST", uploadPath, ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>"));

    QVariantList records = wireRecords();
    EXPECT_EQ(onTheWire(upload(records), server->port()), uploadOfTheRecordsOnTheWire);

    server->on("GET", QStringLiteral("/api/v5/x.json"), ScriptedReply::envelope(20000, 1));
    QVariantMap query{{QStringLiteral("q"), QStringLiteral("a b+c&d=e%f/g?h#i[j]中")},
                      {QStringLiteral("list"), QVariantList{QStringLiteral("1 2"), 3}}};
    ClientCompletionRecorder asked;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/x.json"), query, asked.block());
    ASSERT_TRUE(asked.wait());
    EXPECT_EQ(onTheWire(server->lastRequest(), server->port()), queryOnTheWire);
}

// A measurement's identifier is on disk before its request leaves: were the app ended while the
// request is under way, the resend would name the measurement the server may already hold.
TEST_F(MeasurementUploadTest, TheIdentifierIsKeptOnDiskBeforeTheRequestLeaves)
{
    QVariantMap keptWhenAsked;
    server->on("POST", uploadPath, [&keptWhenAsked](const RecordedRequest&) {
        keptWhenAsked = PropertyList::read(AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName())).toMap();
        return ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>");
    });
    QVariantList records{record(QStringLiteral("7"), QStringLiteral("70.5")), record(QStringLiteral("8"), QStringLiteral("68.0"))};
    const QVariantList entries = uploadedEntries(upload(records));
    ASSERT_EQ(entries.size(), 2);
    QStringList sent;
    for (const QVariant& entry : entries)
        sent.append(entry.toMap().value(QStringLiteral("uuid")).toString());
    QStringList kept;
    for (const QVariant& identifier : keptWhenAsked)
        kept.append(identifier.toString());
    std::sort(sent.begin(), sent.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, sent);
}

// Drawn in one go for a list that names one measurement twice and one kept without a usable
// identifier (a damaged file): each measurement gets one identifier, kept beside the others.
TEST(MeasurementUploadIdentifiersTest, DrawnIdentifiersJoinTheKeptOnes)
{
    const QString path = AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(PropertyList::write(path, QVariantMap{{"1|42|2015-07-01", "kept-1"}, {"2|42|2015-07-02", ""}}));
    int draws = 0;
    const QStringList answer = MeasurementUploadIdentifiers::identifiersForKeys(
        {"3|42|2015-07-03", "1|42|2015-07-01", "3|42|2015-07-03", "2|42|2015-07-02"},
        [&draws] { return QStringLiteral("drawn-%1").arg(++draws); });
    EXPECT_EQ(answer, (QStringList{"drawn-1", "kept-1", "drawn-1", "drawn-2"}));
    EXPECT_EQ(PropertyList::read(path).toMap(),
              (QVariantMap{{"1|42|2015-07-01", "kept-1"}, {"2|42|2015-07-02", "drawn-2"}, {"3|42|2015-07-03", "drawn-1"}}));
    // Asked again, nothing is drawn.
    EXPECT_EQ(MeasurementUploadIdentifiers::identifiersForKeys({"2|42|2015-07-02", "3|42|2015-07-03"},
                                                               [] { return QStringLiteral("again"); }),
              (QStringList{"drawn-2", "drawn-1"}));
}

// One list whose measurements have their identifiers from everywhere: kept in the file, drawn
// with their rows by a weighing (kept in the row's journal), and none yet. Each gets its own, in
// the order asked, and only the one drawn now joins the file.
TEST(MeasurementUploadIdentifiersTest, EachMeasurementGetsTheIdentifierItWasGiven)
{
    const QString path = AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QuenvarDB().createDataBase();
    const QVariantMap weighing{{"user_serverID", "42"}, {"date", "2015-07-05 07:30:00"}, {"weight", "60.0"},
                               {"serverID", "0"}};
    QVariantMap weighed = weighing;
    weighed.insert("id", QString::number(DBSaveSteps().saveRowOwing(
                             weighing, "1", {MeasurementUploadIdentifiers::journalStep(weighing, "journaled-5")})));
    ASSERT_NE(weighed.value("id").toString(), "0");
    const QString journaled = MeasurementUploadIdentifiers::recordKey(weighed);
    const QVariantMap file{{"1|42|2015-07-01", "kept-1"}, {"2|42|2015-07-02", "kept-2"}};
    ASSERT_TRUE(PropertyList::write(path, file));
    int draws = 0;
    const QStringList answer = MeasurementUploadIdentifiers::identifiersForKeys(
        {"2|42|2015-07-02", journaled, "9|42|2015-07-09", "1|42|2015-07-01", journaled},
        [&draws] { return QStringLiteral("drawn-%1").arg(++draws); });
    EXPECT_EQ(answer, (QStringList{"kept-2", "journaled-5", "drawn-1", "kept-1", "journaled-5"}));
    QVariantMap kept = file;
    kept.insert("9|42|2015-07-09", "drawn-1");
    EXPECT_EQ(PropertyList::read(path).toMap(), kept);
}

// Identifiers drawn for uploads that keep failing and let go of as answers come, one after
// another: the kept file holds, after each, what a whole write of the kept identifiers holds.
TEST(MeasurementUploadIdentifiersTest, IdentifiersKeptAndLetGoOneAtATimeLeaveTheFileAWholeWriteWouldWrite)
{
    const QString path = AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile::remove(path);
    QuenvarDB().createDataBase();
    // The stored rows of the uploads, by upload: an answer lets go only of rows it gave an id.
    QList<QVariantMap> rows{QVariantMap()};
    auto keyOf = [&rows](int upload) { return MeasurementUploadIdentifiers::recordKey(rows.at(upload)); };
    QVariantMap expected;
    int draws = 0;
    for (int i = 1; i <= 80; ++i) {
        SCOPED_TRACE("upload " + std::to_string(i));
        // Row ids one after another land anywhere among the kept keys, which are ordered as texts.
        rows.append(storedRow(QVariantMap{
            {"user_serverID", "42"},
            {"date", QDateTime(QDate(2015, 7, 1), QTime(7, 30)).addSecs(i * 3600).toString("yyyy-MM-dd HH:mm:ss")},
            {"weight", "60.0"},
            {"serverID", "0"}}));
        ASSERT_NE(rows.last().value("id").toString(), "0");
        const QString key = keyOf(i);
        const QStringList drawn = MeasurementUploadIdentifiers::identifiersForKeys(
            {key}, [&draws] { return QStringLiteral("uuid-%1").arg(++draws, 4, 10, QChar(u'0')); });
        ASSERT_EQ(drawn.size(), 1);
        expected.insert(key, drawn.first());
        if (i % 9 == 0) {
            QVariantList serverIds;
            for (int upload : {i - 4, i - 8})
                serverIds.append(QVariantMap{{"id", rows.at(upload).value("id")},
                                             {"serverID", 9000 + upload},
                                             {"date", rows.at(upload).value("date")}});
            DBData().DoUpdateData(serverIds);
            const QStringList answered{keyOf(i - 4), keyOf(i - 8)};
            MeasurementUploadIdentifiers::forgetKeys(answered);
            for (const QString& gone : answered)
                expected.remove(gone);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.readAll(), PropertyList::toXml(expected));
    }
}

TEST_F(MeasurementUploadTest, ARecordLackingAValueRefusesTheListAndLeavesItAlone)
{
    QVariantMap incomplete = record(QStringLiteral("8"), QStringLiteral("68.0"));
    incomplete.remove(QStringLiteral("category_type"));
    QVariantList records{record(QStringLiteral("7"), QStringLiteral("70.5")), incomplete};
    const QVariantList before = records;

    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Upload_MeasurementData(records, recorder.block());
    ASSERT_TRUE(recorder.wait());
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), QStringLiteral("测量数据不完整，无法上传！"));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(text(records), text(before));
}

TEST_F(EndpointTest, MeasurementDownloadAsksForTheLatestTheChangesOrEverything)
{
    const QVariantMap common{{QStringLiteral("serverID"), QStringLiteral("9")},
                             {QStringLiteral("user_id"), QStringLiteral("9")},
                             {QStringLiteral("infoServerid"), QStringLiteral("3")}};
    const struct
    {
        const char* name;
        QVariantMap own;
        QVariantMap sent;  // besides "user_id" and "new_revision"
    } cases[] = {
        {"the latest", {{QStringLiteral("last"), QStringLiteral("1")}, {QStringLiteral("local_updated_at"), QStringLiteral("0")}},
         {{QStringLiteral("last"), QStringLiteral("1")}}},
        {"everything", {{QStringLiteral("local_updated_at"), QStringLiteral("0")}}, {}},
        {"the changes since a time, as the chart check asks",
         {{QStringLiteral("check_start_date"), QStringLiteral("2015-07-01 00:00:00")},
          {QStringLiteral("local_updated_at"), QStringLiteral("2015-07-01 00:00:00")}},
         {{QStringLiteral("local_updated_at"), QStringLiteral("2015-07-01 00:00:00")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->on("GET", downloadPath, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("measurements"), QVariantMap()}}));
        QVariantMap params = common;
        params.insert(c.own);
        ClientCompletionRecorder recorder;
        const std::shared_ptr<RequestTask> task = QuenvarClient::sharedClient()->GetMeasurement(params, recorder.block());
        EXPECT_TRUE(task);
        ASSERT_TRUE(recorder.wait());

        QVariantMap expected = c.sent;
        // Always the current user, whatever id the caller sends.
        expected.insert(QStringLiteral("user_id"), QStringLiteral("42"));
        expected.insert(QStringLiteral("new_revision"), QStringLiteral("iphone"));
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(ownFields(request), fieldsOf(expected));
        EXPECT_EQ(request.query.size(), request.fields().size());
    }
}

TEST_F(EndpointTest, MeasurementDownloadSendsTheCallersSessionKeyWhenNoneIsStored)
{
    signIn(QString());
    server->on("GET", downloadPath, ScriptedReply::envelope(20000));
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->GetMeasurement({{QStringLiteral("last"), QStringLiteral("1")},
                                                   {QStringLiteral("terminal_user_session_key"), QStringLiteral("callers-key")}},
                                                  recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(server->lastRequest().field(QStringLiteral("terminal_user_session_key")), QStringLiteral("callers-key"));
}

TEST_F(EndpointTest, MeasurementDownloadRefusesWhatItCannotAskFor)
{
    const struct
    {
        const char* name;
        QVariantMap currentUser;
        QVariantMap params;
        QString message;
    } cases[] = {
        {"no current user", {}, {{QStringLiteral("last"), QStringLiteral("1")}}, QStringLiteral("请先登录！")},
        {"a current user not on the server yet", {{QStringLiteral("serverID"), QStringLiteral("")}},
         {{QStringLiteral("last"), QStringLiteral("1")}}, QStringLiteral("请先登录！")},
        {"neither the latest nor a time", {{QStringLiteral("serverID"), QStringLiteral("42")}},
         {{QStringLiteral("last"), QStringLiteral("0")}}, QStringLiteral("下载测量数据的条件不完整！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentUser(c.currentUser);
        ClientCompletionRecorder recorder;
        const std::shared_ptr<RequestTask> task = QuenvarClient::sharedClient()->GetMeasurement(c.params, recorder.block());
        ASSERT_TRUE(task);
        task->cancel();  // callers may cancel what they were given
        ASSERT_TRUE(recorder.wait());
        ASSERT_TRUE(recorder.error().has_value());
        EXPECT_EQ(recorder.error()->domain(), c.message);
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(EndpointTest, TheSingleRecordUploadSendsItsShortEntryUnderAKeptIdentifier)
{
    server->on("POST", uploadPath, ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>"));
    QVariantMap saved = record(QStringLiteral("7"), QStringLiteral("70.5"));
    saved.insert(QStringLiteral("user_profile_id"), QStringLiteral("12"));
    QString identifiers[2];
    for (QString& identifier : identifiers) {
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->NEW_Upload_MeasurementData(saved, recorder.block());
        ASSERT_TRUE(recorder.wait());
        const QVariantList entries = uploadedEntries(server->lastRequest());
        ASSERT_EQ(entries.size(), 1);
        QVariantMap entry = entries.first().toMap();
        identifier = entry.take(QStringLiteral("uuid")).toString();
        EXPECT_EQ(text(entry), text(QVariantMap{{QStringLiteral("user_id"), QStringLiteral("42")},
                                                {QStringLiteral("weight"), QStringLiteral("70.5")},
                                                {QStringLiteral("bodyfat"), QStringLiteral("21.3")},
                                                {QStringLiteral("subfat"), QStringLiteral("18.2")},
                                                {QStringLiteral("visfat"), QStringLiteral("7.0")},
                                                {QStringLiteral("bmr"), QStringLiteral("152.1")},
                                                {QStringLiteral("bodyage"), QStringLiteral("31.0")},
                                                {QStringLiteral("muscle"), QStringLiteral("45.2")},
                                                {QStringLiteral("bone"), QStringLiteral("28.0")},
                                                {QStringLiteral("bmi"), QStringLiteral("22.1")},
                                                {QStringLiteral("water"), QStringLiteral("55.0")},
                                                {QStringLiteral("local_updated_at"), QStringLiteral("2015-07-04 08:30:00")},
                                                {QStringLiteral("score"), QStringLiteral("86.0")},
                                                {QStringLiteral("user_profile_id"), QStringLiteral("12")}}));
    }
    EXPECT_FALSE(identifiers[0].isEmpty());
    EXPECT_EQ(identifiers[1], identifiers[0]);
}

TEST_F(EndpointTest, TheVisitorReportCarriesTheProfileTheValuesAndTheStoredScore)
{
    Clock::setFixed(QDateTime(QDate(2015, 7, 4), QTime(9, 0)));
    QDir().mkpath(AppHome::documentsPath());
    QFile score(AppHome::documentFilePath(QStringLiteral("scoreForReportViewController")));
    ASSERT_TRUE(score.open(QIODevice::WriteOnly));
    score.write("86.26");
    score.close();
    server->on("PUT", QStringLiteral("/api/v5/users/set_visit_datas"), ScriptedReply::envelope(20000));

    const QVariantMap visitor{{QStringLiteral("gender"), QStringLiteral("0")},
                              {QStringLiteral("birthday"), QStringLiteral("1990-12-31")},
                              {QStringLiteral("height"), QStringLiteral("165")}};
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->sendReportToVisitorWithUserInfo(visitor, record(QStringLiteral("0"), QStringLiteral("55.0")),
                                                                   QStringLiteral("guest@example.com"), recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(ownFields(server->lastRequest()),
              fieldsOf({{QStringLiteral("sex"), QStringLiteral("0")},
                        {QStringLiteral("age"), QStringLiteral("25")},
                        {QStringLiteral("height"), QStringLiteral("165")},
                        {QStringLiteral("heightUnit"), QStringLiteral("1")},
                        {QStringLiteral("weightUnit"), QStringLiteral("1")},
                        {QStringLiteral("weight"), QStringLiteral("55.0")},
                        {QStringLiteral("bmi"), QStringLiteral("22.1")},
                        {QStringLiteral("bodyfat"), QStringLiteral("21.3")},
                        {QStringLiteral("muscle"), QStringLiteral("45.2")},
                        {QStringLiteral("visfat"), QStringLiteral("7.0")},
                        {QStringLiteral("bmr"), QStringLiteral("152.1")},
                        {QStringLiteral("water"), QStringLiteral("55.0")},
                        {QStringLiteral("bone"), QStringLiteral("28.0")},
                        {QStringLiteral("bodyage"), QStringLiteral("31.0")},
                        {QStringLiteral("subfat"), QStringLiteral("18.2")},
                        {QStringLiteral("email"), QStringLiteral("guest@example.com")},
                        {QStringLiteral("score"), QStringLiteral("86.3")}}));
}
