#include "community/rules/GonePosts.h"

#include "platform/foundation/ChangeNotice.h"

#include <QList>

namespace {

// Far more than the lists on the phone show at once; the oldest go first.
const int kKeptIds = 512;

QList<QString>& kept()
{
    static QList<QString> ids;
    return ids;
}

} // namespace

ChangeNotice& GonePosts::notice()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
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
    if (topicId.isEmpty() || isGone(topicId))
        return true;
    kept().append(topicId);
    if (kept().size() > kKeptIds)
        kept().removeFirst();
    notice().post();
    return true;
}

bool GonePosts::isGone(const QString& topicId)
{
    return !topicId.isEmpty() && kept().contains(topicId);
}

void GonePosts::forget()
{
    kept().clear();
}
