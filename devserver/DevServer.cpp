#include "DevServer.h"

#include "AccountRoutes.h"
#include "AnswerFile.h"
#include "AppInfoRoutes.h"
#include "ChatMessageRoutes.h"
#include "CircleAdminRoutes.h"
#include "CircleRoutes.h"
#include "CloudFileRoutes.h"
#include "CommunityRoutes.h"
#include "ContentRoutes.h"
#include "Credentials.h"
#include "PasswordWork.h"
#include "PostDetailsRoutes.h"
#include "DeviceRoutes.h"
#include "FoodLibraryRoutes.h"
#include "FoodSubmissionRoutes.h"
#include "HistoryRoutes.h"
#include "MeasurementRoutes.h"
#include "RelationRoutes.h"
#include "ServiceEntryRoutes.h"
#include "MoodDiaryRoutes.h"
#include "PlanAndDiaryRoutes.h"
#include "DietDiaryRoutes.h"
#include "ExpertRoutes.h"
#include "PlanRoutes.h"
#include "PostListRoutes.h"
#include "StoredFieldForms.h"
#include "SystemTabRoutes.h"
#include "UserCircleRoutes.h"
#include "VerificationCodeRoutes.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <exception>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hash takes milliseconds of a processor, an answer a fraction of one: the hashing
// threads run at a lower priority (a nice value of 10), so that a request arriving while every
// processor hashes is answered at once, and the hashes take what the answers leave. Once per
// thread; Linux keeps a nice value per thread.
void runBelowTheAnsweringThread()
{
    static thread_local const bool lowered = [] { return setpriority(PRIO_PROCESS, id_t(gettid()), 10) == 0; }();
    Q_UNUSED(lowered);
}

} // namespace

