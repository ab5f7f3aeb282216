#include "diet/library/LibraryItemSearch.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryPagedList.h"
#include "platform/kit/TextField.h"
#include "ui/CommonHelp.h"
#include "ui/RequestGuard.h"

namespace LibraryItemSearch {

QString recordsKey()
{
    return LibraryContext::isSport() ? QStringLiteral("sports") : QStringLiteral("foods");
}

void send(QVariantMap& parameters, ClientCompletionBlock reply)
{
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    if (LibraryContext::isSport())
        client->dietAndSports_getPageSportWithContent(parameters, std::move(reply));
    else
        client->dietAndSports_getPageFoodsOrDishWithContent(parameters, std::move(reply));
}

void run(RequestGuard& request, TextField* field,
         std::function<void(const QString& content, const QVariantList& records)> found)
{
    if (request.isBusy())
        return;
    const QString content = field->text();
    if (content.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入想要搜索的内容！"));
        return;
    }
    field->clearFocus();
    QVariantMap parameters{{QStringLiteral("content"), content}, {QStringLiteral("page"), QStringLiteral("1")}};
    if (!request.beginIfReachable())
        return;
    RequestGuard* search = &request;
    send(parameters, request.guarded([search, content, found](const QVariant& data, const std::optional<ClientError>& error) {
        if (search->finish(error) && !error)
            found(content, LibraryPagedList::recordsOf(data, recordsKey()));
    }));
}

} // namespace LibraryItemSearch
