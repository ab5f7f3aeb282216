#include "store/MeasurementRow.h"

#include "platform/foundation/NullMarker.h"

#include <QHash>

namespace {

const QString kRowId = QStringLiteral("id");

QVariant recordValue(const QString& text)
{
    static const QVariant null = NullMarker::value();
    return text.isNull() ? null : QVariant(text);
}

} // namespace

const QList<MeasurementRow::TextColumn>& MeasurementRow::textColumns()
{
    using R = MeasurementRow;
    static const QList<TextColumn> columns{
        {QStringLiteral("userid"), &R::userid},
        {QStringLiteral("weight"), &R::weight},
        {QStringLiteral("valid"), &R::valid},
        {QStringLiteral("user_serverID"), &R::user_serverID},
        {QStringLiteral("date"), &R::date},
        {QStringLiteral("bodyfat"), &R::bodyfat},
        {QStringLiteral("subfat"), &R::subfat},
        {QStringLiteral("visfat"), &R::visfat},
        {QStringLiteral("water"), &R::water},
        {QStringLiteral("bmr"), &R::bmr},
        {QStringLiteral("bodyage"), &R::bodyage},
        {QStringLiteral("muscle"), &R::muscle},
        {QStringLiteral("bmi"), &R::bmi},
        {QStringLiteral("bone"), &R::bone},
        {QStringLiteral("serverID"), &R::serverID},
        {QStringLiteral("score"), &R::score},
        {QStringLiteral("height"), &R::height},
        {QStringLiteral("gender"), &R::gender},
        {QStringLiteral("birthday"), &R::birthday},
        {QStringLiteral("usertype"), &R::usertype},
        {QStringLiteral("scale_type"), &R::scale_type},
        {QStringLiteral("waistline"), &R::waistline},
        {QStringLiteral("hip"), &R::hip},
        {QStringLiteral("resistance"), &R::resistance},
        {QStringLiteral("second_resistance"), &R::second_resistance},
        {QStringLiteral("sinew"), &R::sinew},
        {QStringLiteral("protein"), &R::protein},
        {QStringLiteral("body_shape"), &R::body_shape},
        {QStringLiteral("fat_free_weight"), &R::fat_free_weight},
    };
    return columns;
}

QVariant MeasurementRow::value(const QString& column) const
{
    static const QHash<QString, QString MeasurementRow::*> byName = [] {
        QHash<QString, QString MeasurementRow::*> members;
        for (const TextColumn& c : textColumns())
            members.insert(c.name, c.member);
        return members;
    }();
    if (column == kRowId)
        return QVariant(id);
    const auto member = byName.constFind(column);
    return member == byName.constEnd() ? QVariant() : recordValue(this->*(*member));
}

QVariantMap MeasurementRow::toRecord() const
{
    QVariantMap record{{kRowId, QVariant(id)}};
    for (const TextColumn& c : textColumns())
        record.insert(c.name, recordValue(this->*c.member));
    return record;
}
