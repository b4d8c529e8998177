// Shared set-up of the engine interface tests: every test starts from a
// process with no session open and must end the same way, with every block
// it allocated freed and the engine lock left as often as it was entered.
#ifndef ORTH_TESTS_API_FIXTURE_H
#define ORTH_TESTS_API_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
#include "support/alloc.h"
#include "testutil.h"

namespace orthtest {

// More sessions than any test opens: the ids the fixture sweeps at the end.
constexpr int16_t kSessionSweep = 64;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        liveAtStart_ = KodaAllocLive();
        ASSERT_EQ(SessionLookup(0), nullptr) << "a session was left open before this test";
    }

    void TearDown() override {
        KodaAllocFailAfter(-1, 0);
        for (int16_t id = 0; id < kSessionSweep; ++id) {
            if (SessionLookup(id) != nullptr) KODA_CloseSession(id);
        }
        EXPECT_EQ(EngineLockDepth(), 0);
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "blocks leaked";
    }

    // Opens a session that the test expects to get.
    static int16_t Open() {
        int16_t id = KODA_OpenSession();
        EXPECT_GE(id, 0);
        return id;
    }

    long liveAtStart_ = 0;
};

// The logged messages that begin with `prefix`, in order.
inline std::vector<std::string> LinesStartingWith(const LogCapture& log,
                                                  const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : log.Lines()) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

}  // namespace orthtest

#endif
