// Placeholder: replaced by the module implementation.
#include "engine/chartab.h"

namespace {
constexpr uint8_t kEmpty[256] = {};
}
const uint8_t* g_charClass = kEmpty;
const uint8_t* g_baseLetter = kEmpty;
const uint8_t* CharClassTable(int) { return nullptr; }
const uint8_t* CharBaseLetterTable(int) { return nullptr; }
