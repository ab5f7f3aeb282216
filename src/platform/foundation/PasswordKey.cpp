#include "platform/foundation/PasswordKey.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

#include <limits>

QByteArray PasswordKey::pbkdf2(QCryptographicHash::Algorithm algorithm, const QByteArray& password,
                               const QByteArray& salt, int iterations, quint64 length)
{
    const quint64 blockBytes = quint64(QCryptographicHash::hashLength(algorithm));
    if (iterations < 1 || length < 1 || blockBytes == 0 || length > blockBytes * 0xffffffffULL
        || length > quint64(std::numeric_limits<qsizetype>::max()))
        return {};
    QMessageAuthenticationCode mac(algorithm, password);
    QByteArray key;
    key.reserve(qsizetype(length));
    for (quint32 block = 1; quint64(key.size()) < length; ++block) {
        mac.reset();
        mac.addData(salt);
        const quint32 blockNumber = qToBigEndian(block);
        mac.addData(reinterpret_cast<const char*>(&blockNumber), sizeof blockNumber);
        QByteArray round = mac.result();
        QByteArray sum = round;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(round);
            round = mac.result();
            for (qsizetype k = 0; k < sum.size(); ++k)
                sum[k] = char(sum[k] ^ round[k]);
        }
        key.append(sum);
    }
    key.truncate(qsizetype(length));
    return key;
}
