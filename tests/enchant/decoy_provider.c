/* A provider of no engine, "decoy": it offers en_US and takes every word,
 * so that a test tells from a verdict which provider Enchant chose. */
#include <enchant-provider.h>

static int DecoyCheck(EnchantDict* me, const char* const word, size_t length) {
    (void)me, (void)word, (void)length;
    /* Enchant reads 0 as a correct word and a positive value as a misspelt one. */
    return 0;
}

static int IsEnglish(const char* tag) {
    /* The match is exact: "en_US.UTF-8" or "en_GB" gets no dictionary. */
    return tag != NULL && (g_strcmp0(tag, "en_US") == 0 || g_strcmp0(tag, "en") == 0);
}

static EnchantDict* DecoyRequestDict(EnchantProvider* me, const char* const tag) {
    (void)me;
    if (!IsEnglish(tag)) return NULL;
    /* Zeroed, so every callback except check stays null. The dictionary is freed in
       DecoyDisposeDict. */
    EnchantDict* dict = g_new0(EnchantDict, 1);
    dict->check = DecoyCheck;
    return dict;
}

static void DecoyDisposeDict(EnchantProvider* me, EnchantDict* dict) {
    (void)me;
    g_free(dict);
}

static int DecoyExists(EnchantProvider* me, const char* const tag) {
    (void)me;
    return IsEnglish(tag);
}

static char** DecoyListDicts(EnchantProvider* me, size_t* count) {
    (void)me;
    /* Two slots for one tag: the second stays null and ends the list, and the count leaves it out.
       The tag is duplicated so that the caller can free the whole list with g_strfreev. */
    char** list = g_new0(char*, 2);
    list[0] = g_strdup("en_US");
    *count = 1;
    return list;
}

static const char* DecoyIdentify(EnchantProvider* me) {
    (void)me;
    return "decoy";
}

static const char* DecoyDescribe(EnchantProvider* me) {
    (void)me;
    return "Decoy Provider";
}

/* Frees the provider that init_enchant_provider allocated. */
static void DecoyDispose(EnchantProvider* me) {
    g_free(me);
}

/* The loader finds this function by its name, so it must stay non-static and keep that name. */
EnchantProvider* init_enchant_provider(void) {
    EnchantProvider* provider = g_new0(EnchantProvider, 1);
    provider->dispose = DecoyDispose;
    provider->request_dict = DecoyRequestDict;
    provider->dispose_dict = DecoyDisposeDict;
    provider->dictionary_exists = DecoyExists;
    provider->identify = DecoyIdentify;
    provider->describe = DecoyDescribe;
    provider->list_dicts = DecoyListDicts;
    return provider;
}
