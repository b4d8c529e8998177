// The fault-injection harness of the tests: it fails the 1st, 2nd, 3rd ...
// allocation (through the allocation hook of support/alloc.h) or file
// operation (through the I/O hook of support/port.h) of an operation, once
// (transient) or from then on (persistent), until a run of the operation
// meets no fault at all: then every site the operation reaches has been
// failed once. After each run it checks that nothing the run allocated is
// left and that the engine lock was left as often as it was entered; the
// test checks the operation's documented result and what it left behind.
//
//   faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kTransient);
//   while (sweep.Next()) {
//       ... set up without faults ...
//       sweep.Arm();
//       int16_t result = Operation();
//       sweep.Disarm();
//       if (sweep.Faulted()) ... the documented failure, nothing changed ...
//       ... tear down ...
//       sweep.Finish();
//   }
//
// Each sweep logs the sites it reached ("faultsim: <test>: 12 allocation
// sites (transient)"), so that a run of the suite tells how many it covers.
#ifndef ORTH_TESTS_FAULTSIM_H
#define ORTH_TESTS_FAULTSIM_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/api.h"
#include "engine/session.h"
#include "support/alloc.h"
#include "support/port.h"

namespace faultsim {

enum Target { kAllocation, kIo };
enum Mode { kTransient, kPersistent };

class Sweep {
  public:
    // `operations`: the PORT_IO_ kinds an I/O sweep fails. `limit`: the most
    // runs a sweep may take; an operation that still meets a fault after as
    // many is a test failure.
    explicit Sweep(Target target, Mode mode = kTransient, uint32_t operations = PORT_IO_ALL,
                   long limit = 5000)
        : target_(target), mode_(mode), operations_(operations), limit_(limit) {}
    ~Sweep() {
        Off();
        if (n_ >= 0 && !faulted_) Report();
    }
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    // Starts the next run; false once the last run met no fault.
    bool Next() {
        if (n_ >= 0 && !faulted_) return false;
        if (n_ + 1 >= limit_) {
            ADD_FAILURE() << "still failing after " << limit_ << " injected faults";
            return false;
        }
        ++n_;
        faulted_ = false;
        armed_ = false;
        liveAtStart_ = KodaAllocLive();
        lockAtStart_ = EngineLockDepth();
        return true;
    }

    // From here on the nth site fails (and every later one when persistent).
    void Arm() {
        armed_ = true;
        if (target_ == kAllocation) {
            KodaAllocResetCount();
            KodaAllocFailAfter(n_, mode_ == kPersistent ? 1 : 0);
        } else {
            PortIoFailAfter(n_, mode_ == kPersistent ? 1 : 0, operations_);
        }
    }

    // Ends the faulty stretch; true when a fault was injected in it.
    bool Disarm() {
        if (!armed_) return faulted_;
        armed_ = false;
        if (target_ == kAllocation) {
            faulted_ = KodaAllocFailures() > 0;
            sites_ = KodaAllocCount() + KodaAllocFailures();
        } else {
            faulted_ = PortIoFailures() > 0;
            sites_ = PortIoReached();
        }
        Off();
        return faulted_;
    }

    bool Faulted() const { return faulted_; }
    long n() const { return n_; }
    // The sites the last run reached; after the clean run, all of them.
    long Sites() const { return sites_; }

    // Ends the run: nothing allocated since Next() is left, and the engine
    // lock stands where it stood.
    void Finish() {
        Disarm();
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "blocks leaked after " << Describe();
        EXPECT_EQ(EngineLockDepth(), lockAtStart_) << "engine lock unbalanced after " << Describe();
    }

    // "allocation 3 (transient)", for messages.
    std::string Describe() const {
        return std::string(target_ == kAllocation ? "allocation " : "I/O operation ") +
               std::to_string(n_) + (mode_ == kPersistent ? " (persistent)" : " (transient)");
    }

  private:
    void Off() {
        KodaAllocFailAfter(-1, 0);
        PortIoFailAfter(-1, 0, 0);
    }

    void Report() const {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::printf("faultsim: %s.%s: %ld %s sites (%s)\n",
                    test != nullptr ? test->test_suite_name() : "?",
                    test != nullptr ? test->name() : "?", sites_,
                    target_ == kAllocation ? "allocation" : "I/O",
                    mode_ == kPersistent ? "persistent" : "transient");
    }

    Target target_;
    Mode mode_;
    uint32_t operations_;
    long limit_;
    long n_ = -1;
    bool armed_ = false;
    bool faulted_ = false;
    long sites_ = 0;
    long liveAtStart_ = 0;
    int32_t lockAtStart_ = 0;
};

// After a fault the session still serves: a word added to a new memory
// lexicon is accepted, and the lexicon closes again.
inline void ExpectSessionWorks(int16_t sessionId) {
    int16_t lex = KODA_CreateLex(sessionId, nullptr, KODA_DEFAULT_LANGUAGE);
    ASSERT_GE(lex, 0) << "the session no longer creates lexicons";
    EXPECT_EQ(KODA_AddToLex(sessionId, lex, "faultsimword", KODA_ACTION_IGNORE, nullptr), KODA_OK);
    EXPECT_EQ(KODA_CheckWord(sessionId, "faultsimword", nullptr, 0), KODA_CHECK_OK);
    EXPECT_EQ(KODA_CloseLex(sessionId, lex), KODA_OK);
}

}  // namespace faultsim

#endif
