// The engine lock and the process-wide session table: sessions by id, their
// lexicon slots, and the one way every entry point enters the engine and
// finds its session (SessionScope).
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

// An open text block of the block-checking interface, which no exported
// function reaches; sessions keep an (empty) vector of them.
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
};
static_assert(std::is_trivially_copyable_v<SessionRecord>);

extern "C" {
// The engine lock only counts nesting; it excludes nothing.
int32_t EngineLockEnter(void);
void EngineLockLeave(int32_t token);
// For tests: the lock's nesting depth, 0 whenever no engine call is running.
int32_t EngineLockDepth(void);
int32_t EngineInit(int32_t a, int32_t b);

// The open session with this id, or null. The pointer is valid only until
// the session table grows (the next KODA_OpenSession).
SessionRecord* SessionLookup(int16_t sessionId);
// A null-terminated array of the session's lexicon records in slot order,
// from KodaMalloc; null when memory runs out. Free it with KodaFree.
LexiconRecord** SessionLexiconList(SessionRecord* session);

// For tests: the session's lexicon record with this id (kind 0 included), or
// null when the id is out of range.
LexiconRecord* SessionLexicon(int16_t sessionId, int16_t lexId);
}

// Holds the engine lock for a scope; Leave() lets an operation drop it
// early (before calling into a lexicon) without leaving it twice.
class EngineLock {
  public:
    EngineLock() : token_(EngineLockEnter()) {}
    ~EngineLock() { Leave(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    void Leave() {
        if (!held_) return;
        held_ = false;
        EngineLockLeave(token_);
    }

  private:
    int32_t token_;
    bool held_ = true;
};

// How every session operation begins: it enters the engine lock and looks
// its session up; a session that is not open is logged as
// "<operation>: bad session id <id>" and session() is null.
class SessionScope {
  public:
    SessionScope(int16_t sessionId, const char* operation);
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    SessionRecord* session() const { return session_; }
    void Leave() { lock_.Leave(); }

  private:
    EngineLock lock_;
    SessionRecord* session_;
};

// The session table itself, for opening and closing sessions. The table
// exists only while some session is open.
// Sets the table up if it is not; KODA_OK or KODA_ERR_NO_MEMORY.
int16_t SessionTableEnsure();
// The index of the lowest free session slot, appending one when every slot
// is taken; negative when memory runs out.
int32_t SessionTableTakeSlot();
SessionRecord* SessionAt(int32_t index);
// Once no session is open, the table's storage goes and the next open starts
// again at id 0.
void SessionTableReleaseIfUnused();

// A session's lexicon slots.
LexiconRecord* SessionLexiconAt(SessionRecord* session, int32_t index);
// The open lexicon with this id, or null (out of range or a free slot).
LexiconRecord* SessionFindLexicon(SessionRecord* session, int16_t lexId);
// The index of the lowest free lexicon slot, appending one when every slot
// is taken; negative when memory runs out. The slot's kind stays 0 until
// the lexicon in it is open.
int32_t SessionTakeLexiconSlot(SessionRecord* session);

#endif
