#pragma once

#include "PreparedPasswords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ApiRequest;
struct DevServerContext;

// The password derivations that answering a request will make, found from its route, its
// fields and the stored hashes before it is answered, so that they run off the thread that
// answers everyone else. A new password is hashed ahead only once the cheap checks its route
// makes before storing it pass (a free login, a right code, a live session), so that requests
// refused anyway cost no hash. A route missing here still works, deriving in place.
class PasswordWork
{
public:
    static PasswordWork forRequest(const ApiRequest& request, DevServerContext& context);
    // Whether a request to `path` may need any (a cheap test before the request is read whole).
    static bool mayNeedAny(const QString& path);

    bool isEmpty() const { return m_toHash.isEmpty() && m_toCheck.isEmpty(); }
    // Whether it hashes a new password (now, or once the checks before it proved right).
    bool hashesNewPassword() const { return !m_toHash.isEmpty() || !m_toHashOnceChecked.isEmpty(); }
    // Makes the derivations; touches nothing shared, so any thread may run it.
    PreparedPasswords run() const;

private:
    QStringList m_toHash;                     // new passwords, to be stored salted
    QStringList m_toHashOnceChecked;          // new passwords, once every check proved right
    QList<QPair<QString, QString>> m_toCheck;  // a password and the stored hash it is checked against
};
