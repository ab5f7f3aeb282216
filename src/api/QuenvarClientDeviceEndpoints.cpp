// Scale-device and QQ endpoints of the shared client. The callers build every key.
#include "api/QuenvarClient.h"

void QuenvarClient::saveDevice(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/commons/save_device.json"), params, std::move(block));
}

void QuenvarClient::deleteDevice(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(QStringLiteral("v5/commons/delete_device.json"), params, std::move(block));
}

void QuenvarClient::getScaleTypeWithMac(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/commons/get_scale_type_for_mac.json"), params, std::move(block));
}

void QuenvarClient::QQRegister(QVariantMap& params, ClientCompletionBlock block)
{
    const QString path = QStringLiteral("v5/users/sign_up_for_qq.json");
    if (params.value(QStringLiteral("avatar_have_flag")) == QStringLiteral("1"))
        sendMultipart(path, params, std::move(block));
    else
        postWithUrl(path, params, std::move(block));
}

void QuenvarClient::QQBindOrUnbind(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/users/bind_qq.json"), params, std::move(block));
}

void QuenvarClient::bindPhone(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/users/bind_phone.json"), params, std::move(block));
}

void QuenvarClient::SynchironizeDataToQQ(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/measurements/synchronize_qq.json"), params, std::move(block));
}
