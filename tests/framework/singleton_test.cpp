/*
 * Checks that a singleton is built on its first use, shared after that, and deleted by the
 * registry's reset. Two global counters record the constructions and destructions of a small test
 * manager, and each test reads them after calling Ins or ResetAllForTesting.
 */
#include "framework/messaging/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_constructed = 0;
int g_destroyed = 0;

class CounterMgr : public Vudura::Singleton<CounterMgr> {
public:
    CounterMgr() { ++g_constructed; }
    ~CounterMgr() { ++g_destroyed; }
    int value = 0;
};

// Its destructor reaches for another singleton, as a manager that unregisters itself would.
class DependentMgr : public Vudura::Singleton<DependentMgr> {
public:
    ~DependentMgr() { CounterMgr::Ins().value += 100; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the counters are cleared, as deleting a leftover instance adds to
        // them.
        Vudura::SingletonRegistry::ResetAllForTesting();
        g_constructed = 0;
        g_destroyed = 0;
    }
};

TEST_F(SingletonTest, CreatedOnFirstUseAndThenShared) {
    EXPECT_EQ(g_constructed, 0);
    CounterMgr& first = CounterMgr::Ins();
    first.value = 5;
    EXPECT_EQ(&CounterMgr::Ins(), &first);
    EXPECT_EQ(CounterMgr::Ins().value, 5);
    EXPECT_EQ(g_constructed, 1);
}

TEST_F(SingletonTest, ResetDeletesInstancesAndRunsResetFunctions) {
    static int s_resets = 0;
    static int s_staticState = 0;
    // The function uses static variables and captures nothing, so it may stay registered after
    // this test has ended.
    Vudura::SingletonRegistry::RegisterReset([] {
        ++s_resets;
        s_staticState = 0;
    });
    s_staticState = 9;
    const int resetsBefore = s_resets;
    CounterMgr::Ins().value = 5;

    Vudura::SingletonRegistry::ResetAllForTesting();

    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(s_resets, resetsBefore + 1);
    EXPECT_EQ(s_staticState, 0);
    // This call builds the second instance, which the count below confirms.
    EXPECT_EQ(CounterMgr::Ins().value, 0);
    EXPECT_EQ(g_constructed, 2);
}

TEST_F(SingletonTest, InstancesThatDestructorsRecreateAreReleasedToo) {
    // Newest first: the counter goes, then the dependent's destructor brings it back.
    DependentMgr::Ins();
    CounterMgr::Ins().value = 1;
    Vudura::SingletonRegistry::ResetAllForTesting();
    // One for the counter made above and one for the instance that the dependent's destructor
    // brought back with the value 100. Zero on the next line shows that this one is gone too.
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(CounterMgr::Ins().value, 0);
}

}  // namespace
