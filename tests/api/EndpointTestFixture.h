#pragma once

#include "ClientTestFixture.h"

#include "api/StoredAccountState.h"
#include "platform/foundation/Json.h"

#include <QSet>

#include <algorithm>

// Endpoint tests run signed in, with a current user whose server id is 42 and no QQ sign-in.
class EndpointTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        signIn(sessionKey());
        setCurrentUser({{QStringLiteral("serverID"), QStringLiteral("42")}});
        StoredAccountState::setQQLoginInformationSource({});
    }

    void TearDown() override
    {
        StoredAccountState::setCurrentUserSource({});
        StoredAccountState::setQQLoginInformationSource({});
        ClientTest::TearDown();
    }

    static QString sessionKey() { return QStringLiteral("k3y-of-the-owner"); }

    void setCurrentUser(const QVariantMap& user)
    {
        StoredAccountState::setCurrentUserSource([user] { return user; });
    }

    static const QSet<QString>& publicParameterNames()
    {
        static const QSet<QString> names = {
            QStringLiteral("intf_revision"), QStringLiteral("app_revision"),   QStringLiteral("app_id"),
            QStringLiteral("platform"),      QStringLiteral("cellphone_type"), QStringLiteral("systemLaunguage"),
            QStringLiteral("address"),       QStringLiteral("terminal_user_session_key")};
        return names;
    }

    using Fields = QList<QPair<QString, QString>>;

    // The request's own fields (public parameters left out), sorted so that rows need not repeat
    // the writer's order.
    static Fields ownFields(const RecordedRequest& request)
    {
        Fields own;
        for (const auto& field : request.fields()) {
            if (!publicParameterNames().contains(field.first))
                own.append(field);
        }
        std::sort(own.begin(), own.end());
        return own;
    }

    // One field per entry; a list stands for a name sent once per element.
    static Fields fieldsOf(const QVariantMap& flat)
    {
        Fields fields;
        for (auto it = flat.begin(); it != flat.end(); ++it) {
            if (it.value().typeId() == QMetaType::QVariantList) {
                for (const QVariant& element : it.value().toList())
                    fields.append({it.key(), element.toString()});
            } else {
                fields.append({it.key(), it.value().toString()});
            }
        }
        std::sort(fields.begin(), fields.end());
        return fields;
    }

    static QVariantMap withoutPublicParameters(QVariantMap map)
    {
        for (const QString& name : publicParameterNames())
            map.remove(name);
        return map;
    }

    // JSON text of a value, for comparisons whose failures can be read.
    static QString text(const QVariant& value) { return QString::fromUtf8(Json::serialize(value)); }

    static QVariantMap okData(const QString& path) { return {{QStringLiteral("answered"), path}}; }
};
