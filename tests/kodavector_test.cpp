/*
 * Checks the growable array KodaVector through its C functions: that elements keep their bytes and
 * order while it grows and shifts, that a sorted one can be searched, and that a refused removal
 * or a failed allocation leaves it as it was. The VectorTest cases start from an empty vector with
 * room for six; Fill appends numbered items and Keys reads them back for comparison. Storage is
 * checked through the allocator's running counts, read before and after the calls under test, so
 * no other allocation may come in between.
 */
#include "support/kodavector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/koda.h"
#include "testutil.h"

namespace {

// A 16-byte element, as in the engine's own records.
struct Item {
    int32_t key;
    int32_t pad[3];
};
static_assert(sizeof(Item) == 16);

// The key is repeated in the padding so that comparing all 16 bytes shows an element that was
// moved only in part.
Item MakeItem(int32_t key) {
    return Item{key, {key, key, key}};
}

int CompareItems(const void* a, const void* b) {
    int32_t left = static_cast<const Item*>(a)->key;
    int32_t right = static_cast<const Item*>(b)->key;
    // Gives -1, 0 or 1 without subtracting the keys, which could overflow.
    return (left > right) - (left < right);
}

int32_t KeyAt(const KodaVector& vector, int32_t index) {
    const Item* item = static_cast<const Item*>(KodaVectorAt(&vector, index));
    // The tests use no negative keys, so -1 can only mean that the vector gave no element.
    return item == nullptr ? -1 : item->key;
}

std::vector<int32_t> Keys(const KodaVector& vector) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < vector.count; ++i) keys.push_back(KeyAt(vector, i));
    return keys;
}

// A vector of 16-byte items with the keys given, freed at the end.
class VectorTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running on a vector without storage.
    void SetUp() override { ASSERT_EQ(KodaVectorInit(&vector_, sizeof(Item), 4), KODA_OK); }
    // Runs also after a test that has freed the vector itself, so a second KodaVectorFree must do
    // no harm.
    void TearDown() override { KodaVectorFree(&vector_); }
    void Fill(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys) {
            Item item = MakeItem(key);
            // Append returns the new element's index, or a negative error. A failed ASSERT leaves
            // Fill only, and the calling test goes on.
            ASSERT_GE(KodaVectorAppend(&vector_, &item), 0);
        }
    }
    KodaVector vector_{};
};

TEST(KodaVector, InitReservesHalfAgainAtOnce) {
    long before = KodaAllocCount();
    KodaVector vector{};
    // Room for 4 becomes 4 + 4 / 2 = 6, in a single allocation. KodaAllocCount counts allocations
    // and does not fall on a free, so the empty vector below must leave it at before + 1.
    ASSERT_EQ(KodaVectorInit(&vector, 16, 4), KODA_OK);
    EXPECT_EQ(vector.magic, VECTOR_MAGIC);
    EXPECT_EQ(vector.elementSize, 16u);
    EXPECT_EQ(vector.count, 0);
    EXPECT_EQ(vector.capacity, 6);
    EXPECT_NE(vector.data, nullptr);
    EXPECT_EQ(KodaAllocCount(), before + 1);
    KodaVectorFree(&vector);

    KodaVector empty{};
    ASSERT_EQ(KodaVectorInit(&empty, 16, 0), KODA_OK);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.capacity, 0);
    EXPECT_EQ(KodaAllocCount(), before + 1);
}

TEST_F(VectorTest, AppendGrowsThroughTheSequenceAndKeepsEveryElement) {
    struct Growth {
        int32_t element;  // 1-based number of the appended element
        int32_t capacity;
    };
    // When the storage is full, the new capacity is the count needed and half of it again, rounded
    // down: 7 + 3 = 10, 11 + 5 = 16, 17 + 8 = 25, 26 + 13 = 39. Thirty elements pass through all
    // four steps.
    constexpr Growth kGrowths[] = {{7, 10}, {11, 16}, {17, 25}, {26, 39}};
    int32_t capacity = vector_.capacity;
    size_t next = 0;
    for (int32_t n = 1; n <= 30; ++n) {
        Item item = MakeItem(n * 10);
        ASSERT_EQ(KodaVectorAppend(&vector_, &item), n - 1);
        if (next < std::size(kGrowths) && kGrowths[next].element == n) {
            capacity = kGrowths[next++].capacity;
        }
        ASSERT_EQ(vector_.capacity, capacity) << "after element " << n;
        ASSERT_EQ(vector_.count, n);
    }
    EXPECT_EQ(next, std::size(kGrowths));
    for (int32_t i = 0; i < 30; ++i) {
        const Item* item = static_cast<const Item*>(KodaVectorAt(&vector_, i));
        ASSERT_NE(item, nullptr);
        Item expected = MakeItem((i + 1) * 10);
        EXPECT_EQ(std::memcmp(item, &expected, sizeof(Item)), 0) << "element " << i;
    }
}