DevServer::DevServer(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      m_database(dataFolder),
      m_sessions(m_database),
      m_files(m_database, QDir(dataFolder).filePath(QStringLiteral("files"))),
      m_throttle(m_database),
      m_longReads(dataFolder),
      m_context{m_database, m_sessions, m_files, m_log, m_throttle, QByteArray(), QString(), {}}
{
    // Later endpoint groups are added here.
    m_groups.push_back(std::make_unique<AccountRoutes>(m_context));
    m_groups.push_back(std::make_unique<VerificationCodeRoutes>(m_context));
    m_groups.push_back(std::make_unique<DeviceRoutes>(m_context));
    m_groups.push_back(std::make_unique<MeasurementRoutes>(m_context));
    m_groups.push_back(std::make_unique<AppInfoRoutes>(m_context));
    m_groups.push_back(std::make_unique<CloudFileRoutes>(m_context));
    m_groups.push_back(std::make_unique<ServiceEntryRoutes>(m_context));
    auto relations = std::make_unique<RelationRoutes>(m_context);
    m_groups.push_back(std::make_unique<HistoryRoutes>(m_context));
    m_groups.push_back(std::make_unique<CommunityRoutes>(m_context));
    m_groups.push_back(std::make_unique<ContentRoutes>(m_context));
    m_groups.push_back(std::make_unique<PostDetailsRoutes>(m_context));
    auto circles = std::make_unique<CircleRoutes>(m_context);
    m_groups.push_back(std::make_unique<CircleAdminRoutes>(m_context, *circles));
    auto userCircles = std::make_unique<UserCircleRoutes>(m_context, *circles);
    // What a user opens to another ("friend") or to a circle ("club"): one path each, two readers.
    m_routes.add("GET", QStringLiteral("/api/v5/healths/purview_view.json"),
                 [relationRoutes = relations.get(), circleRoutes = userCircles.get()](const ApiRequest& request) {
                     return request.value(QStringLiteral("request_flag")) == QLatin1String("club")
                                ? circleRoutes->circlePurviewView(request)
                                : relationRoutes->purviewView(request);
                 });
    m_routes.add("POST", QStringLiteral("/api/v5/healths/purview_change.json"),
                 [relationRoutes = relations.get(), circleRoutes = userCircles.get()](const ApiRequest& request) {
                     return request.value(QStringLiteral("request_flag")) == QLatin1String("club")
                                ? circleRoutes->circlePurviewChange(request)
                                : relationRoutes->purviewChange(request);
                 });
    m_groups.push_back(std::move(relations));
    m_groups.push_back(std::move(userCircles));
    m_groups.push_back(std::make_unique<PlanAndDiaryRoutes>(m_context));
    m_groups.push_back(std::make_unique<MoodDiaryRoutes>(m_context));
    m_groups.push_back(std::make_unique<PlanRoutes>(m_context));
    m_groups.push_back(std::make_unique<SystemTabRoutes>(m_context));
    m_groups.push_back(std::make_unique<DietDiaryRoutes>(m_context));
    m_groups.push_back(std::make_unique<FoodLibraryRoutes>(m_context));
    m_groups.push_back(std::make_unique<FoodSubmissionRoutes>(m_context));
    m_groups.push_back(std::make_unique<ChatMessageRoutes>(m_context, *circles));
    auto experts = std::make_unique<ExpertRoutes>(m_context);
    // One path serves two pages: a circle's feed asks with request_flag "club", an expert's topic
    // tab without a flag; the circle's reader refuses any other flag.
    m_routes.add("GET", QStringLiteral("/api/v5/healths/club_expert_index.json"),
                 [expertRoutes = experts.get(), circleRoutes = circles.get()](const ApiRequest& request) {
                     return request.has(QStringLiteral("request_flag")) ? circleRoutes->circleIndex(request)
                                                                       : expertRoutes->expertIndex(request);
                 });
    m_groups.push_back(std::move(experts));
    m_groups.push_back(std::move(circles));
    m_groups.push_back(std::make_unique<PostListRoutes>(m_context));
    for (const auto& group : m_groups)
        group->addRoutes(m_routes);
    // Two threads hash passwords: sign-ins in numbers wait for each other, not for the rest.
    m_passwordThreads.setMaxThreadCount(2);
}

DevServer::~DevServer()
{
    // The long reads under way hand their answers to the listener: they end before it does.
    m_longReads.stop();
    // The engine's thread asks the routes about bodies until the listener stops it: it goes first.
    delete m_listener;
}

bool DevServer::openData(const QString& publicBaseUrl, QString* error)
{
    if (!m_database.open(error))
        return false;
    m_context.secretKey = Credentials::loadOrCreateKey(m_database.folder(), error);
    m_context.publicBaseUrl = publicBaseUrl;
    return !m_context.secretKey.isEmpty();
}

quint16 DevServer::start(quint16 port, QString* error, const HttpListener::Limits& limits)
{
    if (!openData(QString(), error))
        return 0;
    // Nothing is being stored before the listener: files no row lists can go, and uploads no row
    // names that were never used.
    m_files.removeUnlisted();
    m_files.removeUnnamedUploads(0, CloudFileRoutes::unnamedUploadSeconds);
    m_listener = new HttpListener(
        limits,
        [this](const HttpListener::Request& request, const HttpListener::Deliver& deliver) { answerOverHttp(request, deliver); },
        &DevServer::refusalOverHttp, this);
    m_listener->setBodyLimit([this](const QByteArray& verb, const QByteArray& target) {
        return m_routes.bodyLimit(verb, QUrl::fromPercentEncoding(target.split('?').first()));
    });
    connect(m_listener, &HttpListener::refused, this, [this](int status, bool bodyRead) {
        m_log.line(status == 408 ? QStringLiteral("cut off for its pace: HTTP 408")
                   : bodyRead    ? QStringLiteral("refused once its body had come: HTTP %1").arg(status)
                                 : QStringLiteral("refused before reading: HTTP %1").arg(status));
    });
    connect(m_listener, &HttpListener::engineSaid, this, [this](const QString& said) {
        m_log.line(said.contains(QLatin1String("Too many open files"))
                       ? QStringLiteral("no file descriptor left: new connections wait until one is free (%1)").arg(said)
                       : QStringLiteral("http engine: %1").arg(said));
    });
    const quint16 chosen = m_listener->listen(port);
    if (chosen == 0) {
        if (error)
            *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return 0;
    }
    m_context.publicBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(chosen);
    return chosen;
}

ApiReply DevServer::dispatch(const ApiRequest& request)
{
    // A value kept as it was sent is in the form the app gives it, or nothing is kept.
    if (const QString field = StoredFieldForms::misfit(request); !field.isNull()) {
        m_log.line(QStringLiteral("  refused: \"%1\" is in no form the app sends").arg(field));
        return ApiReply::malformed();
    }
    try {
        return m_routes.dispatch(request);
    } catch (const std::exception& fault) {
        m_log.line(QStringLiteral("  handler fault: %1").arg(QString::fromLocal8Bit(fault.what())));
    } catch (...) {
        m_log.line(QStringLiteral("  handler fault"));
    }
    return ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
}

ApiReply DevServer::answer(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                           const QByteArray& body, const QString& client)
{
    QString path;
    ApiReply reply = route(verb, target, contentType, body, client, &path);
    if (reply.readsLater()) {
        const LongReads::Done done = LongReads::readWith(reply, m_database);
        logRead(verb, path, done);
        reply = done.reply;
    }
    return reply;
}

ApiReply DevServer::route(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                          const QByteArray& body, const QString& client, QString* path)
{
    ApiRequest::Parsed parsed = ApiRequest::parse(verb, target, contentType, body);
    if (parsed.request)
        parsed.request->client = client;
    ApiReply reply = parsed.request        ? dispatch(*parsed.request)
                     : parsed.tooManyFields ? ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::tooManyFields)
                                                  .withHttpStatus(413)
                                            : ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed)
                                                  .withHttpStatus(400);
    *path = parsed.request ? parsed.request->path : QString::fromUtf8(target.split('?').first());
    // A reply read later is logged once it is read.
    if (!reply.readsLater())
        logAnswer(verb, *path, reply.code(), parsed.error);
    return reply;
}

