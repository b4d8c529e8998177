#include "editor_flags.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "command_options.h"
#include "commands.h"
#include "output.h"
#include "session.h"
#include "tool_error.h"

namespace orthtool {
namespace {

// Names under which editors ask for English: the bundled English lexicon
// answers to all of them.
constexpr const char* kEnglishNames[] = {
    "english", "american", "en", "en_us", "en-us", "en_us.utf-8", "en_us.utf8", "default",
};

std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsLexiconFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A name that could reach outside the bundled folder: one with a separator of
// any host, or a dot first (".", "..", a hidden file).
bool IsPlainName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\:") == std::string::npos;
}

// The names that -d takes, for the message about one it does not.
std::string BundledNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(BundledLexiconFolder(), error)) {
        std::string extension = entry.path().extension().string();
        if ((extension == ".clx" || extension == ".lex") && IsLexiconFile(entry.path())) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

}  // namespace

void AddEditorFlags(CLI::App& command, SessionSettings& settings, EditorFlags& flags,
                    bool withList) {
    const char* group = "Editor flags";
    for (const char* flag : {"-m", "-B", "-C", "-S"}) {
        command.add_flag(flag)->description("accepted for editors; no effect")->group(group);
    }
    command.add_option("-d", flags.dictionary, "the dictionary: a bundled lexicon's name")
        ->type_name("NAME")
        ->group(group);
    command.add_option("-p", settings.userLexicon, "the personal lexicon (the same as --user)")
        ->type_name("FILE")
        ->group(group);
    command.add_option("-i", settings.encoding, "the encoding (the same as --encoding)")
        ->type_name("ENC")
        ->check(EncodingNames())
        ->group(group);
    command
        .add_flag("--byte-offsets", flags.byteOffsets,
                  "pipe offsets count bytes of the line, not characters")
        ->group(group);
    if (withList) {
        command
            .add_flag("-l", flags.list, "print the misspelled words of standard input, one a line")
            ->group(group);
    }
}

std::string DictionaryLexicon(const std::string& name) {
    if (!IsPlainName(name)) return "";
    std::filesystem::path folder = BundledLexiconFolder();
    for (const char* extension : {".clx", ".lex"}) {
        std::filesystem::path candidate = folder / (name + extension);
        if (IsLexiconFile(candidate)) return candidate.string();
    }
    std::string lower = Lower(name);
    for (const char* english : kEnglishNames) {
        if (lower == english) return DefaultLexiconPath();
    }
    return "";
}

void ApplyEditorFlags(const EditorFlags& flags, SessionSettings& settings) {
    if (flags.dictionary.empty()) return;
    std::string lexicon = DictionaryLexicon(flags.dictionary);
    if (lexicon.empty()) {
        throw ToolError("-d " + flags.dictionary + ": no bundled lexicon of that name (bundled: " +
                        BundledNames() + "); a lexicon file is given with --lexicon FILE");
    }
    if (lexicon == DefaultLexiconPath()) return;
    settings.noDefaultLexicon = true;
    settings.lexicons.push_back(lexicon);
}

ModeRun AddEditorModes(CLI::App& app) {
    struct Modes {
        SessionSettings settings;
        bool pipe = false;
        int banner = 0;  // -v or -vv
        EditorFlags flags;
    };
    auto modes = std::make_shared<Modes>();
    app.add_flag("-a", modes->pipe, "speak the pipe protocol (the same as 'orth pipe')");
    app.add_flag("-v", modes->banner, "print the pipe banner line and exit (also -vv)");
    AddEditorFlags(app, modes->settings, modes->flags, true);
    AddSessionOptions(app, modes->settings);
    return [modes]() -> std::optional<int> {
        if (modes->banner > 0) {
            WriteOut(PipeBanner() + "\n");
            return kExitClean;
        }
        ApplyEditorFlags(modes->flags, modes->settings);
        if (modes->flags.list) {
            CheckSettings list;
            list.session = modes->settings;
            list.list = true;
            return RunCheck(list);
        }
        if (modes->pipe) return RunPipe(modes->settings, modes->flags.byteOffsets);
        return std::nullopt;
    };
}

}  // namespace orthtool
