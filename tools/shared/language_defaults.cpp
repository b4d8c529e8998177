/*
 * Reads the settings file beside a lexicon, line by line, into a LanguageDefaults, then merges
 * those of several languages and applies the option bits to a session. ReadCompoundPartsOf depends
 * on the compound rules that ReadLanguageDefaults has filled in. CombineLanguageDefaults copies
 * those rules, so the parts have to be loaded before it runs or the copies lack them. Failures are
 * returned as an empty optional or false, with the message in *error, which must therefore point
 * to a string.
 */
#include "language_defaults.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "encoding.h"
#include "option_names.h"
#include "orth.h"

namespace orthtool {
namespace {

// Spaces and tabs off both ends, and a carriage return a file written on
// Windows leaves.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A count of letters from 1 to 20, or nothing.
std::optional<int> LetterCount(const std::string& text) {
    // Two digits at most keep std::stoi from throwing on an overflow or a non-number. A leading
    // zero is accepted, so "07" is 7, while "0" and "00" fail the range test below.
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int count = std::stoi(text);
    if (count < 1 || count > 20) return std::nullopt;
    return count;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        // After the last word this is npos, from which the next search finds nothing, and the loop
        // ends.
        at = end;
    }
    return words;
}

}  // namespace

// Replaces the last extension, so "fr.clx" becomes "fr.defaults" in the same folder.
std::string DefaultsFileOf(const std::string& lexiconPath) {
    return std::filesystem::path(lexiconPath).replace_extension(".defaults").string();
}

std::optional<LanguageDefaults> ReadLanguageDefaults(const std::string& lexiconPath,
                                                     std::string* error) {
    LanguageDefaults defaults;
    std::string file = DefaultsFileOf(lexiconPath);
    std::ifstream in(file, std::ios::binary);
    // Having no defaults is normal for a lexicon, so this returns untouched defaults and leaves
    // *error alone.
    if (!in.is_open()) return defaults;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A '#' starts a comment anywhere in the line, so no value can contain one. Without a '#',
        // find gives npos and substr keeps the whole line. The file is opened in binary mode,
        // which is why Trimmed has to take off a carriage return.
        std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        size_t space = text.find_first_of(" \t");
        std::string key = text.substr(0, space);
        // The value is the whole rest of the line, inner spaces included, so a source or licence
        // can be several words long.
        std::string value = space == std::string::npos ? "" : Trimmed(text.substr(space));
        auto fault = [&](const std::string& what) -> std::optional<LanguageDefaults> {
            *error = file + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        // Handled ahead of the test for an empty value, because this key stands alone on its line.
        if (key == "compound-noun-case") {
            if (!value.empty()) return fault("'compound-noun-case' takes no value");
            defaults.compounds.nounCase = true;
            continue;
        }
        if (value.empty()) return fault("'" + key + "' without a value");
        if (key == "language") {
            defaults.language = value;
        } else if (key == "source") {
            defaults.source = value;
        } else if (key == "licence") {
            defaults.licence = value;
        } else if (key == "inside") {
            std::optional<std::string> marks = WordToEngine(value, Encoding::kUtf8);
            if (!marks) return fault("a mark that Windows-1252 cannot hold");
            for (char mark : *marks) {
                // Marks may be separated by spaces, and repeated 'inside' lines add to the same
                // set, each mark kept once.
                if (mark != ' ' && defaults.joiners.find(mark) == std::string::npos) {
                    defaults.joiners.push_back(mark);
                }
            }
        } else if (key == "compounds") {
            if (value != "on" && value != "off") return fault("'compounds' takes on or off");
            defaults.compoundsOn = value == "on";
        } else if (key == "compound-min" || key == "compound-last-min") {
            std::optional<int> count = LetterCount(value);
            if (!count) return fault("'" + key + "' takes a number of letters from 1 to 20");
            (key == "compound-min" ? defaults.compounds.minPart : defaults.compounds.minLast) =
                *count;
        } else if (key == "compound-start-uses" || key == "compound-end-uses") {
            std::optional<int> count = LetterCount(value);
            if (!count) return fault("'" + key + "' takes a number from 1 to 20");
            (key == "compound-start-uses" ? defaults.compounds.startUses
                                          : defaults.compounds.endUses) = *count;
        } else if (key == "compound-parts") {
            std::optional<int> count = LetterCount(value);
            // LetterCount has already limited the number to 20; this narrows it to the range for
            // parts, since one part alone makes no compound.
            if (!count || *count < 2 || *count > kMostCompoundParts) {
                return fault("'compound-parts' takes a number from 2 to " +
                             std::to_string(kMostCompoundParts));
            }
            defaults.compounds.mostParts = *count;
        } else if (key == "compound-link" || key == "compound-needs-link") {
            // One line may list several items, and repeated lines add to the list rather than
            // replace it.
            for (const std::string& item : WordsOf(value)) {
                std::optional<std::string> letters = WordToEngine(item, Encoding::kUtf8);
                if (!letters) return fault("letters that Windows-1252 cannot hold");
                if (key == "compound-needs-link") {
                    defaults.compounds.linkedEndings.push_back(*letters);
                    continue;
                }
                // e+n: the n that follows a part ending in e.
                size_t plus = letters->find('+');
                // Without a plus the whole item is the linking letters and the ending stays empty.
                // "e+n" splits into the letters "n" and the ending "e".
                CompoundLink link{*letters, ""};
                if (plus != std::string::npos)
                    link = {letters->substr(plus + 1), letters->substr(0, plus)};
                // Rejects "e+", which leaves no letters, and "a+b+c", whose letters would be "b+c"
                // because the split is at the first plus.
                if (link.letters.empty() || link.letters.find('+') != std::string::npos) {
                    return fault("a linking element '" + item + "' is letters, or ENDING+letters");
                }
                defaults.compounds.links.push_back(link);
            }
        } else if (key == "set" || key == "unset") {
            // Each line names one option, as the whole value is looked up; several lines
            // accumulate their bits. A mask of 0 can serve as the unknown mark because it would
            // change nothing.
            uint32_t mask = OptionMask(value);
            if (mask == 0) return fault("unknown option '" + value + "'");
            (key == "set" ? defaults.set : defaults.unset) |= mask;
        } else {
            return fault("unknown line '" + key +
                         "' (language, source, licence, set, unset, inside, compounds or "
                         "compound-...)");
        }
    }
    // Checked after the last line, so the compound lines may come in any order in the file. The
    // message carries no line number because the fault belongs to no single line.
    CompoundRules& rules = defaults.compounds;
    if (!rules.Forms() && (rules.minLast > 0 || !rules.links.empty() ||
                           !rules.linkedEndings.empty() || rules.nounCase)) {
        *error = file + ": compound rules without 'compound-min'";
        return std::nullopt;
    }
    // The last part is never allowed to be shorter than any other: with compound-min 4 and
    // compound-last-min 3, the last part needs 4 letters as well.
    rules.minLast = std::max(rules.minLast, rules.minPart);
    // std::getline ends the loop in the same way at the end of the file and on a read error;
    // without this test, a file read halfway would pass as complete.
    if (in.bad()) {
        *error = file + ": cannot read the language defaults";
        return std::nullopt;
    }
    return defaults;
}

