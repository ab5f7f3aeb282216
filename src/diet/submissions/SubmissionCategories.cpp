#include "diet/submissions/SubmissionCategories.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "api/StoredSessionKey.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

#include <QPointer>
#include <QWidget>

namespace SubmissionCategories {

QString pickerTitle(Kind kind)
{
    switch (kind) {
    case Kind::Food:
        return QStringLiteral("食物分类");
    case Kind::Dish:
        return QStringLiteral("菜肴分类");
    case Kind::Sport:
        break;
    }
    return QStringLiteral("运动分类");
}

bool fetch(Kind kind, QWidget* page, Done done)
{
    if (!QuenvarClientForDietAndSport::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return false;
    }
    QVariantMap parameters;
    StoredSessionKey::writeInto(parameters);
    QPointer<QWidget> alive(page);
    const QString listKey = kind == Kind::Food   ? QStringLiteral("food_category")
                            : kind == Kind::Dish ? QStringLiteral("menu_category")
                                                 : QStringLiteral("exercise_category");
    ClientCompletionBlock answered = [alive, listKey, done](const QVariant& result,
                                                            const std::optional<ClientError>& error) {
        if (!alive)
            return;
        if (error) {
            const bool signedOut = RequestFailure::handle(alive, error);
            done(std::nullopt, signedOut);
            return;
        }
        done(result.toMap().value(listKey).toList(), false);
    };
    QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
    switch (kind) {
    case Kind::Food:
        client->dietAndSports_selectFoodCategory(parameters, answered);
        break;
    case Kind::Dish:
        client->dietAndSports_selectDishCategory(parameters, answered);
        break;
    case Kind::Sport:
        client->dietAndSports_selectSportCategory(parameters, answered);
        break;
    }
    return true;
}

} // namespace SubmissionCategories
