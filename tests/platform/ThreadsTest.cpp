// A thread set below normal priority runs 5 nice steps behind the process, however often
// it is set, and leaves the other threads as they were.
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

int Nice(long thread) { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread)); }

long ThisThread() { return ::syscall(SYS_gettid); }

TEST(Threads, BelowNormalIsFiveStepsBehindTheProcessOnlyForThatThread)
{
    const int normal = Nice(::getpid());
    if (normal > 14)
        GTEST_SKIP() << "this test runs too nice already to go 5 steps further";
    int first = 0, second = 0;
    bool set = false, setAgain = false;
    std::thread worker([&] {
        set = platform::SetCurrentThreadBelowNormal();
        first = Nice(ThisThread());
        setAgain = platform::SetCurrentThreadBelowNormal();
        second = Nice(ThisThread());
    });
    worker.join();
    EXPECT_TRUE(set);
    EXPECT_TRUE(setAgain);
    EXPECT_EQ(first, normal + 5);
    EXPECT_EQ(second, normal + 5);
    EXPECT_EQ(Nice(ThisThread()), normal);
    EXPECT_EQ(Nice(::getpid()), normal);
}

} // namespace
