#include "community/rules/GonePosts.h"

#include <QPointer>

namespace {

// Far more than the lists on the phone show at once; the oldest go first.
const int kKeptIds = 512;

QPointer<GonePosts>& installedPosts()
{
    static QPointer<GonePosts> posts;
    return posts;
}

} // namespace

GonePosts::GonePosts(QObject* parent) : QObject(parent) {}

GonePosts::~GonePosts()
{
    if (installedPosts() == this)
        installedPosts() = nullptr;
}

void GonePosts::install(GonePosts* posts)
{
    installedPosts() = posts;
}

GonePosts* GonePosts::installed()
{
    return installedPosts();
}

const QString& GonePosts::goneText()
{
    static const QString text = QStringLiteral("该话题已不存在！");
    return text;
}

bool GonePosts::isGoneAnswer(const QString& failure)
{
    return failure == goneText();
}

bool GonePosts::heard(const QString& topicId, const QString& failure)
{
    if (!isGoneAnswer(failure))
        return false;
    if (GonePosts* posts = installed())
        posts->keep(topicId);
    return true;
}

void GonePosts::deleted(const QString& topicId)
{
    if (GonePosts* posts = installed())
        posts->keep(topicId);
}

bool GonePosts::isGone(const QString& topicId)
{
    GonePosts* posts = installed();
    return posts && !topicId.isEmpty() && posts->m_ids.contains(topicId);
}

void GonePosts::listen(QObject* receiver, std::function<void()> heard)
{
    if (GonePosts* posts = installed())
        posts->m_notice.listen(receiver, std::move(heard));
}

void GonePosts::keep(const QString& topicId)
{
    if (topicId.isEmpty() || m_ids.contains(topicId))
        return;
    m_ids.append(topicId);
    if (m_ids.size() > kKeptIds)
        m_ids.removeFirst();
    m_notice.post();
}
