#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerContext.h"

#include <QString>

#include <optional>

// What creating and editing a user's circle send alike: its name, declaration and joining mode,
// the stored background's key and a head image as a file of the request.
class UserCircleForm
{
public:
    static constexpr int nameLimit = 10;
    static constexpr int declarationLimit = 140;

    explicit UserCircleForm(const ApiRequest& request);

    QString name;
    QString declaration;
    QString purview;
    QString backKey;  // a stored file, "del" (removing it, when allowed) or empty

    bool removesBack() const { return backKey == QLatin1String("del"); }
    // The refusal for a name or declaration too long, an unknown mode, or a background the store
    // never had.
    std::optional<ApiReply> problem(const DevServerContext& context, bool mayRemoveBack) const;
    // The stored head image's key: empty without one, null when the store refused it.
    static QString storeHeadImage(const ApiRequest& request, DevServerContext& context);
};
