#pragma once

#include "EndpointGroup.h"

#include <QJsonObject>

// The diet and sports diary of the signed-in account: its days (one record id each) with the
// food and sport entries of eight kinds, the month's days that have entries, and the account's
// own manual foods and sports. Everything is the account owner's alone: an id of another
// account's day or entry is refused.
class DietDiaryRoutes : public EndpointGroup
{
public:
    explicit DietDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply dayStart(const ApiRequest& request);
    ApiReply calendar(const ApiRequest& request);
    ApiReply addFood(const ApiRequest& request) { return addEntry(request, false); }
    ApiReply addSport(const ApiRequest& request) { return addEntry(request, true); }
    ApiReply updateFood(const ApiRequest& request) { return updateEntry(request, false); }
    ApiReply updateSport(const ApiRequest& request) { return updateEntry(request, true); }
    ApiReply deleteFood(const ApiRequest& request) { return deleteEntry(request, false); }
    ApiReply deleteSport(const ApiRequest& request) { return deleteEntry(request, true); }
    ApiReply addMultipleFood(const ApiRequest& request) { return addEntries(request, false); }
    ApiReply addMultipleSport(const ApiRequest& request) { return addEntries(request, true); }
    ApiReply foodHistory(const ApiRequest& request) { return history(request, false); }
    ApiReply sportHistory(const ApiRequest& request) { return history(request, true); }
    ApiReply saveFoodHistory(const ApiRequest& request) { return saveHistory(request, false); }
    ApiReply saveSportHistory(const ApiRequest& request) { return saveHistory(request, true); }
    ApiReply deleteFoodHistory(const ApiRequest& request) { return deleteHistory(request, false); }
    ApiReply deleteSportHistory(const ApiRequest& request) { return deleteHistory(request, true); }

    // The account's day record (made when it has none), 0 when it cannot be stored; and the day
    // as the day endpoint answers it. A plan day's pages read the same day.
    qint64 dayIdOf(qint64 accountId, const QString& day);
    QJsonObject dayJson(qint64 accountId, qint64 dayId, const QString& day);

private:
    ApiReply addEntry(const ApiRequest& request, bool sport);
    ApiReply updateEntry(const ApiRequest& request, bool sport);
    ApiReply deleteEntry(const ApiRequest& request, bool sport);
    ApiReply addEntries(const ApiRequest& request, bool sport);
    ApiReply history(const ApiRequest& request, bool sport);
    ApiReply saveHistory(const ApiRequest& request, bool sport);
    ApiReply deleteHistory(const ApiRequest& request, bool sport);

    // The account's entry of that class, or 0.
    qint64 ownEntry(qint64 accountId, const QString& dataId, bool sport);
    // The account's day record, or 0.
    qint64 ownDay(qint64 accountId, const QString& recordId);
    int basicCalorie(qint64 accountId);
};
