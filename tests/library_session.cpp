// Loads the built library at run time (LoadLibraryA on Windows, dlopen
// elsewhere), resolves the ten exported functions, checks that nothing else
// resolves (and, on Windows, that every function has the same address by
// name and by its ordinal), and runs a whole session through them against a
// compressed and a text lexicon. The session's results go to standard
// output, one line each, so that the runs of two builds can be compared.
//   library_session LIBRARY COMPRESSED_LEXICON WORK_FOLDER
// Exit status 0, or 1 when a check failed (the reason on standard error).
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "orth.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The order is part of the contract: entry i is expected at ordinal i + 1, and ResolveAll binds
// fields by index. ORTH_OpenSession, at index 7, must be ordinal 8. Inserting a name in the middle
// shifts every later ordinal and index.
constexpr const char* kExportNames[] = {
    "ORTH_AddToLex",  "ORTH_CheckWord", "ORTH_CloseLex",    "ORTH_CloseSession", "ORTH_CreateLex",
    "ORTH_GetOption", "ORTH_OpenLex",   "ORTH_OpenSession", "ORTH_SetOption",    "ORTH_Suggest",
};
// Has to equal the number of entries in kExportNames, since CheckOrdinals uses it as the bound
// when indexing that array.
constexpr int kExports = 10;
// Names that the library holds inside but must not offer.
constexpr const char* kHiddenNames[] = {
    "KODA_OpenSession", "KODA_CheckWord", "SuggestScore",      "LcsLength",          "PortOpen",
    "DllMain",          "DllMain@12",     "_ORTH_OpenSession", "ORTH_OpenSession@0",
};

// Shared by all checks. ResolveAll and main read it, so an ordinal mismatch found earlier also
// keeps the session from running.
int failures = 0;

// Records the failure and returns, so one run can report several problems before main turns the
// count into the exit status.
void Fail(const std::string& what) {
    fprintf(stderr, "library_session: %s\n", what.c_str());
    ++failures;
}

