/* Checks words through Enchant's public interface, as a program that uses
 * Enchant does: every word of a file (one a line) is checked, and a
 * misspelled one gets its suggestions too when --suggest is given. Prints
 * the time of that pass over the words, without the broker's, the
 * dictionary's and the correction layer's set-up, and the findings, one a
 * line, for comparison.
 * With --provider MODULE the words go to the provider's own tables instead,
 * the module loaded as Enchant loads it, without Enchant's work around each
 * call (its own word lists).
 *   enchant_words TAG FILE [--suggest] [--quiet] [--provider MODULE] */
#include <dlfcn.h>
#include <enchant-provider.h>
#include <enchant.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Seconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: enchant_words TAG FILE [--suggest] [--quiet]\n");
        return 2;
    }
    int suggest = 0, quiet = 0;
    const char* module = NULL;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--suggest") == 0) suggest = 1;
        if (strcmp(argv[i], "--quiet") == 0) quiet = 1;
        if (strcmp(argv[i], "--provider") == 0 && i + 1 < argc) module = argv[++i];
    }
    FILE* in = fopen(argv[2], "r");
    if (in == NULL) {
        perror(argv[2]);
        return 2;
    }
    size_t count = 0, room = 1024;
    char** words = malloc(room * sizeof *words);
    char line[512];
    while (words != NULL && fgets(line, sizeof line, in) != NULL) {
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') continue;
        if (count == room) {
            char** more = realloc(words, (room *= 2) * sizeof *words);
            if (more == NULL) break;
            words = more;
        }
        words[count++] = strdup(line);
    }
    fclose(in);
    EnchantBroker* broker = NULL;
    EnchantDict* dict = NULL;
    EnchantProvider* provider = NULL;
    if (module != NULL) {
        void* loaded = dlopen(module, RTLD_NOW);
        EnchantProvider* (*init)(void) = loaded != NULL ? (EnchantProvider * (*)(void))
                                                              dlsym(loaded, "init_enchant_provider")
                                                        : NULL;
        provider = init != NULL ? init() : NULL;
        dict = provider != NULL ? provider->request_dict(provider, argv[1]) : NULL;
    } else {
        broker = enchant_broker_init();
        dict = broker != NULL ? enchant_broker_request_dict(broker, argv[1]) : NULL;
    }
    if (dict == NULL) {
        fprintf(stderr, "no dictionary for %s\n", argv[1]);
        return 2;
    }
    /* The first suggestion opens the correction layer: set-up, as the
     * dictionary's own, and left out of the timed pass as it is left out of
     * orth check's time (bench/enchant/compare.py). */
    if (suggest && count > 0) {
        size_t n = 0;
        size_t length = strlen(words[0]);
        g_strfreev(provider != NULL ? dict->suggest(dict, words[0], length, &n)
                                    : enchant_dict_suggest(dict, words[0], (ssize_t)length, &n));
    }
    size_t findings = 0;
    double start = Seconds();
    for (size_t i = 0; i < count; ++i) {
        size_t length = strlen(words[i]);
        int wrong = provider != NULL ? dict->check(dict, words[i], length)
                                     : enchant_dict_check(dict, words[i], (ssize_t)length);
        if (wrong == 0) continue;
        ++findings;
        if (!quiet) printf("%s", words[i]);
        if (suggest) {
            size_t n = 0;
            char** list = provider != NULL
                              ? dict->suggest(dict, words[i], length, &n)
                              : enchant_dict_suggest(dict, words[i], (ssize_t)length, &n);
            for (size_t k = 0; k < n && !quiet; ++k)
                printf("%s%s", k == 0 ? " -> " : ", ", list[k]);
            g_strfreev(list);
        }
        if (!quiet) printf("\n");
    }
    double elapsed = Seconds() - start;
    fprintf(stderr, "%zu words, %zu findings, %.6f s\n", count, findings, elapsed);
    if (provider != NULL) {
        provider->dispose_dict(provider, dict);
        provider->dispose(provider);
    } else {
        enchant_broker_free_dict(broker, dict);
        enchant_broker_free(broker);
    }
    for (size_t i = 0; i < count; ++i) free(words[i]);
    free(words);
    return 0;
}
