#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Body type of a measurement and the protein judgement of the analysis reports.
class ScaleTool
{
public:
    // Body type 1 to 9 from the fat level (by sex: 0 female, anything else male) and the BMI
    // level. Callers pass the values of the stored "%.1f" texts.
    static int judgeFatRateLevelWithSex(int sex, double bmi, double fatRate);

    // The name of a body type 1 to 9; a null text for any other number.
    static QString getBodyShapeDescriptionWithBodyType(int bodyType);

    using ProteinTexts = std::function<void(const QString& protein, const QString& lower,
                                            const QString& upper)>;

    // Reads the report's value slots 0 weight, 2 fat, 6 water, 7 bone (kg), 15 protein and user
    // slot 2 sex; a missing slot reads as 0. Hands the protein text and the bounds of its
    // standard range to `finished` before returning; true when the protein reaches the lower
    // bound.
    static bool judgeProteinStandardWithMData(const QStringList& measurementData,
                                              const QStringList& userInfo,
                                              const ProteinTexts& finished);
};
