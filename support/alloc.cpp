#include "support/alloc.h"

#include <atomic>
#include <cstdlib>

namespace {

// The counts are kept in shards, each on a cache line of its own, and every
// thread counts in one shard: threads that allocate at once neither lose a
// count nor wait for one another's cache lines. A count is the sum over the
// shards.
constexpr unsigned kShards = 16;

struct alignas(64) Shard {
    std::atomic<long> allocated{0};
    std::atomic<long> freed{0};
};

Shard shards[kShards];
std::atomic<unsigned> nextShard{0};
thread_local unsigned threadShard = nextShard.fetch_add(1) % kShards;

alignas(64) std::atomic<long> failCountdown{
    -1};  // allocations left before the injected failure; -1: off
std::atomic<bool> failSticky{false};
std::atomic<long> failuresInjected{0};  // since the last KodaAllocFailAfter
std::atomic<long> countBase{0};         // the allocations counted before the last reset

bool InjectedFailureDue() {
    long left = failCountdown.load(std::memory_order_relaxed);
    while (left >= 0) {
        long next = left > 0 ? left - 1 : (failSticky.load() ? 0 : -1);
        if (!failCountdown.compare_exchange_weak(left, next)) continue;
        if (left != 0) return false;
        failuresInjected.fetch_add(1);
        return true;
    }
    return false;
}

void Counted(void* block) {
    if (block != nullptr) shards[threadShard].allocated.fetch_add(1, std::memory_order_relaxed);
}

long Allocated() {
    long sum = 0;
    for (const Shard& shard : shards) sum += shard.allocated.load();
    return sum;
}

long Freed() {
    long sum = 0;
    for (const Shard& shard : shards) sum += shard.freed.load();
    return sum;
}

}  // namespace

void* KodaMalloc(size_t size) {
    if (InjectedFailureDue()) return nullptr;
    void* block = std::malloc(size == 0 ? 1 : size);
    Counted(block);
    return block;
}

void* KodaCalloc(size_t count, size_t size) {
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    if (InjectedFailureDue()) return nullptr;
    size_t total = count * size;
    void* block = std::calloc(total == 0 ? 1 : total, 1);
    Counted(block);
    return block;
}

void KodaFree(void* block) {
    if (block == nullptr) return;
    shards[threadShard].freed.fetch_add(1, std::memory_order_relaxed);
    std::free(block);
}

void KodaAllocFailAfter(long n, int sticky) {
    failuresInjected.store(0);
    failSticky.store(sticky != 0);
    failCountdown.store(n < 0 ? -1 : n);
}

long KodaAllocCount(void) {
    return Allocated() - countBase.load();
}
void KodaAllocResetCount(void) {
    countBase.store(Allocated());
}
long KodaAllocLive(void) {
    return Allocated() - Freed();
}

long KodaAllocFailures(void) {
    return failuresInjected.load();
}
