// The engine lock, the session table and the guards that let each
// session's calls in one at a time.
#include "engine/session.h"

#include <mutex>
#include <new>

#include "engine/checkcache.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"

// A session's guard: held by the call that runs on the session, waited for
// by the session's other calls. It lives on the heap, apart from the record
// that the table moves, so that a waiting call can find it again.
//
// Why one mutex and no count of holders is enough:
// - A call takes `calls` while it holds the engine lock and has found the
//   session open; when it is free (the usual case) that is all, and the
//   call's end is a plain unlock.
// - Only a call that holds `calls` closes the session, and it does so under
//   the engine lock: it sets `closed` and takes the guard out of the record,
//   so no later call can find the guard.
// - A call that finds `calls` taken counts itself in `waiters` under the
//   engine lock, waits outside it, and takes the engine lock again before it
//   looks at `closed`. Whoever leaves a closed guard while holding the
//   engine lock and sees no waiter is the last user and frees it: no other
//   call can be waiting, and none can start to.
// - A call that only unlocks may have the guard freed right after by the
//   call it let in (that one closes and finds no waiter): a mutex may be
//   destroyed as soon as it is unlocked, even while the unlocking call
//   returns, which is the pattern of every reference-counted object with a
//   lock inside it.
// `waiters` is read and written only under the engine lock, `closed` only by
// calls that hold `calls`.
struct SessionGuard {
    std::mutex calls;
    int32_t waiters = 0;
    bool closed = false;
};

namespace {

constexpr int32_t kInitialSessionSlots = 4;
// Ids are signed 16-bit numbers: no table may hold more slots than that.
constexpr int32_t kMaxSlots = 32768;

std::mutex engineMutex;
thread_local int32_t engineLockDepth = 0;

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

// Leaves a closed guard, with the engine lock held: the last call out frees
// it.
void LeaveClosedGuard(SessionGuard* guard) {
    bool last = guard->waiters == 0;
    guard->calls.unlock();
    if (last) DestroyGuard(guard);
}

}  // namespace

SessionScope::SessionScope(int16_t sessionId, const char* operation) {
    if (SessionRecord* session = SessionLookup(sessionId)) {
        SessionGuard* guard = session->guard;
        if (guard->calls.try_lock()) {
            guard_ = guard;
            session_ = session;
        } else {
            // Another call on the session runs: wait for it outside the
            // engine lock, then look again, since the session may have been
            // closed (and the table moved) meanwhile.
            ++guard->waiters;
            lock_.Leave();
            guard->calls.lock();
            lock_.Enter();
            --guard->waiters;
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
        guard_->calls.unlock();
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
