/*
 * Gives an engine result code its text by a linear search of a fixed table, falling back to the
 * bare number, so a caller gets a non-empty text for every code.
 */
#include "tool_error.h"

#include "orth.h"

namespace orthtool {
namespace {

struct ResultName {
    int32_t code;
    const char* text;
};

// Each text is a fragment without a subject, to follow a file name or a word. If a code had two
// rows, the first would win.
constexpr ResultName kResultTexts[] = {
    {KODA_ERR_FAILED, "failed"},
    {KODA_ERR_BAD_SESSION, "bad session"},
    {KODA_ERR_BAD_ARGUMENT, "bad argument"},
    {KODA_ERR_OPEN_FAILED, "cannot be opened"},
    {KODA_ERR_BAD_ACTION, "unknown action"},
    {KODA_ERR_BAD_LEXICON, "bad lexicon"},
    {KODA_ERR_BUFFER_TOO_SMALL, "buffer too small"},
    {KODA_ERR_NO_MEMORY, "out of memory"},
    {KODA_ERR_UNSUPPORTED, "not supported by this kind of lexicon"},
    {KODA_ERR_FILE_EXISTS, "already exists"},
    {KODA_ERR_BAD_WORD, "invalid or too long word"},
    {KODA_ERR_DUPLICATE, "duplicate entry"},
    {KODA_ERR_READ, "read error"},
    {KODA_ERR_WRITE, "write error"},
    {KODA_ERR_CREATE, "cannot be created"},
    {KODA_ERR_BAD_FORMAT, "not a valid compressed lexicon"},
};

}  // namespace

std::string ResultText(int32_t code) {
    for (const ResultName& r : kResultTexts) {
        if (r.code == code) return r.text;
    }
    // A code without a row keeps its number in the message.
    return "error " + std::to_string(code);
}

}  // namespace orthtool
