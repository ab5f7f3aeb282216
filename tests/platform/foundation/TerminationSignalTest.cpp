#include "platform/foundation/TerminationSignal.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kRoleVariable = "QUENVAR_TERMINATION_ROLE";

// The child's side: ready for the signal, then idle in its event loop or held up in long work on
// its main thread.
[[noreturn]] void actTheRole(const char* role)
{
    TerminationSignal::quitOnTerminate();
    std::printf("ready\n");
    std::fflush(stdout);
    if (std::strcmp(role, "idle") == 0) {
        const int code = QCoreApplication::exec();
        std::_Exit(code == 0 ? 0 : 2);
    }
    // Far longer than the bound: only the bound ends it.
    for (int second = 0; second < 600; ++second)
        QThread::sleep(1);
    std::_Exit(3);
}

struct Ended {
    bool ended = false;
    int status = 0;
};

// This test program started again on the running case in `role`, told to terminate once it is
// ready; how it ended, waiting far longer than the bound.
Ended terminateChildIn(const char* role)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string roleSetting = std::string(kRoleVariable) + "=" + role;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(const_cast<char*>(roleSetting.c_str()));
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0)
        return {};
    // Its "ready", after whatever the test program prints first.
    std::string heard;
    char byte = 0;
    while (heard.find("ready\n") == std::string::npos && ::read(pipeEnds[0], &byte, 1) == 1)
        heard += byte;
    ::kill(child, SIGTERM);
    Ended end;
    for (int tenth = 0; tenth < 1200 && !end.ended; ++tenth) {
        end.ended = ::waitpid(child, &end.status, WNOHANG) == child;
        if (!end.ended)
            QThread::msleep(100);
    }
    if (!end.ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::close(pipeEnds[0]);
    return end;
}

// SIGTERM ends an idle program through its event loop, which returns as a quit does; one whose
// main thread is held up in long work still ends, the bound's alarm ending it where it stands.
TEST(TerminationSignalTest, AnIdleProgramQuitsAndABusyOneEndsWithinTheBound)
{
    if (const char* role = std::getenv(kRoleVariable))
        actTheRole(role);

    const Ended idle = terminateChildIn("idle");
    ASSERT_TRUE(idle.ended) << "an idle program did not end";
    EXPECT_TRUE(WIFEXITED(idle.status) && WEXITSTATUS(idle.status) == 0) << "status " << idle.status;

    const Ended busy = terminateChildIn("busy");
    ASSERT_TRUE(busy.ended) << "a program held up in long work did not end";
    EXPECT_TRUE(WIFSIGNALED(busy.status) && WTERMSIG(busy.status) == SIGALRM) << "status " << busy.status;
}

} // namespace
