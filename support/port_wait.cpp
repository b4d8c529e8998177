// How long and how often a wait for an update lock goes on: the same bounded
// wait on every host. A waiter tries the lock, sleeps a little (longer each
// time, up to a cap) and tries again, until the lock is granted or the wait
// is over.
#include <atomic>
#include <chrono>
#include <thread>

#include "support/port.h"

namespace {

constexpr int64_t kFirstPauseMicroseconds = 500;
constexpr int64_t kLongestPauseMicroseconds = 20000;

std::atomic<int32_t> lockWaitMilliseconds{PORT_LOCK_WAIT_MS};

int64_t NowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void PortSetLockWait(int32_t milliseconds) {
    lockWaitMilliseconds.store(milliseconds < 0 ? 0 : milliseconds);
}

int32_t PortLockWait(void) {
    return lockWaitMilliseconds.load();
}

void PortLockWaitBegin(PortLockWaiter* waiter) {
    waiter->deadline = NowMicroseconds() + int64_t{PortLockWait()} * 1000;
    waiter->pause = kFirstPauseMicroseconds;
}

int16_t PortLockWaitMore(PortLockWaiter* waiter) {
    int64_t left = waiter->deadline - NowMicroseconds();
    if (left <= 0) return 0;
    int64_t pause = waiter->pause < left ? waiter->pause : left;
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    waiter->pause = waiter->pause * 2 < kLongestPauseMicroseconds ? waiter->pause * 2
                                                                  : kLongestPauseMicroseconds;
    return 1;
}
