#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestEnvironment {

// Before the application object: the program's event dispatcher, offscreen platform (or the X
// server of an "@x11" run), fixed zone, C locale.
void prepareProcess();
// After it: pins numbers to the C locale again (the application reset it from the environment).
void afterApplication();

// Whether this run is a suite's animated mode (QUENVAR_TEST_ANIMATIONS set): screens slide.
bool animatedMode();

// Whether this run shows its windows on an X server (QUENVAR_TEST_X11 set, with DISPLAY): the
// "@x11" entries of the suites that save pictures of screens.
bool onRealDisplay();

// The temporary home of the running test.
QString homePath();

// Gives each test its own home, the real clock, a reachable network and stand-ins (push, QQ,
// chat, analytics...) that remember nothing of earlier tests; afterwards closes every window
// and runs pending deletions so no widget outlives its test.
class PerTestReset : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    static void resetStandIns();

    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace TestEnvironment
