#include "store/PasscodeRecord.h"

#include "platform/foundation/PasswordKey.h"
#include "store/QuenvarUserDefault.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
const int kIterations = 10000;
const int kSaltBytes = 16;
const int kHashBytes = 32;

QByteArray derive(const QString& passcode, const QByteArray& salt, int iterations)
{
    return PasswordKey::pbkdf2(QCryptographicHash::Sha256, passcode.toUtf8(), salt, iterations, kHashBytes);
}

} // namespace

QString PasscodeRecord::hash(const QString& passcode)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(passcode, salt, kIterations).toBase64())}
        .join(u'$');
}

bool PasscodeRecord::isHash(const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool PasscodeRecord::matches(const QString& stored, const QString& typed)
{
    if (!isHash(stored))
        return false;
    const QStringList parts = stored.split(u'$');
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(typed, salt, parts[1].toInt());
    // Constant-time comparison.
    if (actual.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < actual.size(); ++i)
        difference |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return difference == 0;
}

bool PasscodeRecord::matchesStoredPasscode(const QString& typed)
{
    return matches(QuenvarUserDefault::GetServerInfo().value(QStringLiteral("password")).toString(), typed);
}
