/*
 * Checks an allocator that cuts small pieces one after another from large chunks. SmaInit only
 * works out the chunk size; the first SmaAlloc obtains a chunk and a node for it, and later pieces
 * come from that chunk until one does not fit. SmaFreeAll returns the chunks together and keeps
 * the chunk size. The fixture sets up chunks of 20000 bytes and compares the number of live blocks
 * before and after a test, so a leak shows up in TearDown.
 */
#include "support/sma.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/koda.h"
#include "testutil.h"

namespace {

uint8_t* Bytes(void* piece) {
    return static_cast<uint8_t*>(piece);
}

TEST(SmaInit, ComputesTheChunkSizeAndObtainsNoMemory) {
    struct Case {
        uint32_t itemSize;
        uint32_t itemCount;
        int16_t result;
        uint32_t chunkSize;
    };
    // A zero size counts as 16 and a zero count as 256, so 0 x 0 gives 4096 and 10 x 0 gives 2560.
    // A product above 0xFFFFFFBF is cut to the largest whole number of items that fits: for 1000 x
    // 5000000 that is 4294967 items, or 4294967000 bytes.
    constexpr Case kCases[] = {
        {20, 1000, KODA_OK, 20000},
        {9, 1024, KODA_OK, 9216},
        {0, 0, KODA_OK, 4096},
        {0, 10, KODA_OK, 160},
        {10, 0, KODA_OK, 2560},
        {0xFFFFFFBFu, 1, KODA_OK, 0xFFFFFFBFu},
        {0xFFFFFFBFu, 2, KODA_OK, 0xFFFFFFBFu},
        {0x10000u, 0x10000u, KODA_OK, 0xFFFF0000u},  // would wrap to 0 in 32 bits
        {1000, 5000000, KODA_OK, 4294967000u},
    };
    for (const Case& c : kCases) {
        Sma sma{};
        // Starts out nonzero so that the check for 0 below proves that SmaInit resets the field.
        sma.remaining = 7;
        long before = KodaAllocCount();
        EXPECT_EQ(SmaInit(&sma, c.itemSize, c.itemCount), c.result) << c.itemSize;
        EXPECT_EQ(sma.chunkSize, c.chunkSize) << c.itemSize << " x " << c.itemCount;
        EXPECT_EQ(sma.chunks, nullptr);
        EXPECT_EQ(sma.next, nullptr);
        EXPECT_EQ(sma.remaining, 0u);
        EXPECT_EQ(KodaAllocCount(), before);
    }
}

// 0xFFFFFFBF, accepted in the table above, is the largest item size. One byte more is refused, and
// a zero count does not change that.
TEST(SmaInit, RefusesAnItemLargerThanAChunkCanBe) {
    Sma sma{};
    EXPECT_EQ(SmaInit(&sma, 0xFFFFFFC0u, 1), KODA_ERR_FAILED);
    EXPECT_EQ(SmaInit(&sma, 0xFFFFFFFFu, 0), KODA_ERR_FAILED);
}

class SmaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        baseline_ = KodaAllocLive();
        ASSERT_EQ(SmaInit(&sma_, 20, 1000), KODA_OK);
    }
    void TearDown() override {
        SmaFreeAll(&sma_);
        EXPECT_EQ(KodaAllocLive(), baseline_);
    }
    Sma sma_{};
    long baseline_ = 0;
};

TEST_F(SmaTest, PiecesAreRoundedPastTheNextMultipleOfEight) {
    struct Case {
        uint32_t size;
        uint32_t taken;
    };
    // The space taken is size + 8 with the low three bits cleared, so 7 takes 8 but 8 already
    // takes 16.
    constexpr Case kCases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {20, 24}, {24, 32}};
    for (const Case& c : kCases) {
        uint8_t* piece = Bytes(SmaAlloc(&sma_, c.size));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % 8, 0u);
        // The address of the next piece shows how much the last one took. A request for 0 bytes
        // itself takes 8; all the pieces of this loop need 168 bytes together, so they lie in one
        // chunk and their addresses can be compared.
        EXPECT_EQ(Bytes(SmaAlloc(&sma_, 0)), piece + c.taken) << c.size;
    }
}

