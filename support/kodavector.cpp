#include "support/kodavector.h"

#include <assert.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "support/alloc.h"
#include "support/log.h"
#include "support/result.h"

namespace {

[[maybe_unused]] bool IsVector(const KodaVector* vector) {
    return vector != nullptr && vector->magic == VECTOR_MAGIC;
}

uint8_t* Slot(const KodaVector* vector, int32_t index) {
    return static_cast<uint8_t*>(vector->data) +
           static_cast<size_t>(index) * static_cast<size_t>(vector->elementSize);
}

size_t Bytes(const KodaVector* vector, int32_t elements) {
    return static_cast<size_t>(elements) * static_cast<size_t>(vector->elementSize);
}

// Half as much again as asked for keeps appends cheap; capped at the largest
// count the vector can hold.
int32_t GrownCapacity(int32_t wanted) {
    int64_t grown = static_cast<int64_t>(wanted) + wanted / 2;
    return grown > INT32_MAX ? INT32_MAX : static_cast<int32_t>(grown);
}

// The byte offset of `element` in the vector's storage, or -1 when it lies
// elsewhere. An element taken from the vector itself moves when the storage
// grows, so callers find it again by this offset afterwards.
int64_t OffsetInStorage(const KodaVector* vector, const void* element) {
    if (vector->data == nullptr) return -1;
    uintptr_t begin = reinterpret_cast<uintptr_t>(vector->data);
    uintptr_t at = reinterpret_cast<uintptr_t>(element);
    if (at < begin || at - begin >= Bytes(vector, vector->capacity)) return -1;
    return static_cast<int64_t>(at - begin);
}

const void* AtOffset(const KodaVector* vector, int64_t offset) {
    return static_cast<const uint8_t*>(vector->data) + offset;
}

}  // namespace

int16_t KodaVectorInit(KodaVector* vector, uint32_t elementSize, int32_t initialCapacity) {
    assert(vector != nullptr);
    vector->magic = VECTOR_MAGIC;
    vector->data = nullptr;
    vector->elementSize = elementSize;
    vector->count = 0;
    vector->capacity = 0;
    return KodaVectorReserve(vector, initialCapacity);
}

void KodaVectorFree(KodaVector* vector) {
    assert(vector != nullptr);
    if (vector->data == nullptr) return;
    assert(vector->magic == VECTOR_MAGIC);
    KodaFree(vector->data);
    vector->data = nullptr;
    vector->capacity = 0;
    vector->count = 0;
}

int16_t KodaVectorReserve(KodaVector* vector, int32_t wanted) {
    assert(IsVector(vector));
    if (vector->capacity >= wanted) return KODA_OK;

    int32_t capacity = GrownCapacity(wanted);
    uint64_t bytes = static_cast<uint64_t>(capacity) * vector->elementSize;
    void* storage = bytes > SIZE_MAX ? nullptr : KodaMalloc(static_cast<size_t>(bytes));
    if (storage == nullptr) {
        LogWrite("out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    if (vector->data != nullptr) {
        memcpy(storage, vector->data, Bytes(vector, vector->capacity));
        KodaFree(vector->data);
    }
    vector->data = storage;
    vector->capacity = capacity;
    return KODA_OK;
}

int16_t KodaVectorSet(KodaVector* vector, int32_t index, const void* element) {
    assert(IsVector(vector));
    assert(element != nullptr);
    assert(index >= 0);
    if (index == INT32_MAX) return KODA_ERR_NO_MEMORY;  // one slot more than can be counted

    int64_t ownOffset = OffsetInStorage(vector, element);
    int16_t reserved = KodaVectorReserve(vector, index + 1);
    if (reserved != KODA_OK) return reserved;
    // The caller may pass an element that already lives in the storage: find
    // it again after a growth, and move it with memmove.
    if (ownOffset >= 0) element = AtOffset(vector, ownOffset);
    memmove(Slot(vector, index), element, vector->elementSize);
    // The slot itself is not counted: Set overwrites, Append adds the one.
    if (vector->count <= index) vector->count = index;
    return KODA_OK;
}

int32_t KodaVectorAppend(KodaVector* vector, const void* element) {
    assert(IsVector(vector));
    int32_t index = vector->count;
    int16_t result = KodaVectorSet(vector, index, element);
    if (result != KODA_OK) return result;
    vector->count = index + 1;
    return index;
}

int16_t KodaVectorInsert(KodaVector* vector, int32_t index, const void* element) {
    assert(IsVector(vector));
    assert(element != nullptr);
    assert(index >= 0 && index <= vector->count);
    if (vector->count == INT32_MAX) return KODA_ERR_NO_MEMORY;

    int64_t ownOffset = OffsetInStorage(vector, element);
    int16_t reserved = KodaVectorReserve(vector, vector->count + 1);
    if (reserved != KODA_OK) return reserved;
    memmove(Slot(vector, index + 1), Slot(vector, index), Bytes(vector, vector->count - index));
    // An element of the vector itself may have moved with the growth, and one
    // slot up with the tail.
    if (ownOffset >= 0) {
        bool shifted = ownOffset >= static_cast<int64_t>(Bytes(vector, index)) &&
                       ownOffset < static_cast<int64_t>(Bytes(vector, vector->count));
        element = AtOffset(vector, shifted ? ownOffset + vector->elementSize : ownOffset);
    }
    memmove(Slot(vector, index), element, vector->elementSize);
    ++vector->count;
    return KODA_OK;
}

int16_t KodaVectorRemove(KodaVector* vector, int32_t index) {
    assert(IsVector(vector));
    assert(index >= 0);
    if (index >= vector->count) return KODA_ERR_BUFFER_TOO_SMALL;

    memmove(Slot(vector, index), Slot(vector, index + 1), Bytes(vector, vector->count - index - 1));
    --vector->count;
    return KODA_OK;
}

void KodaVectorClear(KodaVector* vector) {
    assert(IsVector(vector));
    vector->count = 0;
}

void* KodaVectorSearch(const KodaVector* vector, const void* key, KodaVectorCompare cmp) {
    assert(IsVector(vector));
    assert(key != nullptr);
    assert(cmp != nullptr);
    if (vector->count <= 0) return nullptr;  // no storage to hand the search
    return bsearch(key, vector->data, static_cast<size_t>(vector->count), vector->elementSize, cmp);
}

void KodaVectorSort(KodaVector* vector, KodaVectorCompare cmp) {
    assert(IsVector(vector));
    assert(cmp != nullptr);
    if (vector->count < 2) return;
    qsort(vector->data, static_cast<size_t>(vector->count), vector->elementSize, cmp);
}

void* KodaVectorAt(const KodaVector* vector, int32_t index) {
    if (vector == nullptr || index < 0 || index >= vector->count) return nullptr;
    return Slot(vector, index);
}
