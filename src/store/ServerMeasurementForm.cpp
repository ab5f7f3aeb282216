#include "store/ServerMeasurementForm.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/VariantNumber.h"
#include "store/MeasurementDay.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The stored values are short numbers; a longer text is no value of a measurement.
constexpr qsizetype kLongestNumberText = 24;
// The longest one-line value a server keeps of a measurement.
constexpr qsizetype kLongestValueText = 200;

bool isText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

std::optional<double> numberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool || NullMarker::is(value))
        return std::nullopt;
    if (VariantNumber::is(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!isText(value))
        return std::nullopt;
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString text = value.toString();
    if (text.size() > kLongestNumberText || !decimal.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

std::optional<qint64> wholeNumberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool || NullMarker::is(value))
        return std::nullopt;
    if (VariantNumber::is(value)) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double number = value.toDouble();
            if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9e15)
                return std::nullopt;
            return qint64(number);
        }
        return value.toLongLong();
    }
    if (!isText(value))
        return std::nullopt;
    static const QRegularExpression whole(QStringLiteral("^(0|[1-9][0-9]{0,17})$"));
    const QString text = value.toString();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

bool isEmpty(const QVariant& value)
{
    return !value.isValid() || NullMarker::is(value) || (isText(value) && value.toString().isEmpty());
}

// A value the phone keeps as it came, read as a number where it needs one: a number, or one
// line of text as long as any such value is.
bool isShortValue(const QVariant& value)
{
    if (isEmpty(value) || numberOf(value).has_value())
        return true;
    if (!isText(value))
        return false;
    const QString text = value.toString();
    return text.size() <= kLongestValueText
           && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

bool ServerMeasurementForm::isServerId(const QVariant& value)
{
    const std::optional<qint64> id = wholeNumberOf(value);
    return id && *id > 0;
}

bool ServerMeasurementForm::isNotStored(const QVariant& value)
{
    const std::optional<qint64> id = wholeNumberOf(value);
    return id && *id == 0;
}

bool ServerMeasurementForm::isMoment(const QVariant& value)
{
    if (!isText(value))
        return false;
    const QString text = value.toString();
    if (text.size() != 19)
        return false;
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() && !MeasurementDay::isTooEarly(moment.date());
}

bool ServerMeasurementForm::isNumberIn(const QVariant& value, double lowest, double highest)
{
    const std::optional<double> number = numberOf(value);
    return number && *number >= lowest && *number <= highest;
}

bool ServerMeasurementForm::isWeight(const QVariant& value)
{
    return isNumberIn(value, lightestWeight, heaviestWeight);
}

bool ServerMeasurementForm::isMeasurement(const QVariantMap& m)
{
    const auto value = [&m](const char* key) { return m.value(QLatin1String(key)); };
    if (!isServerId(value("data_id")) || !isServerId(value("user_id")) || !isMoment(value("local_updated_at"))
        || !isWeight(value("weight")))
        return false;
    for (const char* key : {"bodyfat", "bmi", "water", "subfat", "visfat", "bmr", "bodyage", "muscle", "bone", "score",
                            "height", "gender", "birthday", "category_type", "scale_type", "waistline", "hip",
                            "resistance", "second_resistance", "sinew", "protein", "body_shape", "fat_free_weight"}) {
        if (!isShortValue(value(key)))
            return false;
    }
    return true;
}
