// The key map finds a segment exactly where the binary search over the index
// does, and is made only over keys that ascend.
#include "engine/clexkeymap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/clex.h"

namespace {

using Key = std::array<uint8_t, 3>;

const uint8_t* KeyAt(void* owner, int32_t index) {
    return (*static_cast<std::vector<Key>*>(owner))[static_cast<size_t>(index)].data();
}

int32_t Search(std::vector<Key>* keys, const Key& key) {
    ClexSegmentSource source = {
        keys,   static_cast<int32_t>(keys->size()), KeyAt, nullptr, nullptr, 1, nullptr, nullptr,
        nullptr};
    return ClexFindSegment(&source, key.data());
}

TEST(ClexKeyMap, FindsWhatTheBinarySearchFinds) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t count : {1u, 2u, 3u, 100u, 5000u, 65535u}) {
        SCOPED_TRACE(count);
        std::vector<Key> keys;
        while (keys.size() < count) {
            keys.push_back({static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                            static_cast<uint8_t>(count < 100 ? 0 : byte(random))});
            if (keys.size() == count) {
                std::sort(keys.begin(), keys.end());
                keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            }
        }
        ClexKeyMap* map = ClexKeyMapBuild(&keys, static_cast<int32_t>(keys.size()), KeyAt);
        ASSERT_NE(map, nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(ClexKeyMapFind(map, keys[i].data()), static_cast<int32_t>(i));
        }
        for (int probe = 0; probe < 2000; ++probe) {
            Key key = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                       static_cast<uint8_t>(byte(random))};
            EXPECT_EQ(ClexKeyMapFind(map, key.data()), Search(&keys, key));
        }
        ClexKeyMapFree(map);
    }
}

// A binary search over keys out of order may miss one that is there: no
// map could answer alike, so none is made.
TEST(ClexKeyMap, KeysOutOfOrderOrRepeatedGetNoMap) {
    for (std::vector<Key> keys :
         {std::vector<Key>{{'w', 'a', 'l'}, {'w', 'a', 'b'}},
          std::vector<Key>{{'w', 'a', 'l'}, {'w', 'a', 'l'}}, std::vector<Key>{}}) {
        EXPECT_EQ(ClexKeyMapBuild(&keys, static_cast<int32_t>(keys.size()), KeyAt), nullptr);
    }
}

}  // namespace
