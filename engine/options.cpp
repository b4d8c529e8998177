// The option entry points: a session's option bits and language id.
#include "engine/api.h"
#include "engine/checkcache.h"
#include "engine/koda.h"
#include "engine/session.h"

namespace {

int16_t ToOptionResult(bool anyBitSet) {
    return anyBitSet ? 1 : 0;
}

}  // namespace

extern "C" int32_t KODA_GetOption(int16_t sessionId, uint32_t optionId) {
    SessionScope scope(sessionId, "KODA_GetOption");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    uint32_t options = session->options;
    auto language = static_cast<int16_t>(session->language);
    scope.Leave();

    if (optionId == KODA_OPT_LANGUAGE) return language;
    return ToOptionResult((options & optionId) != 0);
}

extern "C" int32_t KODA_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value) {
    SessionScope scope(sessionId, "KODA_SetOption");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    CheckCacheDrop(session->checkCache);  // what checks answer may change

    if (optionId == KODA_OPT_LANGUAGE) {
        int32_t previous = static_cast<int16_t>(session->language);
        session->language = static_cast<uint16_t>(value & 0xFFFFu);
        return previous;
    }

    // A mask may hold several bits: they are set or cleared together, and
    // the answer is 1 when any of them was set before.
    int32_t previous = ToOptionResult((session->options & optionId) != 0);
    if (value != 0) {
        session->options |= optionId;
    } else {
        session->options &= ~optionId;
    }
    return previous;
}
