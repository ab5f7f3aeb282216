#include "body/HealthScalesAlgorithm.h"

#include "body/ProfileAge.h"
#include "platform/foundation/NumberText.h"

// Widths and order of every step follow the maker's reference implementation: the regression
// coefficients are floats, some products are formed in float before they join the double sum,
// and the waist-hip ratio is a float quotient compared with double bounds.
namespace {

struct RegressionRow
{
    float c0, c1, c2, c3, c4, c5;
};

// Row 1 for high ratios, row 3 for low ones.
const RegressionRow kRows[3] = {
    {1.662f, 0.00089f, 0.00039f, 0.001f, 3.3f, 0.08f},
    {2.877f, 0.0009f, 0.000392f, 0.00095f, 4.5f, 0.0693f},
    {4.826f, 0.0009058f, 0.00039f, 0.0009f, 6.311f, 0.0442f},
};

const RegressionRow& rowFor(int sex, double ratio)
{
    if (sex == 1) {
        if (ratio > 0 && ratio < 0.85)
            return kRows[2];
        if (ratio > 0.9)
            return kRows[0];
        return kRows[1];
    }
    if (ratio > 0 && ratio < 0.75)
        return kRows[2];
    if (ratio >= 0.75 && ratio <= 0.8)
        return kRows[1];
    return kRows[0];
}

QStringList zeroEstimate()
{
    return QStringList(6, QStringLiteral("0.0"));
}

QStringList readingFor(const QVariantMap& user, float weight, const QString& impedance,
                       const QString& source)
{
    QStringList estimate;
    if (const auto age = ProfileAge::fromBirthday(user.value(QStringLiteral("birthday")))) {
        const float waistline = NumberText::floatValue(user.value(QStringLiteral("waistline")));
        const QVariant hip = user.value(QStringLiteral("hip"));
        const float ratio = NumberText::intValue(hip) == 0
                                ? 0.0f
                                : waistline / NumberText::floatValue(hip);
        const float height = NumberText::floatValue(user.value(QStringLiteral("height")));
        const int sex = NumberText::intValue(user.value(QStringLiteral("gender")));
        estimate = HealthScalesAlgorithm::accordingToWeight(double(weight), double(height), *age,
                                                            sex, double(ratio));
    } else {
        estimate = zeroEstimate();
    }

    const QString zero = QStringLiteral("0");
    return {impedance, source, NumberText::oneDecimal(double(weight)),
            estimate[0], zero, zero, estimate[2], estimate[3], zero, estimate[4], estimate[1]};
}

} // namespace

QStringList HealthScalesAlgorithm::accordingToWeight(double weight, double height, int age,
                                                     int sex, double waistHipRatio)
{
    const bool male = sex == 1;
    const float k1 = male ? 0.0f : 2000.0f;
    const float k2 = male ? 0.0f : 1.0f;
    const double boneShare = male ? 0.05 : 0.06;
    const double muscleShare = male ? 0.68 : 0.62;
    const RegressionRow& row = rowFor(sex, waistHipRatio);
    const double w = weight;
    const double h = height;

    double lean = double(row.c0) + (double(row.c1) * h) * h;
    lean = lean + double(1000.0f * row.c2) * w;
    lean = lean - double(row.c3 * k1);
    lean = lean - double(row.c4 * k2);
    lean = lean - double(row.c5 * float(age));

    double fatRate = (w - lean) / w;
    if (fatRate > 0 && fatRate <= 0.05) {
        fatRate = 0.051;
        lean = (1 - 0.051) * w;
    }
    double bone = lean * boneShare;
    double water = ((lean - bone) * 0.73) / w;
    double bmr = 370 + (21.6 * (1 - fatRate)) * w;
    double muscle = ((lean - bone) * muscleShare) / w;
    double bmi = w / (h * h);

    if (lean >= 0.95 * w || waistHipRatio == 0)
        return zeroEstimate();

    return {NumberText::oneDecimal(fatRate * 100), NumberText::oneDecimal(bone * 10),
            NumberText::oneDecimal(water * 100), NumberText::oneDecimal(bmr),
            NumberText::oneDecimal(muscle * 100), NumberText::oneDecimal(bmi * 10000)};
}

QStringList HealthScalesAlgorithm::getDataForBLE20(const QVariantMap& user, float weight)
{
    return readingFor(user, weight, QStringLiteral("0"), QStringLiteral("3"));
}

QStringList HealthScalesAlgorithm::getDataForBLEForManual(const QVariantMap& user, float weight)
{
    return readingFor(user, weight, QStringLiteral("-1"), QStringLiteral("-1"));
}
