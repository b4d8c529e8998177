/*
 * Turns a language argument into a 16-bit id, trying two letters first, then decimal; anything
 * else gives nullopt.
 */
#include "options.h"

#include <cctype>

namespace orthtool {

std::optional<uint16_t> ParseLanguage(const std::string& text) {
    if (text.size() == 2 && std::islower(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1]))) {
        // "am" gives 0x616D.
        return static_cast<uint16_t>((static_cast<unsigned char>(text[0]) << 8) |
                                     static_cast<unsigned char>(text[1]));
    }
    // Five digits make at most 99999, so the sum cannot overflow before the range check.
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace orthtool
