// The Enchant 2 provider "orth": Enchant loads this module from its provider
// folder, calls init_enchant_provider once for each broker, and asks the
// provider for a dictionary by its language tag (en_US, de_DE ...). Each
// dictionary is one LanguageSession over the bundled lexicon of that name.
//
// Enchant keeps its own lists beside every provider (the words of a session,
// its personal word list and exclusions), so it reaches a provider only for
// the actions below; a provider frees what it returns with glib, as Enchant
// frees what it is given with g_strfreev. No exception leaves a callback.
#include <enchant-provider.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bundled_folder.h"
#include "bundled_lexicons.h"
#include "language_session.h"

namespace orthenchant {
namespace {

struct ProviderData {
    std::string folder;  // the bundled lexicons and the correction models
};

ProviderData* DataOf(EnchantProvider* me) {
    return static_cast<ProviderData*>(me->user_data);
}

LanguageSession* SessionOf(EnchantDict* me) {
    return static_cast<LanguageSession*>(me->user_data);
}

// A NULL-ended list that Enchant frees with g_strfreev.
char** GlibList(const std::vector<std::string>& items, size_t* count) {
    *count = items.size();
    if (items.empty()) return nullptr;
    char** list = g_new0(char*, items.size() + 1);
    for (size_t i = 0; i < items.size(); ++i) list[i] = g_strdup(items[i].c_str());
    return list;
}

// Enchant takes a tag of letters, digits and '_' only: a lexicon name with a
// variant after '-' (de_DE-1901) is offered as de_DE_1901.
std::string TagOf(std::string name) {
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The bundled lexicon of a tag, the tag of a variant taken back to its name;
// empty for none.
std::string LexiconFor(EnchantProvider* me, const char* tag) {
    const std::string& folder = DataOf(me)->folder;
    if (tag == nullptr || folder.empty()) return "";
    std::string lexicon = orthtool::BundledLexiconFor(folder, tag);
    if (!lexicon.empty()) return lexicon;
    for (const std::string& name : orthtool::BundledLexiconNames(folder)) {
        if (name.find('-') != std::string::npos && TagOf(name) == tag) {
            return orthtool::BundledLexiconFor(folder, name);
        }
    }
    return "";
}

// Tells Enchant why an action failed (enchant_dict_get_error). Only a
// dictionary that Enchant itself holds has the room for the message.
void SetError(EnchantDict* me, const char* message) {
    if (me->enchant_private_data != nullptr) enchant_dict_set_error(me, message);
}

int Check(EnchantDict* me, const char* const word, size_t length) {
    try {
        return SessionOf(me)->Check({word, length});
    } catch (...) {
        return -1;
    }
}

char** Suggest(EnchantDict* me, const char* const word, size_t length, size_t* count) {
    *count = 0;
    try {
        return GlibList(SessionOf(me)->Suggest({word, length}), count);
    } catch (...) {
        return nullptr;
    }
}

void AddToPersonal(EnchantDict* me, const char* const word, size_t length) {
    try {
        std::string error;
        if (!SessionOf(me)->AddToPersonal({word, length}, &error)) {
            SetError(me, error.c_str());
        }
    } catch (...) {
        SetError(me, "out of memory");
    }
}

void AddToSession(EnchantDict* me, const char* const word, size_t length) {
    try {
        SessionOf(me)->AddToSession({word, length});
    } catch (...) {
        // Enchant's own list of the session's words holds it still.
    }
}

void AddToExclude(EnchantDict* me, const char* const word, size_t length) {
    try {
        std::string error;
        if (!SessionOf(me)->Exclude({word, length}, &error)) {
            SetError(me, error.c_str());
        }
    } catch (...) {
        SetError(me, "out of memory");
    }
}

void StoreReplacement(EnchantDict* me, const char* const misspelled, size_t misspelledLength,
                      const char* const correction, size_t correctionLength) {
    try {
        SessionOf(me)->StoreReplacement({misspelled, misspelledLength},
                                        {correction, correctionLength});
    } catch (...) {
        // A hint lost: the proposals stay as they were.
    }
}

EnchantDict* RequestDict(EnchantProvider* me, const char* const tag) {
    try {
        std::string lexicon = LexiconFor(me, tag);
        if (lexicon.empty()) return nullptr;
        std::string error;
        std::unique_ptr<LanguageSession> session =
            LanguageSession::Open(lexicon, DataOf(me)->folder, &error);
        if (!session) {
            if (me->owner != nullptr) enchant_provider_set_error(me, error.c_str());
            return nullptr;
        }
        EnchantDict* dict = g_new0(EnchantDict, 1);
        dict->user_data = session.release();
        dict->check = Check;
        dict->suggest = Suggest;
        dict->add_to_personal = AddToPersonal;
        dict->add_to_session = AddToSession;
        dict->add_to_exclude = AddToExclude;
        dict->store_replacement = StoreReplacement;
        return dict;
    } catch (...) {
        return nullptr;
    }
}

void DisposeDict(EnchantProvider*, EnchantDict* dict) {
    delete SessionOf(dict);
    g_free(dict);
}

int DictionaryExists(EnchantProvider* me, const char* const tag) {
    try {
        return LexiconFor(me, tag).empty() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

char** ListDicts(EnchantProvider* me, size_t* count) {
    *count = 0;
    try {
        if (DataOf(me)->folder.empty()) return nullptr;
        std::vector<std::string> tags = orthtool::BundledLexiconNames(DataOf(me)->folder);
        std::transform(tags.begin(), tags.end(), tags.begin(), TagOf);
        return GlibList(tags, count);
    } catch (...) {
        return nullptr;
    }
}

const char* Identify(EnchantProvider*) {
    return "orth";
}

const char* Describe(EnchantProvider*) {
    return "Orth Provider";
}

void Dispose(EnchantProvider* me) {
    delete DataOf(me);
    g_free(me);
}

}  // namespace
}  // namespace orthenchant

extern "C" __attribute__((visibility("default"))) EnchantProvider* init_enchant_provider(void) {
    using namespace orthenchant;
    auto* data = new (std::nothrow) ProviderData;
    if (data == nullptr) return nullptr;
    try {
        data->folder = BundledFolder();
    } catch (...) {
        // No folder: the provider offers no dictionary.
    }
    EnchantProvider* provider = g_new0(EnchantProvider, 1);
    provider->user_data = data;
    provider->dispose = Dispose;
    provider->request_dict = RequestDict;
    provider->dispose_dict = DisposeDict;
    provider->dictionary_exists = DictionaryExists;
    provider->identify = Identify;
    provider->describe = Describe;
    provider->list_dicts = ListDicts;
    return provider;
}
