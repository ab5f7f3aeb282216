#include "DevServerSignUp.h"

#include "support/ClientCompletionRecorder.h"

#include "api/QuenvarClient.h"

#include <gtest/gtest.h>

QVariantMap signUpOnDevServer(const QVariantMap& fields)
{
    ClientCompletionRecorder registration;
    QuenvarClient::sharedClient()->Register(fields, registration.block());
    if (!registration.wait()) {
        ADD_FAILURE() << "the dev server never answered the sign-up";
        return {};
    }
    if (registration.error()) {
        ADD_FAILURE() << "sign-up refused: " << registration.error()->domain().toStdString();
        return {};
    }
    return registration.result().toMap().value(QStringLiteral("user")).toMap();
}