TEST_F(VectorTest, InsertOpensASlotAndAtCountActsAsAppend) {
    Fill({1, 2, 3});
    Item item = MakeItem(9);
    EXPECT_EQ(KodaVectorInsert(&vector_, 1, &item), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{1, 9, 2, 3}));
    item = MakeItem(0);
    EXPECT_EQ(KodaVectorInsert(&vector_, 0, &item), KODA_OK);
    item = MakeItem(7);
    // An index equal to the count is allowed and puts the element at the end.
    EXPECT_EQ(KodaVectorInsert(&vector_, vector_.count, &item), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{0, 1, 9, 2, 3, 7}));
    // A seventh element needs the storage to grow: the moved bytes survive it.
    item = MakeItem(5);
    EXPECT_EQ(KodaVectorInsert(&vector_, 3, &item), KODA_OK);
    EXPECT_EQ(vector_.capacity, 10);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{0, 1, 9, 5, 2, 3, 7}));
}

TEST_F(VectorTest, AnElementOfTheVectorItselfSurvivesGrowthAndShifts) {
    // The first call of each kind needs the storage to grow, which frees the
    // block that the element came from.
    Fill({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(vector_.count, vector_.capacity);
    ASSERT_EQ(KodaVectorAppend(&vector_, KodaVectorAt(&vector_, 0)), 6);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 1}));
    // Three more fill the capacity of 10, so the insertion below has to grow the storage while its
    // source lies in the old block.
    Fill({8, 9, 10});
    ASSERT_EQ(vector_.count, vector_.capacity);
    ASSERT_EQ(KodaVectorInsert(&vector_, 0, KodaVectorAt(&vector_, 2)), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{3, 1, 2, 3, 4, 5, 6, 1, 8, 9, 10}));
    // Without growth, an element behind the insertion point moves up with
    // the tail before it is copied.
    ASSERT_EQ(KodaVectorInsert(&vector_, 1, KodaVectorAt(&vector_, 4)), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{3, 4, 1, 2, 3, 4, 5, 6, 1, 8, 9, 10}));
    // Index 40 is beyond the capacity of 16, so this call grows too. The slot is read straight
    // from data because the count becomes 40, and KodaVectorAt would answer null for it.
    ASSERT_EQ(KodaVectorSet(&vector_, 40, KodaVectorAt(&vector_, 1)), KODA_OK);
    EXPECT_EQ(static_cast<const Item*>(vector_.data)[40].key, 4);
}

TEST_F(VectorTest, RemoveShiftsDownAndPastTheEndChangesNothing) {
    Fill({1, 2, 3});
    // Index 3 equals the count. Insert accepts that index, but Remove has no element there.
    EXPECT_EQ(KodaVectorRemove(&vector_, 3), KODA_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(KodaVectorRemove(&vector_, 100), KODA_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{1, 2, 3}));

    EXPECT_EQ(KodaVectorRemove(&vector_, 0), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(KodaVectorRemove(&vector_, 1), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{2}));
    EXPECT_EQ(KodaVectorRemove(&vector_, 0), KODA_OK);
    EXPECT_EQ(KodaVectorRemove(&vector_, 0), KODA_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(vector_.count, 0);
}

TEST_F(VectorTest, SetOverwritesAndDoesNotCountTheSlotItself) {
    Fill({1, 2, 3});
    Item item = MakeItem(8);
    EXPECT_EQ(KodaVectorSet(&vector_, 1, &item), KODA_OK);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{1, 8, 3}));

    // Beyond the end the count moves up to the index, not past it.
    EXPECT_EQ(KodaVectorSet(&vector_, 8, &item), KODA_OK);
    EXPECT_EQ(vector_.count, 8);
    // Slot 8 was written, so there must be room for nine elements although only eight are counted.
    EXPECT_GE(vector_.capacity, 9);
    EXPECT_EQ(KodaVectorAt(&vector_, 8), nullptr);
}

TEST_F(VectorTest, AtAnswersOnlyForIndexesInUse) {
    Fill({1, 2});
    EXPECT_EQ(KodaVectorAt(&vector_, -1), nullptr);
    // Index 2 lies within the capacity of 6 but not within the count, and the count decides.
    EXPECT_EQ(KodaVectorAt(&vector_, 2), nullptr);
    EXPECT_EQ(KodaVectorAt(&vector_, 1), static_cast<uint8_t*>(vector_.data) + sizeof(Item));
    EXPECT_EQ(KodaVectorAt(nullptr, 0), nullptr);
}

