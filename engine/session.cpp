// The engine lock, the session table and the guards that let each
// session's calls in one at a time.
#include "engine/session.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "engine/checkcache.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"

// A session's guard: held by the call that runs on the session, waited for
// by the session's other calls. It lives on the heap, apart from the record
// that the table moves, so that a waiting call can find it again.
//
// Taking it costs one compare-and-swap and leaving it one exchange, and why
// that is enough:
// - A call takes the guard (`state` from kFree to kHeld) only while it holds
//   the engine lock and has found the session open. Every change of `state`
//   but the one that frees it is made under the engine lock.
// - A call that finds the guard held counts itself in `waiters`, marks the
//   guard kAwaited and sleeps on guardFreed, which lets go of the engine lock;
//   it holds the engine lock from its look at `state` until it sleeps.
// - The call that leaves frees `state` with one exchange and, when it was
//   kAwaited, takes the engine lock to wake the sleepers. It takes it after
//   the exchange, so after the waiter's mark and so while that waiter
//   sleeps: no wake-up is lost. After the exchange it touches only the
//   engine lock and guardFreed, which live as long as the process.
// - Only the call that holds the guard closes the session, and it does so
//   under the engine lock: it sets `closed` and takes the guard out of the
//   record, so no later call can find it. A waiter that wakes to a closed
//   guard finds the session gone. Whoever leaves a closed guard with the
//   engine lock held and sees no waiter is its last user and frees it.
// `waiters` is read and written only under the engine lock, `closed` only by
// calls that hold the guard.
struct SessionGuard {
    std::atomic<int32_t> state{0};  // kFree, kHeld or kAwaited
    int32_t waiters = 0;
    bool closed = false;
};

namespace {

constexpr int32_t kInitialSessionSlots = 4;
// Ids are signed 16-bit numbers: no table may hold more slots than that.
constexpr int32_t kMaxSlots = 32768;

std::mutex engineMutex;
thread_local int32_t engineLockDepth = 0;
// Where calls wait for a session's guard, with the engine lock let go.
std::condition_variable guardFreed;

// A guard's states.
constexpr int32_t kFree = 0;
constexpr int32_t kHeld = 1;
constexpr int32_t kAwaited = 2;  // held, and a call waits for it

KodaVector sessionTable;  // of SessionRecord; the index is the session id
int32_t sessionTableReady = 0;

void DestroyGuard(SessionGuard* guard) {
    guard->~SessionGuard();
    KodaFree(guard);
}

LexiconRecord** AllocateLexiconList(int32_t entries) {
    return static_cast<LexiconRecord**>(
        KodaMalloc(sizeof(LexiconRecord*) * static_cast<size_t>(entries)));
}

// Points the session's list at its slots, which an append may have moved.
void FillLexiconList(SessionRecord* session) {
    int32_t count = session->lexicons.count;
    for (int32_t i = 0; i < count; ++i) session->lexiconList[i] = SessionLexiconAt(session, i);
    session->lexiconList[count] = nullptr;
}

bool AnySessionOpen() {
    for (int32_t i = 0; i < sessionTable.count; ++i) {
        if (SessionAt(i)->inUse != 0) return true;
    }
    return false;
}

}  // namespace

int32_t EngineLockEnter(void) {
    if (engineLockDepth++ == 0) engineMutex.lock();
    return 0;
}

void EngineLockLeave(int32_t /*token*/) {
    if (engineLockDepth > 0 && --engineLockDepth == 0) engineMutex.unlock();
}

int32_t EngineLockDepth(void) {
    return engineLockDepth;
}

int32_t EngineInit(int32_t /*a*/, int32_t /*b*/) {
    return 1;
}

SessionRecord* SessionLookup(int16_t sessionId) {
    if (sessionTableReady == 0) return nullptr;
    SessionRecord* session = SessionAt(sessionId);
    if (session == nullptr || session->inUse == 0) return nullptr;
    return session;
}

LexiconRecord** SessionLexicons(SessionRecord* session) {
    return session->lexiconList;
}

int16_t SessionLexiconsCreate(SessionRecord* session, int32_t slots) {
    session->lexiconList = AllocateLexiconList(slots + 1);
    if (session->lexiconList == nullptr) return KODA_ERR_NO_MEMORY;
    session->lexiconListRoom = slots + 1;
    FillLexiconList(session);
    return KODA_OK;
}

void SessionLexiconsFree(SessionRecord* session) {
    KodaFree(session->lexiconList);
    session->lexiconList = nullptr;
    session->lexiconListRoom = 0;
}

CheckCache* SessionCheckCache(SessionRecord* session) {
    return session->checkCache;
}

LexiconRecord* SessionLexicon(int16_t sessionId, int16_t lexId) {
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) return nullptr;
    return SessionLexiconAt(session, lexId);
}

namespace {

// Takes a free guard; called with the engine lock held.
bool TryTakeGuard(SessionGuard* guard) {
    int32_t expected = kFree;
    return guard->state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire);
}

// Waits for the guard and takes it; called with the engine lock held, which
// this call holds again on return.
void WaitForGuard(SessionGuard* guard) {
    ++guard->waiters;
    for (;;) {
        int32_t seen = guard->state.load(std::memory_order_relaxed);
        if (seen == kFree) {
            // Others still waiting must be woken when this call leaves.
            int32_t taken = guard->waiters > 1 ? kAwaited : kHeld;
            if (guard->state.compare_exchange_strong(seen, taken, std::memory_order_acquire)) break;
            continue;
        }
        if (engineLockDepth > 1) {
            // An outer call of this thread holds the engine lock: it is not
            // this call's to let go, so this call looks again until the
            // guard is free, which needs no engine lock unless it is marked.
            std::this_thread::yield();
            continue;
        }
        if (seen == kHeld &&
            !guard->state.compare_exchange_strong(seen, kAwaited, std::memory_order_relaxed)) {
            continue;
        }
        std::unique_lock<std::mutex> engine(engineMutex, std::adopt_lock);
        guardFreed.wait(engine);
        engine.release();
    }
    --guard->waiters;
}

