#include "StoredFieldForms.h"

#include "ApiRequest.h"
#include "ValueForms.h"

#include <QHash>

#include <algorithm>

namespace {

using ValueForms::Form;

struct FieldForm
{
    QString field;  // a bracketed list field ("food_params[][name]") is tested in each of its values
    Form form;
};

// A field the table names nowhere else of a route that keeps every field it is sent.
const QString kEveryOtherField = QStringLiteral("*");

// Amounts of the diet diary's pickers, whole grams or minutes.
Form amount()
{
    return ValueForms::wholeIn(0, 100000000);
}

QHash<QString, QList<FieldForm>> routeForms()
{
    using ValueForms::line;
    using ValueForms::text;
    const QString diet = QStringLiteral("/api/v5/foods_and_sports/");
    const QList<FieldForm> food{{"name", line()}, {"intake_value", amount()}, {"demo", line()}};
    const QList<FieldForm> sport{{"name", line()}, {"duration_value", amount()}};
    const QList<FieldForm> submission{{"name", line()}, {kEveryOtherField, text()}};
    const QList<FieldForm> account{{"login", line()}, {"qq_openid", line()}};
    return {
        {QStringLiteral("/api/v5/users/sign_up.json"), account},
        {QStringLiteral("/api/v5/users/sign_in.json"), account},
        {QStringLiteral("/api/v5/users/sign_up_for_qq.json"), account},
        {QStringLiteral("/api/v5/users/second_user_sign_up.json"), account},
        {QStringLiteral("/api/v5/users/second_user_sign_up"), account},
        {QStringLiteral("/api/v5/users/bind_phone.json"), account},
        {QStringLiteral("/api/v5/users/bind_qq.json"), account},
        {QStringLiteral("/api/v5/commons/save_device.json"),
         {{"mac", line()}, {"scale_type", ValueForms::wholeIn(0, 999999)}, {"demo", line()}}},
        {QStringLiteral("/api/v5/healths/update_remark.json"), {{"remark", line()}}},
        {QStringLiteral("/api/v5/feedbacks"), {{"content", text()}}},
        {QStringLiteral("/api/v5/healths/topic_save.json"), {{"content", text()}}},
        {QStringLiteral("/api/v5/healths/re_topic_save.json"), {{"content", text()}}},
        {QStringLiteral("/api/v5/healths/affiliate_save.json"),
         {{"content", text()}, {"name", line()}, {"club_name", line()}}},
        {QStringLiteral("/api/v5/healths/member_group_create.json"), {{"groip_name", line()}}},
        {QStringLiteral("/api/v5/measurements/synchronize_qq.json"),
         {{"openid", line()}, {"oauth_consumer_key", line()}, {"access_token", line()}}},
        {diet + QStringLiteral("add_food.json"), food},
        {diet + QStringLiteral("update_food.json"), food},
        {diet + QStringLiteral("add_sport.json"), sport},
        {diet + QStringLiteral("update_sport.json"), sport},
        {diet + QStringLiteral("add_multiple_food.json"), {{"food_params[][name]", line()}}},
        {diet + QStringLiteral("add_multiple_sport.json"), {{"sport_params[][name]", line()}}},
        {diet + QStringLiteral("add_food_history.json"), {{"food_history_params[][name]", line()}}},
        {diet + QStringLiteral("add_sport_history.json"), {{"sport_history_params[][name]", line()}}},
        {diet + QStringLiteral("upload_food.json"), submission},
        {diet + QStringLiteral("upload_menu.json"), submission},
        {diet + QStringLiteral("upload_sport.json"), submission},
    };
}

} // namespace

QString StoredFieldForms::misfit(const ApiRequest& request)
{
    static const QHash<QString, QList<FieldForm>> forms = routeForms();
    const auto route = forms.constFind(request.path);
    if (route == forms.constEnd())
        return QString();
    const Form* everyOther = nullptr;
    for (const FieldForm& named : *route)
        if (named.field == kEveryOtherField)
            everyOther = &named.form;
    for (const auto& [field, value] : request.fields) {
        const auto named = std::find_if(route->cbegin(), route->cend(),
                                        [&field = field](const FieldForm& form) { return form.field == field; });
        const Form* form = named != route->cend() ? &named->form : everyOther;
        if (form && field != QLatin1String("terminal_user_session_key") && !(*form)(value))
            return field;
    }
    return QString();
}