TEST_F(VectorTest, ClearKeepsStorageAndFreeReleasesIt) {
    Fill({1, 2, 3, 4, 5, 6, 7});
    void* storage = vector_.data;
    KodaVectorClear(&vector_);
    EXPECT_EQ(vector_.count, 0);
    EXPECT_EQ(vector_.capacity, 10);
    EXPECT_EQ(vector_.data, storage);
    EXPECT_EQ(KodaVectorAt(&vector_, 0), nullptr);

    // KodaAllocLive falls by one because the storage is a single block. The magic value outlasts
    // the free, so the vector can be used again without another init.
    long live = KodaAllocLive();
    KodaVectorFree(&vector_);
    EXPECT_EQ(KodaAllocLive(), live - 1);
    EXPECT_EQ(vector_.data, nullptr);
    EXPECT_EQ(vector_.count, 0);
    EXPECT_EQ(vector_.capacity, 0);
    EXPECT_EQ(vector_.magic, VECTOR_MAGIC);
    KodaVectorFree(&vector_);  // nothing left to free

    // The vector grows again from nothing.
    Item item = MakeItem(4);
    EXPECT_EQ(KodaVectorAppend(&vector_, &item), 0);
    // One element needed and half of it rounded down: 1 + 0 = 1.
    EXPECT_EQ(vector_.capacity, 1);
    EXPECT_EQ(KodaAllocLive(), live);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{4}));
}

TEST_F(VectorTest, SortThenSearchFindsEachKeyAndOnlyThose) {
    Item probe = MakeItem(3);
    EXPECT_EQ(KodaVectorSearch(&vector_, &probe, CompareItems), nullptr);  // empty

    Fill({42, 7, 19, 3, 25, 11, 30});
    // The search needs this order and the same comparison function. The keys are distinct, so each
    // has exactly one element that can be the answer.
    KodaVectorSort(&vector_, CompareItems);
    EXPECT_EQ(Keys(vector_), (std::vector<int32_t>{3, 7, 11, 19, 25, 30, 42}));
    for (int32_t i = 0; i < vector_.count; ++i) {
        probe = MakeItem(KeyAt(vector_, i));
        EXPECT_EQ(KodaVectorSearch(&vector_, &probe, CompareItems), KodaVectorAt(&vector_, i));
    }
    // One key below the smallest, one between 7 and 11, and one above the largest.
    for (int32_t missing : {0, 8, 43}) {
        probe = MakeItem(missing);
        EXPECT_EQ(KodaVectorSearch(&vector_, &probe, CompareItems), nullptr) << missing;
    }
}

struct VectorSnapshot {
    void* data;
    int32_t count;
    int32_t capacity;
    std::vector<int32_t> keys;
};

VectorSnapshot Snapshot(const KodaVector& vector) {
    // The keys are copied out, so a later change inside the same storage still shows against them.
    return {vector.data, vector.count, vector.capacity, Keys(vector)};
}

void ExpectUnchanged(const KodaVector& vector, const VectorSnapshot& before) {
    EXPECT_EQ(vector.data, before.data);
    EXPECT_EQ(vector.count, before.count);
    EXPECT_EQ(vector.capacity, before.capacity);
    EXPECT_EQ(Keys(vector), before.keys);
}

TEST_F(VectorTest, GrowthWithoutMemoryLogsAndChangesNothing) {
    // Six items fill the capacity, so each call that is to fail below needs a seventh slot.
    Fill({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(vector_.capacity, 6);
    VectorSnapshot before = Snapshot(vector_);
    orthtest::LogCapture log;
    orthtest::AllocFailureGuard guard;
    long live = KodaAllocLive();
    Item item = MakeItem(7);

    // With 1 as the second argument the failure lasts through the four calls below. The init test
    // passes 0, and there only the first allocation fails.
    KodaAllocFailAfter(0, 1);
    EXPECT_EQ(KodaVectorAppend(&vector_, &item), KODA_ERR_NO_MEMORY);
    ExpectUnchanged(vector_, before);
    EXPECT_EQ(KodaVectorInsert(&vector_, 0, &item), KODA_ERR_NO_MEMORY);
    ExpectUnchanged(vector_, before);
    EXPECT_EQ(KodaVectorSet(&vector_, 6, &item), KODA_ERR_NO_MEMORY);
    ExpectUnchanged(vector_, before);
    EXPECT_EQ(KodaVectorReserve(&vector_, 7), KODA_ERR_NO_MEMORY);
    ExpectUnchanged(vector_, before);
    // Room that is already there needs no memory.
    EXPECT_EQ(KodaVectorSet(&vector_, 5, &item), KODA_OK);
    EXPECT_EQ(KodaAllocLive(), live);
    // Ends the failures, so the same append now succeeds and returns index 6.
    KodaAllocFailAfter(-1, 0);

    EXPECT_TRUE(log.Contains("out of memory"));
    EXPECT_EQ(KodaVectorAppend(&vector_, &item), 6);
}

TEST(KodaVector, InitWithoutMemoryLeavesAnEmptyUsableVector) {
    orthtest::AllocFailureGuard guard;
    KodaVector vector{};
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(KodaVectorInit(&vector, 16, 4), KODA_ERR_NO_MEMORY);
    // The failed init must still set the magic value and zero the rest, because the append below
    // makes its first allocation from that state.
    EXPECT_EQ(vector.magic, VECTOR_MAGIC);
    EXPECT_EQ(vector.data, nullptr);
    EXPECT_EQ(vector.count, 0);
    EXPECT_EQ(vector.capacity, 0);

    Item item = MakeItem(1);
    EXPECT_EQ(KodaVectorAppend(&vector, &item), 0);
    KodaVectorFree(&vector);
}

}  // namespace
