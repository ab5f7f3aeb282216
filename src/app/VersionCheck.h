#pragma once

#include "api/ClientError.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class AlertView;

// Asks the server on every activation whether a newer app version exists, until an answer says
// "0", and offers the download. Accepting it signs the phone out, removes the previous database
// generation, opens the download address and leaves the user on the sign-in screen.
class VersionCheck : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheck(QObject* parent = nullptr);

    // The last answer's "message_flag"; "-1" until the first answer.
    QString youmustupdate() const { return m_youmustupdate; }
    void setYoumustupdate(const QString& flag) { m_youmustupdate = flag; }
    QString versionUrl() const { return m_versionUrl; }

    void getNewVersion();
    // Value 1 (update required) offers only the update button.
    AlertView* showNewVersionMessageWithUpdateValue(int value, const QString& message);
    bool isUpdateButtonTitle(const QString& title) const;
    void acceptUpdate();

    static QString updateTitle();  // "AppDelegate_updatetitle"
    static QString updateButton();  // "AppDelegate_update"
    static QString laterButton();   // "AppDelegate_late"

private:
    void replied(const QVariant& result, const std::optional<ClientError>& error);

    QString m_youmustupdate = QStringLiteral("-1");
    QString m_versionUrl;
};
