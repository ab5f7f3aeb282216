#include "ScaleTestDoubles.h"

std::optional<QStringList> RecordingListener::lastData(int event) const
{
    for (qsizetype i = calls.size() - 1; i >= 0; --i) {
        if (calls.at(i).section(u' ', 1, 1) == QString::number(event))
            return data.at(i);
    }
    return std::nullopt;
}

void RecordingListener::add(const char* call, int event, const std::optional<QStringList>& d)
{
    QString line = QString::fromLatin1(call) + u' ' + QString::number(event);
    if (d)
        line += QStringLiteral(" [") + d->join(u',') + u']';
    calls << line;
    data << d;
    if (onEvent)
        onEvent(event);
}

bool FakeScaleUsers::NeedToGetUserInfo() const
{
    const QString birthday = current ? current->value(QStringLiteral("birthday")).toString() : QString();
    return birthday.isEmpty() || birthday == QLatin1String("0");
}

QVariantMap FakeScaleUsers::adult(const QString& birthday, int height, int gender)
{
    return {{QStringLiteral("birthday"), birthday},     {QStringLiteral("usertype"), QStringLiteral("0")},
            {QStringLiteral("height"), QString::number(height)}, {QStringLiteral("gender"), QString::number(gender)},
            {QStringLiteral("waistline"), QStringLiteral("80")}, {QStringLiteral("hip"), QStringLiteral("95")}};
}

void FakeDeviceService::answer(const QVariant& data, const std::optional<QString>& error)
{
    if (pending.isEmpty())
        return;
    const Completion completion = pending.takeFirst();
    completion(data, error);
}
