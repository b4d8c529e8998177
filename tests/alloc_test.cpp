/*
 * Checks which allocations come back null while KodaAllocFailAfter is armed, and that the live
 * count follows the blocks really obtained.
 */
#include "support/alloc.h"

#include <gtest/gtest.h>

#include "testutil.h"

namespace {

TEST(AllocHook, FailsTheNthAllocationOnce) {
    orthtest::AllocFailureGuard guard;
    // Two allocations pass, the third fails, and with 0 as second argument the fourth passes
    // again.
    KodaAllocFailAfter(2, 0);
    void* a = KodaMalloc(8);
    void* b = KodaMalloc(8);
    void* c = KodaMalloc(8);
    void* d = KodaMalloc(8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    KodaFree(a);
    KodaFree(b);
    KodaFree(d);
}

TEST(AllocHook, StickyFailureLastsUntilTurnedOff) {
    orthtest::AllocFailureGuard guard;
    long live = KodaAllocLive();
    KodaAllocFailAfter(0, 1);
    EXPECT_EQ(KodaMalloc(1), nullptr);
    EXPECT_EQ(KodaCalloc(2, 2), nullptr);
    KodaAllocFailAfter(-1, 0);
    void* block = KodaMalloc(0);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(KodaAllocLive(), live + 1);
    KodaFree(block);
    EXPECT_EQ(KodaAllocLive(), live);
}

TEST(AllocHook, CallocRefusesAnOverflowingSize) {
    // The largest size_t times 16 wraps around, so the product cannot serve as a block size.
    EXPECT_EQ(KodaCalloc(static_cast<size_t>(-1), 16), nullptr);
}

}  // namespace
