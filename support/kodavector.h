// KodaVector: the engine's one growable array of fixed-size elements, stored
// by value and copied as raw bytes. Element addresses change whenever the
// vector grows: keep indexes, not pointers, across any call that may grow it.
// Set, Append and Insert may be handed one of the vector's own elements.
#ifndef ORTH_SUPPORT_KODAVECTOR_H
#define ORTH_SUPPORT_KODAVECTOR_H

#include <stdint.h>

#include <type_traits>

#define VECTOR_MAGIC 0x1649C2BCu

struct KodaVector {
    uint32_t magic;
    void* data;  // owned; null until the first growth and after KodaVectorFree
    uint32_t elementSize;
    int32_t count;
    int32_t capacity;
};
static_assert(std::is_trivially_copyable_v<KodaVector>);

// Compares a key (first argument) with an element, or two elements.
typedef int (*KodaVectorCompare)(const void* a, const void* b);

int16_t KodaVectorInit(KodaVector* vector, uint32_t elementSize, int32_t initialCapacity);
void KodaVectorFree(KodaVector* vector);
int16_t KodaVectorReserve(KodaVector* vector, int32_t wanted);
int16_t KodaVectorSet(KodaVector* vector, int32_t index, const void* element);
// The new element's index, or a negative result code.
int32_t KodaVectorAppend(KodaVector* vector, const void* element);
int16_t KodaVectorInsert(KodaVector* vector, int32_t index, const void* element);
int16_t KodaVectorRemove(KodaVector* vector, int32_t index);
void KodaVectorClear(KodaVector* vector);
void* KodaVectorSearch(const KodaVector* vector, const void* key, KodaVectorCompare cmp);
void KodaVectorSort(KodaVector* vector, KodaVectorCompare cmp);
// Element `index` if 0 <= index < count, else null.
void* KodaVectorAt(const KodaVector* vector, int32_t index);

#endif
