// The engine lock and the process-wide session table: sessions by id, their
// lexicon slots, and the one way every entry point enters the engine and
// finds its session (SessionScope).
//
// Threads: the engine lock is a real lock over the session table. The table
// and the session records in it (their fields, the headers of their
// vectors) are read and written only while it is held, since the table moves
// its records whenever it grows. What a session owns beyond its record (its
// lexicon records, their files and caches, a compression run) belongs to
// that session's calls alone: a session's own calls take its guard and so
// run one at a time, while calls on different sessions run side by side
// once they have left the engine lock.
//
// Records live by value in KodaVectors that move when they grow, so nothing
// keeps a pointer to a session or lexicon record past a call that may add a
// slot.
#ifndef ORTH_ENGINE_SESSION_H
#define ORTH_ENGINE_SESSION_H

#include <stdint.h>

#include <type_traits>

#include "engine/lexicon.h"
#include "support/kodavector.h"

struct LexSqContext;  // a compression run (engine/lexsq.h)
struct SessionGuard;  // lets a session's calls in one at a time (engine/session.cpp)
struct CheckCache;    // recent word checks (engine/checkcache.h)

// An open text block of the block-checking interface, which no exported
// function reaches; sessions keep an (empty) vector of them. Reached only by
// a block interface (open a caller's buffer, check it block by block with an
// editable cursor) that a later export would add.
struct BlockRecord {
    char* text;
    int32_t size;
    int32_t cursor;
    uint16_t ownsText;
    uint16_t flags;
};
static_assert(std::is_trivially_copyable_v<BlockRecord>);

struct SessionRecord {
    uint16_t inUse;
    KodaVector lexicons;  // of LexiconRecord; the index is the lexicon id
    KodaVector blocks;    // of BlockRecord
    uint16_t language;
    LexSqContext* compressor;  // owned; null unless a compression run was started
    uint32_t options;
    SessionGuard* guard;  // owned; set while the session is open
    // Owned, allocated when the session opens; null when it could not be:
    // the session's checks then go uncached (engine/checkcache.h).
    CheckCache* checkCache;
    // Owned: the session's lexicon records in slot order and a null (see
    // SessionLexicons), with room for lexiconListRoom entries.
    LexiconRecord** lexiconList;
    int32_t lexiconListRoom;
};
static_assert(std::is_trivially_copyable_v<SessionRecord>);

// The engine lock: one process-wide lock, which a thread that holds it may
// enter again (each thread's entries are counted, and the lock is released
// when they are all left). The token is always 0.
int32_t EngineLockEnter(void);
void EngineLockLeave(int32_t token);
// For tests: the calling thread's nesting depth, 0 whenever it runs no
// engine call.
int32_t EngineLockDepth(void);
int32_t EngineInit(int32_t a, int32_t b);

// The open session with this id, or null. The pointer is valid only until
// the session table grows (the next KODA_OpenSession), so only while the
// engine lock is held where other threads may use the engine.
SessionRecord* SessionLookup(int16_t sessionId);
// The session's lexicon records in slot order, ended by a null: what checking
// and suggesting ask, free slots included (they answer nothing). The list is
// the session's own, allocated with the session for its first slots and
// made again whenever a slot is added (SessionTakeLexiconSlot), so that
// reading it allocates nothing. It stays valid until the session's next
// lexicon open or create, or its close.
LexiconRecord** SessionLexicons(SessionRecord* session);
// The list's first storage, when the session opens: KODA_OK or
// KODA_ERR_NO_MEMORY. SessionLexiconsFree frees it at the close.
int16_t SessionLexiconsCreate(SessionRecord* session, int32_t slots);
void SessionLexiconsFree(SessionRecord* session);

// The session's cache of recent word checks; null when it could not be
// allocated (checks then go uncached). Call with the engine lock held.
CheckCache* SessionCheckCache(SessionRecord* session);

// For tests: the session's lexicon record with this id (kind 0 included), or
// null when the id is out of range.
LexiconRecord* SessionLexicon(int16_t sessionId, int16_t lexId);

// Holds the engine lock for a scope; Leave() lets an operation drop it
// early (before calling into a lexicon) without leaving it twice, and
// Enter() takes it again.
class EngineLock {
  public:
    EngineLock() : token_(EngineLockEnter()) {}
    ~EngineLock() { Leave(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    void Enter() {
        if (held_) return;
        token_ = EngineLockEnter();
        held_ = true;
    }
    void Leave() {
        if (!held_) return;
        held_ = false;
        EngineLockLeave(token_);
    }

  private:
    int32_t token_;
    bool held_ = true;
};

// How every session operation begins: it enters the engine lock, looks its
// session up and takes the session's guard, waiting while another call on
// the same session runs; a session that is not open (or was closed while
// this call waited) is logged as "<operation>: bad session id <id>" and
// session() is null. The guard is held until the scope ends; session() is
// valid only until Leave().
class SessionScope {
  public:
    SessionScope(int16_t sessionId, const char* operation);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    SessionRecord* session() const { return session_; }
    void Leave() { lock_.Leave(); }

  private:
    EngineLock lock_;
    SessionRecord* session_ = nullptr;
    SessionGuard* guard_ = nullptr;
};

// The session table itself, for opening and closing sessions, called with
// the engine lock held. The table exists only while some session is open.
// Sets the table up if it is not; KODA_OK or KODA_ERR_NO_MEMORY.
int16_t SessionTableEnsure();
// The index of the lowest free session slot, appending one when every slot
// is taken; negative when memory runs out.
int32_t SessionTableTakeSlot();
SessionRecord* SessionAt(int32_t index);
// Gives a session being opened its guard; KODA_OK or KODA_ERR_NO_MEMORY.
int16_t SessionGuardCreate(SessionRecord* session);
// Closes a session's guard, from the call that holds it: calls waiting for
// it find the session closed, and the guard goes once the closing call and
// the last of them have left.
void SessionGuardClose(SessionRecord* session);
// Once no session is open, the table's storage goes and the next open starts
// again at id 0.
void SessionTableReleaseIfUnused();

// A session's lexicon slots.
LexiconRecord* SessionLexiconAt(SessionRecord* session, int32_t index);
// The open lexicon with this id, or null (out of range or a free slot).
LexiconRecord* SessionFindLexicon(SessionRecord* session, int16_t lexId);
// The index of the lowest free lexicon slot, appending one when every slot
// is taken (and making the session's lexicon list again); negative when
// memory runs out, and then nothing changed. The slot's kind stays 0 until
// the lexicon in it is open.
int32_t SessionTakeLexiconSlot(SessionRecord* session);

#endif
