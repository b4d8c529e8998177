// orth dicts: the bundled lexicons that -d takes, with their language, size
// and source.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "encoding.h"
#include "language_defaults.h"
#include "output.h"
#include "session.h"
#include "tool_error.h"
#include "verify.h"

namespace orthtool {
namespace {

struct DictionaryRow {
    std::string name;
    std::string language;
    std::string words;
    std::string source;
};

// Characters on the screen, not bytes.
size_t Width(const std::string& text) {
    return static_cast<size_t>(CharacterCount(text, Encoding::kUtf8));
}

// Pads on the right with spaces. The comparison comes before the subtraction because size_t is
// unsigned: a text wider than the column would otherwise wrap to a huge space count.
std::string Padded(const std::string& text, size_t width) {
    return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

// Empty metadata becomes "-", so a column is never blank. The word count comes from
// VerifyLexicon's result, not from the defaults.
DictionaryRow RowOf(const std::string& path) {
    LanguageDefaults defaults = BundledLanguageDefaults(path);
    DictionaryRow row{std::filesystem::path(path).stem().string(), defaults.language, "", ""};
    if (row.language.empty()) row.language = "-";
    row.words = std::to_string(VerifyLexicon(path).words) + " words";
    row.source = defaults.source.empty() ? "-" : defaults.source;
    // Appended even when the source is unknown, which then reads "-" followed by the licence in
    // parentheses.
    if (!defaults.licence.empty()) row.source += " (" + defaults.licence + ")";
    return row;
}

int RunDicts() {
    try {
        // All rows are built before anything is written: the column widths need every row, and a
        // ToolError from a lexicon then leaves no partial table.
        std::vector<DictionaryRow> rows;
        for (const std::string& path : BundledLexicons()) rows.push_back(RowOf(path));
        if (rows.empty()) {
            ReportError("no bundled lexicon in " + BundledLexiconFolder());
            return kExitError;
        }
        size_t name = 0, language = 0, words = 0;
        for (const DictionaryRow& row : rows) {
            name = std::max(name, Width(row.name));
            language = std::max(language, Width(row.language));
            words = std::max(words, Width(row.words));
        }
        for (const DictionaryRow& row : rows) {
            // Padded on the left so that the numbers line up at the right: beside "12000 words"
            // (11 wide), "950 words" (9 wide) gets two spaces in front.
            std::string count = std::string(words - Width(row.words), ' ') + row.words;
            WriteOut(Padded(row.name, name) + "  " + Padded(row.language, language) + "  " + count +
                     "  " + row.source + "\n");
        }
        // Kept inside the try, so that a ToolError raised while flushing also ends in kExitError.
        FlushOut();
        return kExitClean;
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
}

}  // namespace

CommandRun AddDictsCommand(CLI::App& /*command*/) {
    return [] { return RunDicts(); };
}

}  // namespace orthtool
