#include "body/ScaleTool.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

namespace {

// Rows: fat level 0 (high) to 3 (low); columns: BMI level 0 (below 18.5) to 3 (30 and above).
const int kBodyTypes[4][4] = {
    {1, 1, 6, 6},
    {2, 1, 7, 7},
    {2, 4, 8, 9},
    {3, 5, 8, 9},
};

// Not-a-number values fall through every comparison to level 0.
int fatLevel(int sex, double fatRate)
{
    const bool female = sex == 0;
    const double high = female ? 36 : 26;
    const double aboveStandard = female ? 31 : 21;
    const double standard = female ? 21 : 11;
    if (fatRate > high)
        return 0;
    if (fatRate > aboveStandard)
        return 1;
    if (fatRate >= standard)
        return 2;
    if (fatRate < standard)
        return 3;
    return 0;
}

int bmiLevel(double bmi)
{
    if (bmi < 18.5)
        return 0;
    if (bmi < 25)
        return 1;
    if (bmi < 30)
        return 2;
    if (bmi >= 30)
        return 3;
    return 0;
}

double slotValue(const QStringList& texts, int index)
{
    return double(NumberText::floatValue(texts.value(index)));
}

} // namespace

int ScaleTool::judgeFatRateLevelWithSex(int sex, double bmi, double fatRate)
{
    return kBodyTypes[fatLevel(sex, fatRate)][bmiLevel(bmi)];
}

QString ScaleTool::getBodyShapeDescriptionWithBodyType(int bodyType)
{
    static const char* const names[] = {"隐形肥胖型", "运动不足型", "偏瘦型",
                                        "标准型", "偏瘦肌肉型", "肥胖型",
                                        "偏胖型", "标准肌肉型", "非常肌肉型"};
    if (bodyType < 1 || bodyType > 9)
        return QString();
    return QString::fromUtf8(names[bodyType - 1]);
}

bool ScaleTool::judgeProteinStandardWithMData(const QStringList& measurementData,
                                              const QStringList& userInfo,
                                              const ProteinTexts& finished)
{
    const double weight = slotValue(measurementData, 0);
    const double fat = slotValue(measurementData, 2);
    const double water = slotValue(measurementData, 6);
    const double bone = slotValue(measurementData, 7);
    const double storedProtein = slotValue(measurementData, 15);
    const bool male = NumberText::intValue(userInfo.value(2)) == 1;

    // Records from before protein was measured carry none: derive it from the other values.
    const double protein = std::trunc(storedProtein) != 0
                               ? storedProtein
                               : ((100 - fat) - water) - (bone / weight) * 100;
    const double lower = male ? 16.0 : 14.0;
    const double upper = male ? 18.0 : 16.0;

    const QString proteinText = NumberText::oneDecimal(protein);
    if (finished)
        finished(proteinText, NumberText::oneDecimal(lower), NumberText::oneDecimal(upper));
    return NumberText::doubleValue(proteinText) >= lower;
}
