#pragma once

#include "api/DeviceIdentity.h"
#include "api/HttpSession.h"
#include "api/PublicParameters.h"
#include "platform/foundation/AppSettings.h"
#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <memory>

// Every client test runs the real client against a scripted server on loopback, as an iPhone 6
// on 8.4 in Simplified Chinese, with the session key read from the (empty) local store.
class ClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        DeviceIdentity::setSource([] {
            return DeviceIdentity{QStringLiteral("iPhone7,2"), QStringLiteral("8.4"), QStringLiteral("zh-Hans")};
        });
        PublicParameters::setSessionKeySource({});
    }

    void TearDown() override
    {
        DeviceIdentity::setSource({});
        PublicParameters::setSessionKeySource({});
        HttpSession::setTimeoutMilliseconds(HttpSession::defaultTimeoutMilliseconds);
        server.reset();
    }

    // Stands in for an owner row holding this session key.
    void signIn(const QString& sessionKey)
    {
        PublicParameters::setSessionKeySource([sessionKey] { return sessionKey; });
    }

    std::unique_ptr<TestHttpServer> server;
};