bool ReadCompoundPartsOf(const std::string& lexiconPath, LanguageDefaults* defaults,
                         std::string* error) {
    // A language without compounds succeeds at once and its parts file is not looked at.
    if (!defaults->compounds.Forms()) return true;
    std::optional<std::shared_ptr<const CompoundParts>> parts =
        ReadCompoundParts(CompoundPartsFileOf(lexiconPath), error);
    // An empty optional means failure and leaves the defaults unchanged; otherwise the pointer it
    // holds is stored as it is.
    if (!parts) return false;
    defaults->compounds.parts = *parts;
    return true;
}

OptionChanges CombineLanguageDefaults(const std::vector<LanguageDefaults>& languages) {
    OptionChanges changes;
    for (const LanguageDefaults& language : languages) {
        changes.set |= language.set;
        changes.unset |= language.unset;
        if (language.compounds.Forms()) changes.compounds.push_back(language.compounds);
        changes.compoundsOn = changes.compoundsOn || language.compoundsOn;
        for (char mark : language.joiners) {
            if (changes.joiners.find(mark) == std::string::npos) changes.joiners.push_back(mark);
        }
    }
    // Done after the loop so that the order of the languages does not matter. If one language sets
    // 0x4 and another unsets 0x6, 0x4 ends up set and just 0x2 is cleared.
    changes.unset &= ~changes.set;
    return changes;
}

// Makes one engine call for each changed bit and leaves bits in neither mask as the session has
// them. The shift past bit 31 gives 0, which ends the loop.
void ApplyOptionChanges(int16_t session, const OptionChanges& changes) {
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((changes.set & bit) != 0) ORTH_SetOption(session, bit, 1);
        if ((changes.unset & bit) != 0) ORTH_SetOption(session, bit, 0);
    }
}

}  // namespace orthtool
