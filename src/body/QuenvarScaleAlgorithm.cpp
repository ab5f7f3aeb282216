#include "body/QuenvarScaleAlgorithm.h"

#include "platform/foundation/NumberText.h"

#include <QStringList>

// Every named value is kept as a float before the next step reads it, and each expression is
// evaluated in the width noted beside it: the results must match the scale maker's reference
// values to the last printed digit.
namespace {

struct FormulaSet
{
    double f0, fh, fa, fr, fw;   // body fat
    double v0, v1, v2, v3;       // visceral fat; v2 carries its sign
    double s0, s1;               // subcutaneous fat
    double boneShare;
    double waterShare;
    double muscleShare;
    bool female;
};

const FormulaSet kMale{37.088, 0.528, 0.067, 0.05, 0.668,
                       0.8666, 0.0082, +0.026, 14.2692,
                       0.965, 0.22, 0.05, 0.76, 0.68, false};
const FormulaSet kFemale{58.478, 0.623, 0.058, 0.042, 0.831,
                         0.8895, 0.0943, -0.0534, 16.215,
                         0.983, 0.303, 0.06, 0.73, 0.62, true};

const char* const kKeys[] = {"bodyFat", "lbm", "visfat", "subfat", "bone",
                             "water", "bmr", "skeletalMuscle", "protein"};

QVariantMap allZero()
{
    QVariantMap result;
    for (const char* key : kKeys)
        result.insert(QString::fromLatin1(key), QStringLiteral("0"));
    return result;
}

QVariantMap compute(const FormulaSet& k, float w, int resistance50, const QVariantMap& userInfo)
{
    const float h = NumberText::floatValue(userInfo.value(QStringLiteral("height")));
    const int a = NumberText::intValue(userInfo.value(QStringLiteral("age")));
    const double r = resistance50;

    float bf = float((((k.f0 - k.fh * double(h)) + k.fa * double(a)) + k.fr * r) + k.fw * double(w));
    if (bf <= 0.0f)
        return allZero();
    if (bf <= 5.0f)
        bf = 5.1f;
    else if (bf > 70.0f)
        bf = 70.0f;

    const float lbm = w - (w * bf) / 100.0f;
    const float bmi = (w / (h * h)) * 10000.0f;
    const float fatMass = w - lbm;

    float vf = float(((k.v0 * double(bmi) + k.v1 * double(bf)) + k.v2 * double(fatMass)) - k.v3);
    if (vf <= 0.0f)
        vf = 1.0f;
    else if (vf > 30.0f)
        vf = 30.0f;

    const float subfat = float(k.s0 * double(bf) - k.s1 * double(vf));
    const float bone = float(double(lbm) * k.boneShare);
    const float leanWithoutBone = lbm - bone;
    const float water = float(((double(leanWithoutBone) * k.waterShare) / double(w)) * 100.0);
    const float bmr = float(370.0 + ((21.6 * double(100.0f - bf)) / 100.0) * double(w));
    const float muscle = float(((double(leanWithoutBone) * k.muscleShare) / double(w)) * 100.0);

    float protein;
    if (k.female) {
        const float boneShareOfWeight = (bone / w) * 100.0f;
        protein = float(((100.0 - 1.05 * double(bf)) - double(boneShareOfWeight)) - double(water));
    } else {
        protein = 100.0f - bf - (bone / w) * 100.0f - water;
    }
    if (protein < 5.0f)
        protein = 5.0f;

    const float values[] = {bf, lbm, vf, subfat, bone, water, bmr, muscle, protein};
    QVariantMap result;
    for (int i = 0; i < 9; ++i)
        result.insert(QString::fromLatin1(kKeys[i]), NumberText::oneDecimal(double(values[i])));
    return result;
}

} // namespace

QVariantMap QuenvarScaleAlgorithm::getMeasurementDataWithWeight(float weight, int resistance50,
                                                                int resistance500,
                                                                const QVariantMap& userInfo) const
{
    if (NumberText::intValue(userInfo.value(QStringLiteral("sex"))) == 1)
        return getMaleDataWithWeight(weight, resistance50, resistance500, userInfo);
    return getFemaleDataWithWeight(weight, resistance50, resistance500, userInfo);
}

QVariantMap QuenvarScaleAlgorithm::getMaleDataWithWeight(float weight, int resistance50,
                                                         int /*resistance500*/,
                                                         const QVariantMap& userInfo) const
{
    return compute(kMale, weight, resistance50, userInfo);
}

QVariantMap QuenvarScaleAlgorithm::getFemaleDataWithWeight(float weight, int resistance50,
                                                           int /*resistance500*/,
                                                           const QVariantMap& userInfo) const
{
    return compute(kFemale, weight, resistance50, userInfo);
}