void DevServer::logAnswer(const QByteArray& verb, const QString& path, int code, const QString& note)
{
    QString line = QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(verb), path).arg(code);
    if (!note.isEmpty())
        line += QStringLiteral(" (%1)").arg(note);
    m_log.line(line);
}

void DevServer::logRead(const QByteArray& verb, const QString& path, const LongReads::Done& done)
{
    if (!done.fault.isEmpty())
        m_log.line(QStringLiteral("  handler fault: %1").arg(done.fault));
    logAnswer(verb, path, done.reply.code(), QString());
}

void DevServer::answerOverHttp(const HttpListener::Request& request, const HttpListener::Deliver& deliver)
{
    const QString path = QUrl::fromPercentEncoding(request.target.split('?').first());
    const bool mayNeedWork = PasswordWork::mayNeedAny(path);
    // One address waits for a few hashes at most: past them, a request that may need one is told
    // to come back later before any of it is read or looked up, so that a crowd of them costs the
    // thread that answers everyone else next to nothing, and the line to the hashing threads
    // holds no more of its requests.
    const int queued = mayNeedWork ? m_passwordWorkByAddress.value(request.client) : 0;
    if (queued >= kPasswordWorkPerAddress) {
        m_log.line(QStringLiteral("%1 %2 -> %3 (%4 password checks of this address wait already)")
                       .arg(QString::fromLatin1(request.verb), path)
                       .arg(ApiReply::TooManyRequests)
                       .arg(queued));
        const ApiReply busy = ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooBusy);
        deliver(HttpAnswer{busy.httpStatus(), busy.contentType(), busy.body()});
        return;
    }
    PasswordWork work;
    bool trusted = false;
    if (mayNeedWork) {
        ApiRequest::Parsed parsed = ApiRequest::parse(request.verb, request.target, request.contentType, request.body);
        if (parsed.request) {
            parsed.request->client = request.client;
            work = PasswordWork::forRequest(*parsed.request, m_context);
            trusted = !work.isEmpty() && holdsItsDeviceToken(*parsed.request);
        }
    }
    if (work.isEmpty()) {
        answerNow(request, deliver);
        return;
    }
    ++m_passwordWorkByAddress[request.client];
    // The hashing runs on a worker; the answer is made here once it is done, with the results
    // in place of hashing again. The listener holds the connection's next request back meanwhile.
    // A phone that proved the account's password before goes ahead of the line.
    m_passwordThreads.start([this, work, request, deliver] {
        runBelowTheAnsweringThread();
        auto prepared = std::make_shared<PreparedPasswords>(work.run());
        QMetaObject::invokeMethod(this, [this, prepared, request, deliver] {
            if (--m_passwordWorkByAddress[request.client] <= 0)
                m_passwordWorkByAddress.remove(request.client);
            PreparedPasswords::Scope scope(*prepared);
            answerNow(request, deliver);
        }, Qt::QueuedConnection);
    }, trusted ? 1 : 0);
}

