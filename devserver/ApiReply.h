#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class AnswerFile;
class DevServerDatabase;

// What a handler answers. API replies are the envelope the client reads,
// {"status": {"code", "message", "no"}, "data"}, sent with HTTP 200 whatever the code; the file
// store's replies are raw bodies with their own status.
class ApiReply
{
public:
    // Codes of the envelope. 20000 is the only success; sign-in refusals carry 50000, which
    // one screen tests for.
    enum Code : int {
        Success = 20000,
        MissingField = 40001,
        MalformedRequest = 40002,
        NotFound = 40004,
        UnknownAccount = 40401,
        WrongVerb = 40005,
        NotSignedIn = 40100,
        SessionKicked = 40101,
        Forbidden = 40300,
        WrongPassword = 40301,
        WrongCode = 40302,
        AlreadyTaken = 40900,
        TooManyRequests = 42900,
        SignInRefused = 50000,
        ServerFault = 50001,
    };

    static ApiReply success(const QJsonValue& data = QJsonValue(QJsonValue::Undefined));
    // A success whose "data" is written already, as compact JSON (JsonText).
    static ApiReply successWithJson(const QByteArray& data);
    static ApiReply refusal(int code, const QString& message);
    // A field that is there but unusable (40002).
    static ApiReply malformed();
    // Not this account's to see or change (40300).
    static ApiReply forbidden();
    // A body outside the envelope (the file store, a picture).
    static ApiReply raw(int httpStatus, const QByteArray& contentType, const QByteArray& body);
    // A stored file's content as the body: sent over HTTP from the file itself, read only when
    // asked for as `body()`.
    static ApiReply file(const QByteArray& contentType, const QString& path);
    // A success whose whole body, envelope and all, was written to `file` (a long answer read
    // piece by piece); sent from the file, read only when asked for as `body()`.
    static ApiReply writtenTo(std::shared_ptr<const AnswerFile> file);
    // The envelope of a success, as what comes before its data and what comes after, for an
    // answer written piece by piece.
    static std::pair<QByteArray, QByteArray> successEnvelope();

    // A reply that is read from the database later, by `read`, on a connection the server
    // chooses: a long answer, which would hold up every other client while the thread that
    // answers them read and wrote it. `read` holds copies of what it needs and touches nothing
    // of the server but the connection it is given.
    using Reading = std::function<ApiReply(DevServerDatabase& database)>;
    static ApiReply readLater(Reading read);
    bool readsLater() const { return bool(m_reading); }
    const Reading& reading() const { return m_reading; }

    bool isSuccess() const { return m_code == Success; }
    int code() const { return m_code; }
    const QString& message() const { return m_message; }
    int httpStatus() const { return m_httpStatus; }
    const QByteArray& contentType() const { return m_contentType; }
    QByteArray body() const;
    // The file whose content is the body, or empty.
    const QString& filePath() const { return m_filePath; }
    // The file the whole body was written to, or null.
    const std::shared_ptr<const AnswerFile>& answerFile() const { return m_answerFile; }
    // The "data" of an envelope reply.
    QJsonValue data() const;
    // The same as written by successWithJson(); empty for any other reply.
    const QByteArray& dataJson() const { return m_dataJson; }

    ApiReply& withHttpStatus(int status);
    // The same reply without its data, for one whose body was written already: what the data
    // holds is let go where it was made.
    ApiReply withoutData() const;

private:
    int m_code = Success;
    QString m_message;
    QJsonValue m_data = QJsonValue(QJsonValue::Undefined);
    QByteArray m_dataJson;  // the data written already, when it is
    int m_httpStatus = 200;
    QByteArray m_contentType = "application/json; charset=utf-8";
    QByteArray m_rawBody;
    QString m_filePath;
    std::shared_ptr<const AnswerFile> m_answerFile;
    bool m_isRaw = false;
    Reading m_reading;
};

// The texts the server refuses with. None holds a Latin letter, so the screens show them.
namespace RefusalText {
inline const QString missingField = QStringLiteral("请求缺少必要的参数！");
inline const QString malformed = QStringLiteral("请求格式有误！");
inline const QString tooLarge = QStringLiteral("请求内容过大！");
inline const QString tooManyFields = QStringLiteral("请求的参数过多！");
inline const QString tooBusy = QStringLiteral("服务器繁忙，请稍后再试！");
inline const QString tooMuchFeedback = QStringLiteral("反馈太频繁，请稍后再试！");
inline const QString feedbackTooLong = QStringLiteral("反馈内容过长，请不超过五百字！");
inline const QString tooSlow = QStringLiteral("请求超时！");
// After several wrong passwords: the seconds before the login may try again.
inline QString waitBeforeSignIn(qint64 seconds)
{
    return QStringLiteral("密码错误次数过多，请%1秒后再试！").arg(seconds);
}
inline const QString notFound = QStringLiteral("请求的接口不存在！");
inline const QString wrongVerb = QStringLiteral("请求方式有误！");
inline const QString notSignedIn = QStringLiteral("请先登录！");
// The client's own text for a session replaced by a sign-in on another device.
inline const QString sessionKicked = QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！");
// A key retired because the account's password was reset, or changed on another phone.
inline const QString passwordReset = QStringLiteral("您的账号密码已被重置，请重新登录！");
inline const QString passwordChanged = QStringLiteral("您的账号密码已被修改，请重新登录！");
inline const QString forbidden = QStringLiteral("无权操作该用户！");
inline const QString unknownAccount = QStringLiteral("该账号不存在！");
inline const QString wrongPassword = QStringLiteral("密码错误！");
// A sign-in's answer to a login no account holds and to a wrong password alike.
inline const QString wrongLoginOrPassword = QStringLiteral("账号或密码错误！");
inline const QString qqUnproven = QStringLiteral("QQ授权已失效，请重新授权！");
inline const QString filesFull = QStringLiteral("存储空间已满，请删除不用的图片后再试！");
inline const QString wrongOldPassword = QStringLiteral("原密码错误！");
inline const QString wrongCode = QStringLiteral("验证码错误！");
inline const QString tooManyCodes = QStringLiteral("验证码发送太频繁，请一小时后再试！");
inline const QString tooManyCodesToday = QStringLiteral("验证码发送次数已达上限，请二十四小时后再试！");
inline const QString tooManyWrongCodes = QStringLiteral("验证码错误次数过多，请二十四小时后再试！");
inline const QString tooManySignUps = QStringLiteral("注册太频繁，请稍后再试！");
inline const QString accountTaken = QStringLiteral("该手机号已被注册！");
inline const QString measurementTaken = QStringLiteral("该测量数据已由其他账号上传！");
inline const QString qqTaken = QStringLiteral("该账号已绑定其他账号！");
inline const QString serverFault = QStringLiteral("服务器出错了，请稍后再试！");
// A post its author deleted, answered under the malformed-request code on every path that names it.
inline const QString topicGone = QStringLiteral("该话题已不存在！");
} // namespace RefusalText
