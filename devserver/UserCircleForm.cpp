#include "UserCircleForm.h"

#include "FileStore.h"
#include "ValueForms.h"

#include <QStringList>

UserCircleForm::UserCircleForm(const ApiRequest& request)
    : name(request.value(QStringLiteral("club_name"))),
      declaration(request.value(QStringLiteral("description"))),
      purview(request.value(QStringLiteral("club_purview"))),
      backKey(request.text(QStringLiteral("back_images")))
{
}

std::optional<ApiReply> UserCircleForm::problem(const DevServerContext& context, bool mayRemoveBack) const
{
    if (!ValueForms::isLineOfText(name, nameLimit) || !ValueForms::isText(declaration, declarationLimit)
        || !QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}.contains(purview))
        return ApiReply::malformed();
    if (mayRemoveBack && removesBack())
        return std::nullopt;
    // The background picture must be one the cloud store holds.
    if (!backKey.isEmpty() && (!FileStore::isSafeKey(backKey) || !context.files.load(backKey)))
        return ApiReply::malformed();
    return std::nullopt;
}

QString UserCircleForm::storeHeadImage(const ApiRequest& request, DevServerContext& context)
{
    const UploadedFile* avatar = request.file(QStringLiteral("avatar"));
    if (!avatar || avatar->content.isEmpty())
        return QStringLiteral("");
    const QByteArray type = avatar->contentType.isEmpty() ? QByteArray("image/jpeg") : avatar->contentType;
    return context.files.store(avatar->content, type, QStringLiteral("circles/"));
}
