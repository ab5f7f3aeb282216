// The per-phone limit on verification codes: 3 in a window of 600 s opened by the first one.
#include "account/IdentifyingCodeTool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include "probes/DiskWaitCount.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kPhone = QStringLiteral("13800138000");
const qint64 kStart = 1700000000;

class IdentifyingCodeToolTest : public ::testing::Test
{
protected:
    void SetUp() override { setNow(kStart); }
    void TearDown() override { Clock::reset(); }

    static void setNow(qint64 seconds) { Clock::setFixed(QDateTime::fromSecsSinceEpoch(seconds)); }

    static QVariantMap recordOf(const QString& phone)
    {
        for (const QVariant& entry : IdentifyingCodeTool::getIdentifyingCodeInformation().value_or(QVariantList())) {
            if (entry.toMap().value("identifyingCodePhone") == phone)
                return entry.toMap();
        }
        return {};
    }
};

TEST_F(IdentifyingCodeToolTest, FirstCodeOpensAWindowInANewFile)
{
    EXPECT_FALSE(IdentifyingCodeTool::getIdentifyingCodeInformation().has_value());
    EXPECT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone));

    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);

    const QVariant file = PropertyList::read(IdentifyingCodeTool::getIdentifyingCodeInformationPath());
    EXPECT_EQ(file, QVariant(QVariantList{QVariantMap{{"identifyingCodePhone", kPhone},
                                                      {"identifyingCodeCount", "1"},
                                                      {"identifyingCodeExpirationDate", "1700000600"}}}));
}

TEST_F(IdentifyingCodeToolTest, ThreeCodesCloseTheWindowUntilItsLastSecond)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone)) << "code " << i + 1;
        setNow(kStart + 100 * i);
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    }
    setNow(kStart + 599);
    EXPECT_FALSE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone));
    EXPECT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone("13900139000")) << "other phones are not limited";

    setNow(kStart + 600);
    EXPECT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone)) << "now equal to the expiry";
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeCount"), QVariant("1"));
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeExpirationDate"), QVariant("1700001200"));
}

TEST_F(IdentifyingCodeToolTest, APassedWindowKeepsCountingBeforeANewOneOpens)
{
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    setNow(kStart + 5000);
    for (const char* expected : {"2", "3"}) {
        ASSERT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone));
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
        EXPECT_EQ(recordOf(kPhone).value("identifyingCodeCount"), QVariant(expected));
        EXPECT_EQ(recordOf(kPhone).value("identifyingCodeExpirationDate"), QVariant("1700000600")) << "expiry kept";
    }
    EXPECT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone)) << "the window has passed";
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeCount"), QVariant("1"));
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeExpirationDate"), QVariant("1700005600"));
}

TEST_F(IdentifyingCodeToolTest, RecordsKeepTheirOrderAndSurviveTheWipe)
{
    QuenvarDB().createDataBase();
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone("13900139000");
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone("13900139000");
    QuenvarUserDefault::ClearAll();

    const QVariantList records = IdentifyingCodeTool::getIdentifyingCodeInformation().value_or(QVariantList());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).toMap().value("identifyingCodePhone"), QVariant("13900139000"));
    EXPECT_EQ(records.at(0).toMap().value("identifyingCodeCount"), QVariant("2"));
    EXPECT_EQ(records.at(1).toMap().value("identifyingCodePhone"), QVariant(kPhone));
}

TEST_F(IdentifyingCodeToolTest, ACountThatIsNoNumberReadsAsZero)
{
    IdentifyingCodeTool::saveIdentifyingCodeInformation(
        {QVariantMap{{"identifyingCodePhone", kPhone}, {"identifyingCodeCount", "many"},
                     {"identifyingCodeExpirationDate", "1700000600"}}});
    EXPECT_TRUE(IdentifyingCodeTool::verifyCanSendWithPhone(kPhone));
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeCount"), QVariant("1"));
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeExpirationDate"), QVariant("1700000600"));
}

} // namespace

// Every phone's count is in one file, read and written whole: a read the disk fails gives none of
// them, and a code sent meanwhile must not write that over the others.
TEST_F(IdentifyingCodeToolTest, ACodeSentWhileTheFileCannotBeReadWritesNothingOverIt)
{
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    const QString path = IdentifyingCodeTool::getIdentifyingCodeInformationPath();
    const QByteArray before = TestFiles::bytes(path);
    ASSERT_FALSE(before.isEmpty());
    {
        const FailingDisk failing = FailingDisk::readsOf("identifyingCode", EIO);
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(QStringLiteral("13900139000"));
        EXPECT_GE(FailingDisk::failedReads(), 1);
    }
    EXPECT_EQ(TestFiles::bytes(path), before) << "written over while it could not be read";
    EXPECT_EQ(recordOf(kPhone).value("identifyingCodeCount").toString(), QStringLiteral("2"));
}
