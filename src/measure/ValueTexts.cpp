#include "measure/ValueTexts.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/CommonHelp.h"

const QString& ValueTexts::none()
{
    static const QString text = QStringLiteral("－－");
    return text;
}

ValueTexts ValueTexts::make(double weight, double lastWeight, double water, double lastWater, double fatRate,
                            double lastFatRate)
{
    ValueTexts t;
    t.weight = weight <= 0 ? none() : CommonHelp::getStringWeightWithFloatWeight(weight) + QStringLiteral("kg");
    // Without a fat rate the water figure is not trusted either.
    const bool analysed = fatRate > 5;
    t.water = analysed ? NumberText::oneDecimal(water) + QLatin1Char('%') : none();
    t.fatRate = analysed ? NumberText::oneDecimal(fatRate) + QLatin1Char('%') : none();
    t.weightUp = !(weight - lastWeight < 0);
    t.waterUp = !(water - lastWater < 0);
    t.fatRateUp = !(fatRate - lastFatRate < 0);
    return t;
}

QString ResultSound::nameFor(bool baby, double weight, double lastWeight)
{
    const char* key = baby                  ? "weightingVoiceBabyType"
                      : weight > lastWeight ? "weightingVoiceNormalTypeWeightIncrease"
                      : weight < lastWeight ? "weightingVoiceNormalTypeWeightDecrease"
                                            : "weightingVoiceNormalTypeWeightUnchange";
    QString name = UserDefaults::standard().stringForKey(QString::fromLatin1(key));
    if (name.isEmpty())
        name = QStringLiteral("weightingVoice_") + (baby ? QLatin1Char('4') : QLatin1Char('0'));
    return name == QLatin1String("none") ? QString() : name;
}

bool ResultSound::mayPlay(bool baby)
{
    if (baby)
        return !nameFor(true, 0, 0).isNull();
    return !nameFor(false, 1, 0).isNull() || !nameFor(false, 0, 1).isNull() || !nameFor(false, 0, 0).isNull();
}
