// The system's requests to end the program: a signal only wakes the loop; a second one, or a
// quit not done within its bound, ends the process by the signal itself.

#include "platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

using platform::QuitSignals;

bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

struct sigaction ActionOf(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action;
}

// Each of the three leaves the process running and wakes the loop's pipe, which names it until
// it is taken; once the set is gone the signal's previous action is back.
TEST(QuitSignalsTest, EachSignalOnlyWakesTheLoop) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const struct sigaction before = ActionOf(signal);
        {
            QuitSignals quit("test", 60000);
            EXPECT_FALSE(Readable(quit.GetWakeFd()));
            raise(signal);
            EXPECT_TRUE(Readable(quit.GetWakeFd()));
            EXPECT_EQ(QuitSignals::GetSignal(), signal);
            EXPECT_EQ(quit.TakeSignal(), signal);
            EXPECT_FALSE(Readable(quit.GetWakeFd()));
        }
        EXPECT_EQ(ActionOf(signal).sa_handler, before.sa_handler);
    }
}

// Started under nohup, a hang-up is not the program's to take.
TEST(QuitSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const struct sigaction before = ActionOf(SIGHUP);
    std::signal(SIGHUP, SIG_IGN);
    {
        QuitSignals quit("test", 60000);
        EXPECT_EQ(ActionOf(SIGHUP).sa_handler, SIG_IGN);
        raise(SIGHUP);
        EXPECT_FALSE(Readable(quit.GetWakeFd()));
        EXPECT_EQ(QuitSignals::GetSignal(), 0);
    }
    EXPECT_EQ(ActionOf(SIGHUP).sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

// The second signal ends the process at once, by that signal, whatever the quit is doing; a quit
// that does not end within its bound is ended by the first signal, with a line saying so.
TEST(QuitSignalsDeathTest, ASecondSignalOrTheBoundEndsTheProcessByTheSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals quit("game", 60000);
            raise(SIGTERM);
            raise(SIGINT);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "^$");
    EXPECT_EXIT(
        {
            QuitSignals quit("game", 200);
            raise(SIGHUP);
            std::this_thread::sleep_for(std::chrono::seconds(60));
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGHUP), "game: not ended 200 ms after SIGHUP");
}

// Qt ends the program with exit(1) when the X server goes away. The static objects' destructors
// are not the running program's to meet: a condition variable a thread still waits on held such
// an exit forever. It ends at once, with its status.
TEST(QuitSignalsDeathTest, AnExitWhileTheProgramRunsEndsAtOnceWithItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::mutex mutex;
            static std::condition_variable never;
            QuitSignals quit("game", 60000);
            std::atomic<bool> waiting{false};
            std::thread([&] {
                std::unique_lock<std::mutex> lock(mutex);
                waiting = true;
                never.wait(lock);
            }).detach();
            while (!waiting) {
                std::this_thread::yield();
            }
            std::lock_guard<std::mutex> waits(mutex);
            alarm(30); // an exit that hangs fails the test instead of holding it
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "^$");
}

} // namespace
