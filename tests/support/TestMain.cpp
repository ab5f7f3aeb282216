// The main of every test program: offscreen widgets, the Asia/Shanghai zone, the C locale, and a
// fresh temporary home, clock and reachability for each test.
#include "support/TestEnvironment.h"

#include "platform/kit/StyleTokens.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    TestEnvironment::prepareProcess();
    QApplication app(argc, argv);
    StyleTokens::useFontsInPixels();
    TestEnvironment::afterApplication();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment::PerTestReset);
    return RUN_ALL_TESTS();
}