bool DevServer::holdsItsDeviceToken(const ApiRequest& request)
{
    const QString login = request.value(QStringLiteral("login"));
    if (login.isEmpty() || request.value(QLatin1String(SignInThrottle::deviceTokenField)).isEmpty())
        return false;
    return m_throttle.standing(SignInThrottle::attemptOn(login, request)).deviceId != 0;
}

void DevServer::answerNow(const HttpListener::Request& request, const HttpListener::Deliver& deliver)
{
    QString path;
    const ApiReply reply = route(request.verb, request.target, request.contentType, request.body, request.client, &path);
    if (!reply.readsLater()) {
        deliver(overHttp(request, reply));
        return;
    }
    // A long answer is read and written on a thread of its own, while this one answers the rest;
    // it waits its client's turn in a bounded line, and is not made while the answers its client
    // has not taken yet hold their share of memory. It is logged and handed to the listener from
    // that thread: what it touches there is the log, the listener and what is set at the start.
    const auto busy = [this, verb = request.verb, path](const QString& why) {
        logAnswer(verb, path, ApiReply::TooManyRequests, why);
        const ApiReply refusal = ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooBusy);
        return HttpAnswer{refusal.httpStatus(), refusal.contentType(), refusal.body()};
    };
    if (m_listener && !m_listener->answerFits(request.client, 1)) {
        deliver(busy(QStringLiteral("answers not yet taken hold their memory")));
        return;
    }
    if (m_listener && !m_listener->answerFileFits(request.client, 1)) {
        deliver(busy(QStringLiteral("the files of answers not yet taken hold their disk")));
        return;
    }
    const bool queued = m_longReads.read(reply, request.client, request.left,
                                         [this, request, path, deliver, busy](const LongReads::Done& done) {
        if (done.dropped) {
            m_log.line(QStringLiteral("%1 %2: not read, its client left").arg(QString::fromLatin1(request.verb), path));
            return;
        }
        if (done.turnedAway) {
            deliver(busy(QStringLiteral("its place in the line of long reads went to another address's")));
            return;
        }
        if (const auto& file = done.reply.answerFile()) {
            if (m_listener && !m_listener->answerFileFits(request.client, file->size())) {
                deliver(busy(QStringLiteral("%1 bytes past the disk of answers not yet taken").arg(file->size())));
                return;
            }
        } else if (m_listener && !m_listener->answerFits(request.client, done.body.size())) {
            deliver(busy(QStringLiteral("%1 bytes past the memory of answers not yet taken").arg(done.body.size())));
            return;
        }
        logRead(request.verb, path, done);
        deliver(overHttp(request, done.reply, &done.body));
    });
    if (!queued)
        deliver(busy(QStringLiteral("the line of long reads is full")));
}

HttpAnswer DevServer::overHttp(const HttpListener::Request& request, const ApiReply& reply, const QByteArray* written)
{
    // Test hook: a late answer to a change already made.
    m_replyDelay.holdBack(QString::fromUtf8(request.target.split('?').first()));
    if (const auto& file = reply.answerFile()) {
        const int fd = file->newDescriptor();
        if (fd < 0) {
            m_log.line(QStringLiteral("  cannot send a long answer from its file"));
            const ApiReply fault = ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
            return HttpAnswer{fault.httpStatus(), fault.contentType(), fault.body()};
        }
        return HttpAnswer{reply.httpStatus(), reply.contentType(), QByteArray(), fd, file->size(), true};
    }
    if (reply.filePath().isEmpty())
        return HttpAnswer{reply.httpStatus(), reply.contentType(), written ? *written : reply.body()};
    // A stored file goes out from the file, however many clients ask for it at once.
    const int fd = ::open(QFile::encodeName(reply.filePath()).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status{};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        if (fd >= 0)
            ::close(fd);
        m_log.line(QStringLiteral("  cannot open %1").arg(reply.filePath()));
        return HttpAnswer{500, "application/json", R"({"error":"cannot read the file"})"};
    }
    return HttpAnswer{reply.httpStatus(), reply.contentType(), QByteArray(), fd, qint64(status.st_size)};
}

HttpAnswer DevServer::refusalOverHttp(int status)
{
    const bool tooLarge = status == 413;
    const ApiReply reply = status == 503   ? ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooBusy)
                           : status == 408 ? ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::tooSlow)
                                           : ApiReply::refusal(ApiReply::MalformedRequest,
                                                               tooLarge ? RefusalText::tooLarge : RefusalText::malformed);
    return HttpAnswer{status, reply.contentType(), reply.body()};
}
