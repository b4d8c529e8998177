/*
 * Converts a user's word to engine bytes first and checks those bytes, so blanks and length are
 * judged in Windows-1252, where one character is one byte.
 */
#include "user_word.h"

#include "orth.h"

namespace orthtool {
namespace {

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0xA0;  // 0xA0: the no-break space
}

// Bytes 0x80 to 0x9F pass, since Windows-1252 has printable characters there, such as the euro
// sign at 0x80.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The first problem found is returned; a tab counts as a blank, not as a control character.
std::string Problem(const std::string& word) {
    if (word.empty()) return "the word is empty";
    for (char c : word) {
        if (IsBlank(static_cast<unsigned char>(c))) return "holds a blank";
    }
    for (char c : word) {
        if (IsControl(static_cast<unsigned char>(c))) return "holds a control character";
    }
    if (word.size() > KODA_MAX_WORD) return "longer than 80 characters";
    return "";
}

}  // namespace

UserWord ReadUserWord(std::string_view given, Encoding encoding) {
    std::optional<std::string> engine = WordToEngine(given, encoding);
    if (!engine) return {"", "holds a character that Windows-1252 cannot hold"};
    std::string problem = Problem(*engine);
    if (!problem.empty()) return {"", problem};
    return {*engine, ""};
}

}  // namespace orthtool
