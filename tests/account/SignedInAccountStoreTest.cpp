#include "SignInRecords.h"

#include "account/SignedInAccountStore.h"
#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// The measuring scale must be written in the bound-scale list's case, or the scale pages never
// find it in the list.
TEST(SignedInAccountStoreTest, MeasuringScaleMatchesTheLastListedScale)
{
    struct Case {
        QVariantList devices;
        QString allowed;
    };
    const Case cases[] = {
        {{device("aa:bb:cc:dd:ee:0f")}, "AA:BB:CC:DD:EE:0F"},
        {{device("AA:BB:CC:DD:EE:01"), device("aA:Bb:cc:dd:ee:0f")}, "AA:BB:CC:DD:EE:0F"},
        {{device("aa:bb:cc:dd:ee:0f"), device("AA:BB:CC:DD:EE:01")}, "AA:BB:CC:DD:EE:01"},
    };
    for (const Case& c : cases) {
        QuenvarDB().createDataBase();
        UserDefaults::standard().removeObjectForKey(QStringLiteral("allowedDevice"));
        SignedInAccountStore::store(signInRecord(c.devices), {});

        const QString allowed = UserDefaults::standard().stringForKey(QStringLiteral("allowedDevice"));
        EXPECT_EQ(allowed, c.allowed);
        const QVariantList listed = QuenvarUserDefault::GetMACAdress();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(listed.last().toMap().value(QStringLiteral("mac")).toString(), allowed);
    }
}

TEST(SignedInAccountStoreTest, NoScaleLeavesTheMeasuringScaleUnset)
{
    QuenvarDB().createDataBase();
    SignedInAccountStore::store(signInRecord(), {});
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("allowedDevice")));
}
