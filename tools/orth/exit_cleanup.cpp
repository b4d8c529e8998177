// The list of temporary files is a fixed table, so that the signal handler
// reads it without allocating or locking: a slot holds a name once its
// state says so, and the handler removes only such slots.
#include "exit_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace orthtool {
namespace {

// Room for a name, as long as the engine's temporary names.
constexpr size_t kNameRoom = 4160;
// More than one command ever holds at once.
constexpr int kSlots = 16;

enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    bool folder = false;
    char name[kNameRoom] = "";
};

Slot slots[kSlots];
std::atomic<SignalRestorer> restorer{nullptr};
std::atomic<bool> installed{false};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<SignalRestorer>::is_always_lock_free);

// Files first, so that the folders they were in are empty by then.
void RemoveListed() {
    for (bool folders : {false, true}) {
        for (Slot& slot : slots) {
            if (slot.state.load() != kListed || slot.folder != folders) continue;
            HostRemoveNow(slot.name, slot.folder);
            slot.state.store(kFree);
        }
    }
}

extern "C" void EndOnSignal(int signal) {
    if (SignalRestorer restore = restorer.load()) restore();
    RemoveListed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void RemoveAtExit() {
    RemoveListed();
}

}  // namespace

void InstallExitCleanup() {
    if (installed.exchange(true)) return;
    HostCatchEndingSignals(EndOnSignal);
    std::atexit(RemoveAtExit);
}

int ListTemporary(const std::string& path, bool folder) {
    if (path.empty() || path.size() >= kNameRoom) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[i].name, path.c_str(), path.size() + 1);
        slots[i].folder = folder;
        slots[i].state.store(kListed);
        return i;
    }
    return -1;
}

EndingSignalsHeld::EndingSignalsHeld() {
    HostHoldEndingSignals(true);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    HostHoldEndingSignals(false);
}

void ForgetTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

void SetSignalRestorer(SignalRestorer restore) {
    restorer.store(restore);
}

}  // namespace orthtool
