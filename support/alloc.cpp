#include "support/alloc.h"

#include <cstdlib>

namespace {

long failCountdown = -1;  // allocations left before the injected failure; -1: off
bool failSticky = false;
long successCount = 0;
long liveBlocks = 0;

bool InjectedFailureDue() {
    if (failCountdown < 0) return false;
    if (failCountdown > 0) {
        --failCountdown;
        return false;
    }
    if (!failSticky) failCountdown = -1;
    return true;
}

}  // namespace

extern "C" void* KodaMalloc(size_t size) {
    if (InjectedFailureDue()) return nullptr;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        ++successCount;
        ++liveBlocks;
    }
    return block;
}

extern "C" void* KodaCalloc(size_t count, size_t size) {
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    if (InjectedFailureDue()) return nullptr;
    size_t total = count * size;
    void* block = std::calloc(total == 0 ? 1 : total, 1);
    if (block != nullptr) {
        ++successCount;
        ++liveBlocks;
    }
    return block;
}

extern "C" void KodaFree(void* block) {
    if (block == nullptr) return;
    --liveBlocks;
    std::free(block);
}

extern "C" void KodaAllocFailAfter(long n, int sticky) {
    failCountdown = n < 0 ? -1 : n;
    failSticky = sticky != 0;
}

extern "C" long KodaAllocCount(void) { return successCount; }
extern "C" void KodaAllocResetCount(void) { successCount = 0; }
extern "C" long KodaAllocLive(void) { return liveBlocks; }
