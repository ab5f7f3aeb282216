#include "platform/foundation/PasswordKey.h"

#include "support/QtPrinters.h"

#include <QPasswordDigestor>

#include <gtest/gtest.h>

// Passcodes and chat secrets are stored as these keys: a key derived differently would lock the
// user out. Checked against the published vector and against Qt Network's derivation, which
// wrote the keys stored so far.
TEST(PasswordKeyTest, KeysAreThoseStoredHashesWereMadeWith)
{
    EXPECT_EQ(PasswordKey::pbkdf2(QCryptographicHash::Sha256, "passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    const struct {
        QCryptographicHash::Algorithm algorithm;
        QByteArray password;
        QByteArray salt;
        int iterations;
        quint64 length;
    } cases[] = {
        {QCryptographicHash::Sha256, QStringLiteral("2468").toUtf8(), QByteArray::fromHex("00112233445566778899aabbccddeeff"), 10000, 32},
        {QCryptographicHash::Sha256, QStringLiteral("密码 ☃").toUtf8(), "", 2, 32},
        {QCryptographicHash::Sha256, "", "salt", 3, 31},
        {QCryptographicHash::Sha256, QByteArray(100, 'k'), "a longer salt than a block of the hash", 5, 33},
        {QCryptographicHash::Sha256, "x", "y", 1, 65},
        {QCryptographicHash::Sha1, "password", "salt", 4096, 20},
        {QCryptographicHash::Sha512, "pw", QByteArray("\0salt", 5), 7, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.password.toHex().constData() << " " << c.iterations << " " << c.length);
        const QByteArray key = PasswordKey::pbkdf2(c.algorithm, c.password, c.salt, c.iterations, c.length);
        EXPECT_EQ(quint64(key.size()), c.length);
        EXPECT_EQ(key.toHex(),
                  QPasswordDigestor::deriveKeyPbkdf2(c.algorithm, c.password, c.salt, c.iterations, c.length).toHex());
    }
}

TEST(PasswordKeyTest, NoKeyForNoIterationsOrNoLength)
{
    EXPECT_TRUE(PasswordKey::pbkdf2(QCryptographicHash::Sha256, "pw", "salt", 0, 32).isEmpty());
    EXPECT_TRUE(PasswordKey::pbkdf2(QCryptographicHash::Sha256, "pw", "salt", -1, 32).isEmpty());
    EXPECT_TRUE(PasswordKey::pbkdf2(QCryptographicHash::Sha256, "pw", "salt", 1, 0).isEmpty());
}