#if defined(_WIN32)
using Library = HMODULE;
Library Load(const char* path) {
    return LoadLibraryA(path);
}
void* Find(Library library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(library, name));
}
// Every export is reachable by its ordinal, 1 to 10 in the order of the
// names, and by nothing beyond.
void CheckOrdinals(Library library) {
    // Runs from 0 to 11, one step past each end of the valid range, to prove that nothing is
    // exported on either side.
    for (int ordinal = 0; ordinal <= kExports + 1; ++ordinal) {
        void* byOrdinal =
            reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
        // The two outer values must not resolve. The continue also keeps them from the name lookup
        // below, where ordinal 0 would index entry -1.
        if (ordinal == 0 || ordinal > kExports) {
            if (byOrdinal != nullptr) Fail("ordinal " + std::to_string(ordinal) + " resolves");
            continue;
        }
        void* byName = Find(library, kExportNames[ordinal - 1]);
        // The null test is needed because a function missing both by ordinal and by name would
        // give two null pointers that compare equal.
        if (byOrdinal == nullptr || byOrdinal != byName) {
            Fail(std::string("ordinal ") + std::to_string(ordinal) + " is not " +
                 kExportNames[ordinal - 1]);
        }
    }
}
#else
using Library = void*;
// RTLD_NOW binds undefined symbols during loading, so a missing dependency shows up here and not
// in the middle of the session. RTLD_LOCAL keeps the library's symbols out of the lookup for
// libraries loaded later.
Library Load(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
void* Find(Library library, const char* name) {
    return dlsym(library, name);
}
void CheckOrdinals(Library) {}  // shared objects have no ordinals
#endif

// The pointer types come from the declarations in orth.h through decltype, so a changed signature
// reaches the calls here at compile time. The operand is not evaluated, which means that this
// program needs no link-time reference to the library.
struct Exports {
    decltype(&ORTH_AddToLex) addToLex;
    decltype(&ORTH_CheckWord) checkWord;
    decltype(&ORTH_CloseLex) closeLex;
    decltype(&ORTH_CloseSession) closeSession;
    decltype(&ORTH_CreateLex) createLex;
    decltype(&ORTH_GetOption) getOption;
    decltype(&ORTH_OpenLex) openLex;
    decltype(&ORTH_OpenSession) openSession;
    decltype(&ORTH_SetOption) setOption;
    decltype(&ORTH_Suggest) suggest;
};

// Function is deduced from the field that receives the address, so the cast always fits that
// field. A missing name leaves null there and is counted, and the caller goes on to the next name.
template <typename Function>
void Resolve(Library library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(Find(library, name));
    if (*function == nullptr) Fail(std::string("cannot resolve ") + name);
}

// The index on each line must match the field beside it. The cast in Resolve accepts any address,
// so a swapped pair would compile and then call the wrong function.
bool ResolveAll(Library library, Exports* e) {
    Resolve(library, kExportNames[0], &e->addToLex);
    Resolve(library, kExportNames[1], &e->checkWord);
    Resolve(library, kExportNames[2], &e->closeLex);
    Resolve(library, kExportNames[3], &e->closeSession);
    Resolve(library, kExportNames[4], &e->createLex);
    Resolve(library, kExportNames[5], &e->getOption);
    Resolve(library, kExportNames[6], &e->openLex);
    Resolve(library, kExportNames[7], &e->openSession);
    Resolve(library, kExportNames[8], &e->setOption);
    Resolve(library, kExportNames[9], &e->suggest);
    // Internal functions and decorated spellings of a public name must both fail to resolve. One
    // hit raises the failure count and makes this function return false.
    for (const char* hidden : kHiddenNames) {
        if (Find(library, hidden) != nullptr) Fail(std::string(hidden) + " resolves");
    }
    return failures == 0;
}

// Prints the outcome without judging it, because results are meant to be compared between runs.
// The zeroed buffer prints as an empty string when the call writes no replacement.
void Check(const Exports& e, int16_t session, const char* word) {
    char replacement[81] = {};
    int16_t result = e.checkWord(session, word, replacement, sizeof replacement);
    printf("check %s: %d %s\n", word, result, replacement);
}

void Suggest(const Exports& e, int16_t session, const char* word, int16_t depth) {
    // Room for five words of up to 80 characters with their terminators, plus one closing null: 5
    // * 81 + 1 = 406 bytes.
    char list[5 * 81 + 1] = {};
    // Starting at -1 makes a count that the call left untouched visible in the output, and the
    // print loop then does nothing.
    int16_t count = -1;
    uint16_t scores[5] = {};
    int16_t result = e.suggest(session, word, list, sizeof list, depth, &count, scores);
    printf("suggest %s: %d, %d:", word, result, count);
    const char* s = list;
    // The words lie back to back, each ended by a null, so s moves on by the word's length plus
    // one. The loop relies on a count of at most 5, the size of scores.
    for (int i = 0; i < count; ++i, s += strlen(s) + 1) printf(" %s=%u", s, scores[i]);
    printf("\n");
}

// The text lexicon file as bytes, CR and LF and TAB shown.
void PrintFile(const std::string& path) {
    // Binary mode stops Windows from turning CR LF into LF, which would hide the line endings that
    // are to be shown.
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Fail("cannot read " + path);
        return;
    }
    printf("file:");
    for (int c = fgetc(file); c != EOF; c = fgetc(file)) {
        if (c == '\r')
            printf("<CR>");
        else if (c == '\n')
            printf("<LF>");
        else if (c == '\t')
            printf("<TAB>");
        else
            putchar(c);
    }
    printf("\n");
    fclose(file);
}

