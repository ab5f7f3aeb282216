#include "diet/rules/RecordSaveRequest.h"

#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryEnergy.h"
#include "diet/rules/RecordPickerState.h"
#include "platform/foundation/NumberText.h"

namespace {

QString integerOf(const QVariantMap& record, const char* key)
{
    return NumberText::integer(NumberText::intValue(record.value(QLatin1String(key))));
}

} // namespace

RecordSaveRequest::Decision RecordSaveRequest::decide(RecordPickerState& state, const QVariantMap& record,
                                                      int fromType, int selectedType, float weight, int recordId,
                                                      bool busy)
{
    const bool sport = LibraryContext::isSport(selectedType);
    if (state.panel() != RecordPickerState::Panel::Closed) {
        const bool durationOpen = sport && state.panel() == RecordPickerState::Panel::Amount;
        return {std::nullopt, durationOpen ? QStringLiteral("请确定时长！") : QStringLiteral("请确定份量！")};
    }
    if (busy)
        return {};
    if (!state.amountChosen())
        return {std::nullopt, QStringLiteral("您还未更改数值，请更改后在保存")};
    state.keepAmountRow();
    if (fromType != 1 && fromType != 2)
        return {};

    RecordSaveRequest request;
    request.m_chosenList = state.chosenMeal();
    QVariantMap& p = request.m_parameters;
    std::optional<double> energy;
    if (sport) {
        const int minutes = state.minutes();
        energy = LibraryEnergy::sport(record, minutes, weight);
        p.insert(QStringLiteral("duration_value"), NumberText::integer(minutes));
    } else {
        const int amount = state.amount();
        const int unit = state.chosenUnit();
        if (unit == 0) {
            energy = LibraryEnergy::foodInGrams(record, amount);
            p.insert(QStringLiteral("intake_value"), NumberText::integer(amount));
            p.insert(QStringLiteral("demo"), QString());
        } else {
            const int grams = state.gramsPerUnit(unit);
            energy = LibraryEnergy::foodInUnits(record, amount, grams);
            p.insert(QStringLiteral("intake_value"), NumberText::integer(qint64(amount) * grams));
            p.insert(QStringLiteral("demo"), NumberText::integer(amount) + state.unitName(unit));
        }
    }
    if (!energy)
        return {std::nullopt, noEnergyText(sport)};
    p.insert(QStringLiteral("calorie"), LibraryEnergy::saved(energy));

    if (fromType == 1) {
        request.m_kind = sport ? Kind::UpdateSport : Kind::UpdateFood;
        p.insert(QStringLiteral("data_id"), integerOf(record, "data_id"));
    } else if (sport) {
        request.m_kind = Kind::AddSport;
        p.insert(QStringLiteral("sport_id"), integerOf(record, "sport_id"));
        p.insert(QStringLiteral("code"), LibraryContext::sportCode(state.chosenMeal()));
        p.insert(QStringLiteral("food_sport_record_id"), NumberText::integer(recordId));
    } else {
        request.m_kind = Kind::AddFood;
        p.insert(QStringLiteral("food_type"), integerOf(record, "food_type"));
        p.insert(QStringLiteral("food_id"), integerOf(record, "food_id"));
        p.insert(QStringLiteral("code"), LibraryContext::mealCode(state.chosenMeal()));
        p.insert(QStringLiteral("food_sport_record_id"), NumberText::integer(recordId));
    }
    return {request, QString()};
}

QString RecordSaveRequest::noEnergyText(bool sport)
{
    return sport ? QStringLiteral("该运动缺少参考时长，无法计算热量") : QStringLiteral("该食物缺少参考份量，无法计算热量");
}

void RecordSaveRequest::applyTo(QVariantMap& record, const QVariant& replyData) const
{
    if (isAdd())
        record.insert(QStringLiteral("data_id"),
                      NumberText::integer(NumberText::intValue(replyData.toMap().value(QStringLiteral("data_id")))));
    else
        record.insert(QStringLiteral("data_id"), integerOf(record, "data_id"));
    const QStringList keys = isSport() ? QStringList{QStringLiteral("calorie"), QStringLiteral("duration_value")}
                                       : QStringList{QStringLiteral("calorie"), QStringLiteral("intake_value"),
                                                     QStringLiteral("demo")};
    for (const QString& key : keys)
        record.insert(key, m_parameters.value(key));
}

QVariantMap RecordSaveRequest::deleteParameters(const QVariantMap& record)
{
    return {{QStringLiteral("data_id"), integerOf(record, "data_id")}};
}

QVariantMap RecordSaveRequest::collectParameters(const QVariantMap& record, bool sport)
{
    if (sport)
        return {{QStringLiteral("sport_id"), integerOf(record, "sport_id")}};
    return {{QStringLiteral("food_id"), integerOf(record, "food_id")},
            {QStringLiteral("food_type"), integerOf(record, "food_type")}};
}
