#include "DevServerAdmin.h"

#include "CircleAdminRoutes.h"
#include "CircleRoutes.h"
#include "FeedbackMailbox.h"
#include "FoodSubmissionRoutes.h"

namespace {

constexpr int kExpertRole = 1;
constexpr int kManagerRole = 2;
constexpr int kFirstExpertCategory = 1;
constexpr int kOpenCircle = 1;

} // namespace

QVariantMap DevServerAdmin::account(const QString& login)
{
    return m_context.database.row(
        QStringLiteral("SELECT u.id AS id, u.role_type AS role_type, p.account_name AS account_name, p.avatar AS avatar"
                       " FROM users u LEFT JOIN profiles p ON p.user_id = u.id WHERE u.login = ? AND u.owner_id IS NULL"),
        {login});
}

DevServerAdmin::Outcome DevServerAdmin::makeManager(const QString& login)
{
    const QVariantMap found = account(login);
    if (found.isEmpty())
        return {false, QStringLiteral("no account %1").arg(login)};
    const qint64 id = found.value(QStringLiteral("id")).toLongLong();
    const QString name = found.value(QStringLiteral("account_name")).toString();
    CircleRoutes circlePages(m_context);
    CircleAdminRoutes circles(m_context, circlePages);
    qint64 clubId = circles.managedClub(id);
    if (clubId == 0) {
        // Circle names are at most ten characters.
        const QString circleName = (name.isEmpty() ? login.right(4) : name).left(7) + QStringLiteral("的圈子");
        clubId = circles.addCircle(id, circleName, QStringLiteral("欢迎加入"), kOpenCircle);
        if (clubId == 0)
            return {false, QStringLiteral("cannot make a circle: %1").arg(m_context.database.lastError())};
    }
    if (!m_context.database.execute(QStringLiteral("UPDATE users SET role_type = ? WHERE id = ?"), {kManagerRole, id}))
        return {false, QStringLiteral("cannot change the role: %1").arg(m_context.database.lastError())};
    return {true, QStringLiteral("%1 (user %2) manages circle %3; sign in again to reach the manager's home")
                      .arg(login)
                      .arg(id)
                      .arg(clubId)};
}

DevServerAdmin::Outcome DevServerAdmin::makeExpert(const QString& login)
{
    const QVariantMap found = account(login);
    if (found.isEmpty())
        return {false, QStringLiteral("no account %1").arg(login)};
    const qint64 id = found.value(QStringLiteral("id")).toLongLong();
    DevServerDatabase& db = m_context.database;
    const bool made = db.transaction([&] {
        return db.execute(QStringLiteral("INSERT OR REPLACE INTO community_experts VALUES (?, ?, 0, ?)"),
                          {id, found.value(QStringLiteral("account_name")).toString(),
                           found.value(QStringLiteral("avatar")).toString()})
               && db.execute(QStringLiteral("INSERT OR IGNORE INTO expert_profiles VALUES (?, ?, 0, '', '', 0, 0, 0, 0)"),
                             {id, kFirstExpertCategory})
               && db.execute(QStringLiteral("UPDATE users SET role_type = ? WHERE id = ?"), {kExpertRole, id});
    });
    if (!made)
        return {false, QStringLiteral("cannot make an expert: %1").arg(db.lastError())};
    return {true, QStringLiteral("%1 (user %2) is a health expert").arg(login).arg(id)};
}

DevServerAdmin::Outcome DevServerAdmin::reviewSubmission(qint64 submissionId, bool accepted, const QString& reason)
{
    if (!accepted && reason.trimmed().isEmpty())
        return {false, QStringLiteral("a refusal needs the reason the user is shown")};
    const int status = accepted ? FoodSubmissionRoutes::kSubmissionAccepted : FoodSubmissionRoutes::kSubmissionRefused;
    if (!m_context.database.execute(QStringLiteral("UPDATE library_submissions SET check_status = ?, check_demo = ? WHERE id = ?"),
                                    {status, accepted ? QString() : reason, submissionId}))
        return {false, QStringLiteral("cannot review: %1").arg(m_context.database.lastError())};
    if (m_context.database.changes() == 0)
        return {false, QStringLiteral("no submission %1").arg(submissionId)};
    return {true, QStringLiteral("submission %1 %2").arg(submissionId).arg(accepted ? QStringLiteral("accepted")
                                                                                    : QStringLiteral("refused"))};
}

DevServerAdmin::Outcome DevServerAdmin::answerFeedback(qint64 feedbackId, const QString& text)
{
    if (m_context.chatServiceFolder.isEmpty())
        return {false, QStringLiteral("an answer goes through the chat service: name its folder with --chat-service")};
    if (text.trimmed().isEmpty())
        return {false, QStringLiteral("the answer has no text")};
    FeedbackMailbox mailbox(m_context);
    mailbox.takeIn();
    DevServerDatabase& database = m_context.database;
    const QVariantMap feedback = database.row(QStringLiteral("SELECT chat_account FROM feedbacks WHERE id = ?"), {feedbackId});
    if (feedback.isEmpty())
        return {false, QStringLiteral("no feedback %1").arg(feedbackId)};
    const QString writer = feedback.value(QStringLiteral("chat_account")).toString();
    if (writer.isEmpty())
        return {false, QStringLiteral("feedback %1 came from the feedback page: there is no conversation to answer in")
                           .arg(feedbackId)};
    QDateTime sentAt;
    if (!mailbox.sendAnswer(writer, text, &sentAt))
        return {false, QStringLiteral("the chat service did not take the answer")};
    if (!database.execute(QStringLiteral("UPDATE feedbacks SET answer = ?, answered_at = ? WHERE id = ?"),
                          {text, sentAt.toString(Qt::ISODate), feedbackId}))
        return {false, QStringLiteral("the answer reached %1 but was not kept: %2").arg(writer, database.lastError())};
    return {true, QStringLiteral("feedback %1 answered in %2's conversation").arg(feedbackId).arg(writer)};
}
