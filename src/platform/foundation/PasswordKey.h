#pragma once

#include <QByteArray>
#include <QCryptographicHash>

// Keys derived from passwords and passcodes (PBKDF2 with HMAC, as RFC 8018 defines it), so stored
// hashes stay checkable without the network library that also offers it.
namespace PasswordKey {

// `length` bytes; empty for fewer than one iteration, a length below one, or a length the
// algorithm cannot give (more than 2^32 - 1 blocks).
QByteArray pbkdf2(QCryptographicHash::Algorithm algorithm, const QByteArray& password, const QByteArray& salt,
                  int iterations, quint64 length);

} // namespace PasswordKey
