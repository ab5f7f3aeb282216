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

// For a test that moved the app to a home of its own (a second phone's): moves it back to the
// test's home, which writes what it still owes the other home there, and waits for the flushes
// asked for. Call it before that home is removed.
void returnToTheTestsHome();

// Removes a home the app ran on, again and again until nothing made in it late is left (the
// clients' disk caches are made on the HTTP client's thread, which may not yet have run what it
// was asked as the app moved there). False when it could not be removed in seconds.
bool removeHome(const QString& path);

// A home of a test's own beside the test's home (another launch's, another phone's), removed as
// the test's home is. Move the app away from it before it goes.
class SpareHome
{
public:
    SpareHome() { m_folder.setAutoRemove(false); }
    ~SpareHome() { removeHome(m_folder.path()); }
    SpareHome(const SpareHome&) = delete;
    SpareHome& operator=(const SpareHome&) = delete;
    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

// Gives the owner the right to change the folder and every folder in it (a test that made one
// read-only to see a write fail), so that the whole can be removed.
void makeRemovable(const QString& folder);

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
    void leaveHome();

    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace TestEnvironment
