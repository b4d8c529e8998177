// The one heap entry of the engine. Every engine allocation goes through
// KodaMalloc, so tests can make the Nth allocation from now on fail and
// check the out-of-memory paths.
#ifndef ORTH_SUPPORT_ALLOC_H
#define ORTH_SUPPORT_ALLOC_H

#include <stddef.h>

// Like malloc; null when memory runs out or an injected failure is due.
// A request of 0 bytes still returns a unique non-null block.
void* KodaMalloc(size_t size);
// Like calloc for count elements of size bytes each (overflow gives null).
void* KodaCalloc(size_t count, size_t size);
// Like free; null is ignored.
void KodaFree(void* block);

// Test hooks. KodaAllocFailAfter(n) makes the allocation after the next n
// succeed fail (n = 0: the very next one fails), and every later one too
// when `sticky` is non-zero, or only that one when it is zero. A negative n
// turns injection off. KodaAllocCount counts the successful allocations
// since the last KodaAllocResetCount; KodaAllocLive is the number of blocks
// allocated and not yet freed.
void KodaAllocFailAfter(long n, int sticky);
// The failures injected since the last KodaAllocFailAfter.
long KodaAllocFailures(void);
long KodaAllocCount(void);
void KodaAllocResetCount(void);
long KodaAllocLive(void);

#endif
