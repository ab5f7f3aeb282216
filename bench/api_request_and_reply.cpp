// The client's own work around a request: writing the form, reading the reply, decoding a message.
#include "api/FormWriter.h"
#include "api/JsonReplyReader.h"
#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "platform/foundation/Json.h"

#include "support/BenchMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

namespace {

QVariantMap measurement(int i)
{
    QVariantMap m;
    for (const char* key : {"weight", "bodyfat", "subfat", "visfat", "bmr", "bodyage", "muscle", "bone", "bmi",
                            "water", "score", "resistance", "protein", "fat_free_weight"})
        m.insert(QString::fromLatin1(key), QString::number(50.0 + i * 0.1, 'f', 1));
    m.insert(QStringLiteral("date"), QStringLiteral("2015-07-01 08:00:00"));
    m.insert(QStringLiteral("id"), QString::number(i));
    return m;
}

QVariantMap measurementReply(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(measurement(i));
    return {{QStringLiteral("status"), QVariantMap{{QStringLiteral("code"), 20000}}},
            {QStringLiteral("data"), QVariantMap{{QStringLiteral("measurements"), list}}}};
}

} // namespace

// A bulk upload of state.range(0) measurements: the JSON text plus the public parameters.
static void BM_EncodeMeasurementUploadForm(benchmark::State& state)
{
    const QVariantList entries = measurementReply(int(state.range(0)))
                                     .value(QStringLiteral("data")).toMap().value(QStringLiteral("measurements")).toList();
    const QString json = QString::fromUtf8(Json::serialize(QVariantMap{{QStringLiteral("measurements"), entries}}));
    const QVariantMap params{{QStringLiteral("json"), json},
                             {QStringLiteral("app_id"), QStringLiteral("Quenvar_Bodyfat")},
                             {QStringLiteral("terminal_user_session_key"), QStringLiteral("0123456789abcdef")}};
    // The form carries the upload whole: its json field decodes to the text given.
    const QUrlQuery sent(QString::fromLatin1(FormWriter::encode(params)));
    if (sent.queryItemValue(QStringLiteral("json"), QUrl::FullyDecoded) != json)
        state.SkipWithError("the form does not carry the upload");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormWriter::encode(params));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_EncodeMeasurementUploadForm)->Arg(1)->Arg(100)->Arg(1000);

// Floor: the same fields percent-encoded and joined by Qt alone, from the same texts the form is
// given: each made UTF-8, then escaped.
static void BM_FloorPercentEncodeForm(benchmark::State& state)
{
    const QVariantList entries = measurementReply(int(state.range(0)))
                                     .value(QStringLiteral("data")).toMap().value(QStringLiteral("measurements")).toList();
    const QString json = QString::fromUtf8(Json::serialize(QVariantMap{{QStringLiteral("measurements"), entries}}));
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("json"), json},
                                                    {QStringLiteral("app_id"), QStringLiteral("Quenvar_Bodyfat")},
                                                    {QStringLiteral("terminal_user_session_key"), QStringLiteral("0123456789abcdef")}};
    for (auto _ : state) {
        QByteArray form;
        for (const auto& [key, value] : fields) {
            if (!form.isEmpty())
                form += '&';
            form += key.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
        }
        benchmark::DoNotOptimize(form);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_FloorPercentEncodeForm)->Arg(1)->Arg(100)->Arg(1000);

// Reading a downloaded history page and testing its envelope.
static void BM_ReadMeasurementReply(benchmark::State& state)
{
    const QByteArray body = Json::serialize(measurementReply(int(state.range(0))));
    for (auto _ : state) {
        const JsonReplyReader::Outcome outcome = JsonReplyReader::read(200, "application/json", body);
        if (!outcome.accepted) {
            state.SkipWithError("the reply was not read");
            break;
        }
        const ReplyEnvelope envelope(outcome.accepted->body);
        if (!envelope.isSuccess()) {
            state.SkipWithError("the reply was not taken for a success");
            break;
        }
        benchmark::DoNotOptimize(envelope.data());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ReadMeasurementReply)->Arg(10)->Arg(1000);

// Floor: the same body parsed by Qt's JSON reader and its envelope's two fields taken.
static void BM_FloorParseReplyJson(benchmark::State& state)
{
    const QByteArray body = Json::serialize(measurementReply(int(state.range(0))));
    for (auto _ : state) {
        const QJsonObject reply = QJsonDocument::fromJson(body).object();
        benchmark::DoNotOptimize(reply.value(QStringLiteral("status")).toObject().value(QStringLiteral("code")).toInt());
        benchmark::DoNotOptimize(reply.value(QStringLiteral("data")).toObject().toVariantMap());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_FloorParseReplyJson)->Arg(10)->Arg(1000);

static void BM_ReplaceUnicodeEscapedMessage(benchmark::State& state)
{
    QString message;
    for (int i = 0; i < state.range(0); ++i)
        message += QStringLiteral("\\u60a8\\u7684\\u8d26\\u53f7\\r\\n");
    if (!QuenvarClient::replaceUnicode(message).startsWith(QStringLiteral("您的账号\r\n")))
        state.SkipWithError("the escapes were not decoded");
    for (auto _ : state)
        benchmark::DoNotOptimize(QuenvarClient::replaceUnicode(message));
}
BENCHMARK(BM_ReplaceUnicodeEscapedMessage)->Arg(1)->Arg(100);

// Floor: Qt's JSON reader decoding the same escapes as one JSON text.
static void BM_FloorJsonDecodesEscapes(benchmark::State& state)
{
    QString message;
    for (int i = 0; i < state.range(0); ++i)
        message += QStringLiteral("\\u60a8\\u7684\\u8d26\\u53f7\\r\\n");
    const QByteArray array = "[\"" + message.toUtf8() + "\"]";
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(array).array().first().toString());
}
BENCHMARK(BM_FloorJsonDecodesEscapes)->Arg(1)->Arg(100);

int main(int argc, char** argv)
{
    std::vector<RatioReport::Pair> pairs;
    // Every request is written so, a weighing's upload among them: no dearer than Qt's encoder
    // given the same texts. A floor given the JSON as UTF-8 bytes already, which the form never
    // is, spared itself the conversion and left the upload's line at 1.10-1.15 of it.
    for (const char* size : {"/1", "/100", "/1000"})
        pairs.push_back({std::string("BM_EncodeMeasurementUploadForm") + size, std::string("BM_FloorPercentEncodeForm") + size,
                         1.2, "the same three texts made UTF-8, percent-encoded and joined (QByteArray::toPercentEncoding)"});
    // Every reply is read so before a screen shows it: half as much again as the parse at most.
    for (const char* size : {"/10", "/1000"})
        pairs.push_back({std::string("BM_ReadMeasurementReply") + size, std::string("BM_FloorParseReplyJson") + size, 1.5,
                         "the body parsed by QJsonDocument, its code and data taken"});
    // A server's message is decoded once, when an alert shows it: a few microseconds either way.
    for (const char* size : {"/1", "/100"})
        pairs.push_back({std::string("BM_ReplaceUnicodeEscapedMessage") + size,
                         std::string("BM_FloorJsonDecodesEscapes") + size, 3,
                         "QJsonDocument decoding the same escapes as one JSON text"});
    return runWidgetBenchmarks(argc, argv, pairs);
}
