#include "measure/BabyClothesRules.h"

#include "platform/foundation/NumberText.h"

BabyClothesRules::Checked BabyClothesRules::afterChange(const QString& text)
{
    if (NumberText::doubleValue(text) > maxWeightKg)
        return {text.left(text.size() - 1), QStringLiteral("输入重量值不能超过5kg！")};
    if (text.size() > 3)
        return {text.left(3), QStringLiteral("只能输入一位小数！")};
    return {text, QString()};
}

QString BabyClothesRules::storedText(const QString& fieldText)
{
    return NumberText::oneDecimal(NumberText::doubleValue(fieldText));
}

QString BabyClothesRules::fieldText(const QVariant& stored)
{
    const double kg = NumberText::doubleValue(stored);
    return kg == 0 ? QString() : NumberText::oneDecimal(kg);
}

QString BabyClothesRules::buttonTitle(const QVariant& stored)
{
    return NumberText::oneDecimal(NumberText::doubleValue(stored)) + QStringLiteral("kg");
}

QVariantMap BabyClothesRules::confirmed(const QString& clothes, const QString& trousers, const QString& shoes)
{
    return {{QStringLiteral("babyClothesWeight"), storedText(clothes)},
            {QStringLiteral("babyTrousersWeight"), storedText(trousers)},
            {QStringLiteral("babyShoesWeight"), storedText(shoes)}};
}