// Frees the guard and wakes the calls that wait for it. The guard itself is
// not touched after the exchange (see SessionGuard).
void FreeGuard(SessionGuard* guard) {
    if (guard->state.exchange(kFree, std::memory_order_acq_rel) != kAwaited) return;
    EngineLockEnter();
    guardFreed.notify_all();
    EngineLockLeave(0);
}

// Leaves a closed guard, with the engine lock held: the last call out frees
// it.
void LeaveClosedGuard(SessionGuard* guard) {
    if (guard->waiters == 0) {
        DestroyGuard(guard);
    } else {
        FreeGuard(guard);
    }
}

}  // namespace

SessionScope::SessionScope(int16_t sessionId, const char* operation) {
    if (SessionRecord* session = SessionLookup(sessionId)) {
        SessionGuard* guard = session->guard;
        if (TryTakeGuard(guard)) {
            guard_ = guard;
            session_ = session;
        } else {
            // Another call on the session runs: wait for it, then look
            // again, since the session may have been closed (and the table
            // moved) meanwhile.
            WaitForGuard(guard);
            if (guard->closed) {
                LeaveClosedGuard(guard);
            } else {
                guard_ = guard;
                session_ = SessionLookup(sessionId);
            }
        }
    }
    if (session_ == nullptr) {
        LogWrite("%s: bad session id %hd", operation, static_cast<short>(sessionId));
    }
}

SessionScope::~SessionScope() {
    if (guard_ == nullptr) return;
    if (!guard_->closed) {
        FreeGuard(guard_);
        return;
    }
    // This call closed the session; it frees the guard unless a call waits.
    lock_.Enter();
    LeaveClosedGuard(guard_);
}

int16_t SessionGuardCreate(SessionRecord* session) {
    void* block = KodaMalloc(sizeof(SessionGuard));
    if (block == nullptr) return KODA_ERR_NO_MEMORY;
    session->guard = new (block) SessionGuard();
    return KODA_OK;
}

void SessionGuardClose(SessionRecord* session) {
    SessionGuard* guard = session->guard;
    session->guard = nullptr;
    // The closing call holds the guard: it is freed when that call ends.
    if (guard != nullptr) guard->closed = true;
}

int16_t SessionTableEnsure() {
    if (sessionTableReady != 0) return KODA_OK;
    if (KodaVectorInit(&sessionTable, sizeof(SessionRecord), kInitialSessionSlots) < 0) {
        KodaVectorFree(&sessionTable);
        return KODA_ERR_NO_MEMORY;
    }
    sessionTableReady = 1;
    return KODA_OK;
}

int32_t SessionTableTakeSlot() {
    for (int32_t i = 0; i < sessionTable.count; ++i) {
        if (SessionAt(i)->inUse == 0) return i;
    }
    if (sessionTable.count >= kMaxSlots) return KODA_ERR_NO_MEMORY;
    SessionRecord blank{};
    int32_t index = KodaVectorAppend(&sessionTable, &blank);
    return index < 0 ? KODA_ERR_NO_MEMORY : index;
}

SessionRecord* SessionAt(int32_t index) {
    return static_cast<SessionRecord*>(KodaVectorAt(&sessionTable, index));
}

void SessionTableReleaseIfUnused() {
    if (sessionTableReady == 0 || AnySessionOpen()) return;
    KodaVectorFree(&sessionTable);
    sessionTableReady = 0;
}

LexiconRecord* SessionLexiconAt(SessionRecord* session, int32_t index) {
    return static_cast<LexiconRecord*>(KodaVectorAt(&session->lexicons, index));
}

LexiconRecord* SessionFindLexicon(SessionRecord* session, int16_t lexId) {
    LexiconRecord* lex = SessionLexiconAt(session, lexId);
    if (lex == nullptr || lex->kind == LEX_KIND_FREE) return nullptr;
    return lex;
}

int32_t SessionTakeLexiconSlot(SessionRecord* session) {
    for (int32_t i = 0; i < session->lexicons.count; ++i) {
        if (SessionLexiconAt(session, i)->kind == LEX_KIND_FREE) return i;
    }
    if (session->lexicons.count >= kMaxSlots) return KODA_ERR_NO_MEMORY;
    // A list with room for the new slot is found first, so that a slot is
    // never added without one; it grows as the slots do, by doubling.
    int32_t needed = session->lexicons.count + 2;
    if (needed > session->lexiconListRoom) {
        int32_t room =
            needed > 2 * session->lexiconListRoom ? needed : 2 * session->lexiconListRoom;
        LexiconRecord** larger = AllocateLexiconList(room);
        if (larger == nullptr) return KODA_ERR_NO_MEMORY;
        KodaFree(session->lexiconList);  // slots are only added here: no one reads it now
        session->lexiconList = larger;
        session->lexiconListRoom = room;
    }
    LexiconRecord blank{};
    int32_t index = KodaVectorAppend(&session->lexicons, &blank);
    FillLexiconList(session);  // the append may have moved every record
    return index < 0 ? KODA_ERR_NO_MEMORY : index;
}
