#include "charts/ChartLabelTexts.h"

#include "platform/foundation/NumberText.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

namespace ChartLabelTexts {

namespace {

QString local(const char* key)
{
    return Localizable::text(QString::fromLatin1(key), QString());
}

QString oldestDate(const QVariantList& window)
{
    return window.isEmpty() ? QString() : window.last().toMap().value(QStringLiteral("date")).toString();
}

} // namespace

QString leftUpText(const QVariantList& window, int period)
{
    const QString date = oldestDate(window);
    QString text = local("ChartViewController_scaleDate") + date.left(4) + local("ChartViewController_year");
    if (period == 0)
        text += date.mid(5, 2) + local("ChartViewController_month");
    return text;
}

RightDown rightDown(const QVariantList& window, int period)
{
    const QString date = oldestDate(window);
    if (period == 1)
        return RightDown{true, QRectF(255, 145, 40, 30), date.mid(5, 2) + local("ChartViewController_month")};
    if (period == 2)
        return RightDown{true, QRectF(220, 145, 80, 30), getQuarterWithLastDate(date)};
    return RightDown{};
}

QString getQuarterWithLastDate(const QString& date)
{
    const int month = NumberText::intValue(date.mid(5, 2));
    if (month < 1 || month > 12)
        return QString();
    const char* keys[] = {"ChartViewController_1stseason", "ChartViewController_2ndseason",
                          "ChartViewController_3tyseason", "ChartViewController_4thseason"};
    return local(keys[(month - 1) / 3]);
}

QString valueText(DrawChartSingleton::Indicator indicator, const QVariantMap& point)
{
    const QVariant value = point.value(QStringLiteral("value"));
    switch (indicator) {
    case DrawChartSingleton::Indicator::Weight:
        return CommonHelp::getStringWeightWithFloatWeight(NumberText::floatValue(value)) + QStringLiteral("kg");
    case DrawChartSingleton::Indicator::BMI:
        return value.toString();
    case DrawChartSingleton::Indicator::FatRate:
        return value.isValid() ? value.toString() + QStringLiteral("%") : QString();
    }
    return QString();
}

} // namespace ChartLabelTexts