// Runs a fixed script whose order shapes the output. Return values are printed and not checked; a
// text lexicon that cannot be read back is what raises the failure count here.
void RunSession(const Exports& e, const char* compressed, const std::string& folder) {
    // Uses a session number before any session is opened. The result goes into a variable first
    // because the order in which function arguments are evaluated is unspecified.
    int16_t badClose = e.closeSession(7);
    printf("bad session: %d %ld\n", badClose, static_cast<long>(e.getOption(7, 1)));
    int16_t session = e.openSession();
    printf("session: %d\n", session);
    int16_t clex = e.openLex(session, compressed);
    printf("compressed lexicon: %d\n", clex);
    printf("missing lexicon: %d\n", e.openLex(session, (folder + "/missing.clx").c_str()));

    const char* words[] = {"the",        "recieve",         "Teh",   "paris",    "Paris",
                           "newspapcrs", "mornlng",         "HELLO", "hello123", "can't",
                           "don't",      "www.example.com", ""};
    for (const char* word : words) Check(e, session, word);
    const char* misspelled[] = {"teh", "recieve", "speling", "helo", "newspapcrs", "xqzv"};
    for (const char* word : misspelled) Suggest(e, session, word, 30);

    int32_t caseSensitive = e.getOption(session, KODA_OPT_CASE_SENSITIVE);
    int32_t doubledBefore = e.setOption(session, KODA_OPT_REPORT_DOUBLED_WORD, 1);
    int32_t language = e.getOption(session, KODA_OPT_LANGUAGE);
    // int32_t is not long on every platform, so the casts make the values fit %ld.
    printf("options: %ld %ld %ld\n", static_cast<long>(caseSensitive),
           static_cast<long>(doubledBefore), static_cast<long>(language));

    std::string text = folder + "/user.tlx";
    // Without this, the first createLex below would meet an existing file, and its printed result
    // would depend on whether the program had run before.
    remove(text.c_str());  // left by an earlier run
    int16_t tlex = e.createLex(session, text.c_str(), 24941);
    printf("text lexicon: %d\n", tlex);
    printf("create again: %d\n", e.createLex(session, text.c_str(), 24941));
    struct Addition {
        const char* word;
        char action;
        const char* other;
    };
    // Mixes upper and lower case action letters, entries with and without a second word, one word
    // added twice and one with a tab inside.
    const Addition additions[] = {{"Orthly", 'i', nullptr},    {"colour", 'A', "color"},
                                  {"recieve", 'c', "receive"}, {"aint", 'e', nullptr},
                                  {"thier", 'a', "their"},     {"Teh", 'C', "The"},
                                  {"Orthly", 'i', nullptr},    {"bad\tword", 'i', nullptr}};
    for (const Addition& a : additions) {
        printf("add %s %c: %d\n", a.word, a.action,
               e.addToLex(session, tlex, a.word, static_cast<uint16_t>(a.action), a.other));
    }
    // Checked twice, before closing and after reopening, so the output shows whether the entries
    // outlive the open lexicon.
    const char* againstText[] = {"Orthly", "colour", "Colour", "recieve", "aint", "thier", "Teh"};
    for (const char* word : againstText) Check(e, session, word);
    // The lexicon is still open here, so the output shows what has reached the disk before any
    // close.
    PrintFile(text);

    printf("close text lexicon: %d\n", e.closeLex(session, tlex));
    printf("close again: %d\n", e.closeLex(session, tlex));
    int16_t reopened = e.openLex(session, text.c_str());
    printf("reopened: %d\n", reopened);
    for (const char* word : againstText) Check(e, session, word);
    // Both lexicons are still open when the session closes. Storing the first result guarantees
    // that the repeated close runs second.
    int16_t closed = e.closeSession(session);
    printf("close session: %d, again: %d\n", closed, e.closeSession(session));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: library_session LIBRARY COMPRESSED_LEXICON WORK_FOLDER\n");
        // Status 2 keeps a wrong command line apart from a failed check, which gives 1.
        return 2;
    }
    Library library = Load(argv[1]);
    if (library == nullptr) {
        Fail(std::string("cannot load ") + argv[1]);
        return 1;
    }
    CheckOrdinals(library);
    Exports exports{};
    // Stops before the session because a missing function would be called through a null pointer.
    if (!ResolveAll(library, &exports)) return 1;
    RunSession(exports, argv[2], argv[3]);
    fflush(stdout);
    return failures == 0 ? 0 : 1;
}