TEST_F(SmaTest, A20000ByteChunkHolds833PiecesOf20) {
    KodaAllocResetCount();
    uint8_t* first = Bytes(SmaAlloc(&sma_, 20));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KodaAllocCount(), 2);  // the chunk and its node
    EXPECT_EQ(sma_.remaining, 20000u - 24u);

    for (int n = 2; n <= 833; ++n) {
        ASSERT_EQ(Bytes(SmaAlloc(&sma_, 20)), first + 24 * (n - 1)) << "piece " << n;
    }
    EXPECT_EQ(KodaAllocCount(), 2);
    // 833 x 24 is 19992, which leaves 8 of the 20000 bytes, too few for another piece of 24.
    EXPECT_EQ(sma_.remaining, 8u);

    uint8_t* piece834 = Bytes(SmaAlloc(&sma_, 20));
    ASSERT_NE(piece834, nullptr);
    EXPECT_EQ(KodaAllocCount(), 4);
    EXPECT_EQ(sma_.next, piece834 + 24);
    EXPECT_EQ(sma_.remaining, 20000u - 24u);
}

TEST_F(SmaTest, AnOversizedPieceRaisesTheChunkSizeForGood) {
    ASSERT_NE(SmaAlloc(&sma_, 20), nullptr);
    KodaAllocResetCount();
    // 30000 rounds to 30008, more than a chunk holds, so the chunk size grows to exactly that and
    // the piece fills its chunk. The 19976 bytes left in the first chunk are given up.
    uint8_t* big = Bytes(SmaAlloc(&sma_, 30000));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(KodaAllocCount(), 2);
    EXPECT_EQ(sma_.chunkSize, 30008u);
    EXPECT_EQ(sma_.remaining, 0u);
    big[30007] = 1;  // the whole piece is usable

    // The next chunk has the raised size too.
    ASSERT_NE(SmaAlloc(&sma_, 20), nullptr);
    EXPECT_EQ(KodaAllocCount(), 4);
    EXPECT_EQ(sma_.remaining, 30008u - 24u);
}

TEST_F(SmaTest, FreeAllReleasesEverythingAndTheSmaWorksAgain) {
    SmaFreeAll(&sma_);  // empty: nothing happens
    EXPECT_EQ(sma_.chunks, nullptr);
    EXPECT_EQ(sma_.chunkSize, 20000u);

    // Two chunks hold 1666 pieces, so 2000 pieces need a third.
    for (int n = 0; n < 2000; ++n) ASSERT_NE(SmaAlloc(&sma_, 20), nullptr);
    EXPECT_EQ(KodaAllocLive(), baseline_ + 6);  // three chunks with their nodes
    SmaFreeAll(&sma_);
    EXPECT_EQ(KodaAllocLive(), baseline_);
    EXPECT_EQ(sma_.chunks, nullptr);
    EXPECT_EQ(sma_.next, nullptr);
    EXPECT_EQ(sma_.remaining, 0u);
    EXPECT_EQ(sma_.chunkSize, 20000u);

    ASSERT_NE(SmaAlloc(&sma_, 20), nullptr);
    EXPECT_EQ(sma_.remaining, 20000u - 24u);
}

void ExpectSame(const Sma& a, const Sma& b) {
    EXPECT_EQ(a.chunks, b.chunks);
    EXPECT_EQ(a.next, b.next);
    EXPECT_EQ(a.remaining, b.remaining);
    EXPECT_EQ(a.chunkSize, b.chunkSize);
}

TEST_F(SmaTest, FailedChunkLeavesTheSmaAsItWas) {
    ASSERT_NE(SmaAlloc(&sma_, 20), nullptr);
    orthtest::AllocFailureGuard guard;
    // Fail the node, then the chunk after a node that succeeded; the second
    // case also asks for more than a chunk, which must not raise its size.
    for (long failAt : {0L, 1L}) {
        // After the first piece 19976 bytes remain. 19980 rounds to 19984 and so needs a new chunk
        // of the usual size, while 30000 needs a larger one.
        for (uint32_t size : {19980u, 30000u}) {
            Sma before = sma_;
            long live = KodaAllocLive();
            KodaAllocFailAfter(failAt, 0);
            EXPECT_EQ(SmaAlloc(&sma_, size), nullptr) << failAt << " " << size;
            KodaAllocFailAfter(-1, 0);
            ExpectSame(sma_, before);
            // When the chunk fails after its node succeeded, an equal count means that the node
            // was released again.
            EXPECT_EQ(KodaAllocLive(), live);
        }
    }
    // A piece that still fits needs no memory.
    KodaAllocFailAfter(0, 1);
    EXPECT_NE(SmaAlloc(&sma_, 20), nullptr);
}

TEST_F(SmaTest, ASizeThatCannotBeRoundedGivesNull) {
    Sma before = sma_;
    // 0xFFFFFFF8 is the smallest size that fails: adding 8 wraps to 0 in 32 bits, and a piece of 0
    // bytes would seem to fit.
    EXPECT_EQ(SmaAlloc(&sma_, 0xFFFFFFF8u), nullptr);
    EXPECT_EQ(SmaAlloc(&sma_, 0xFFFFFFFFu), nullptr);
    ExpectSame(sma_, before);
}

}  // namespace
