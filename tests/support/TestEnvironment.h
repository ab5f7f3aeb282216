#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestEnvironment {

// Before the application object: offscreen platform, fixed zone, C locale.
void prepareProcess();
// After it: pins numbers to the C locale again (the application reset it from the environment).
void afterApplication();

// The temporary home of the running test.
QString homePath();

// Gives each test its own home, the real clock and a reachable network; afterwards closes every
// window and runs pending deletions so no widget outlives its test.
class PerTestReset : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace TestEnvironment
