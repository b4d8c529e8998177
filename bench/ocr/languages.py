"""The languages of the OCR benchmark: how each one's pages are read and
checked. Every script of bench/ocr takes one of these codes (default en).
"""
import collections

Language = collections.namedtuple("Language", [
    "tesseract",   # tesseract -l
    "hunspell",    # hunspell -d
    "aspell",      # aspell --lang
    "orth",        # orth -d (None: the default English lexicon)
    "words",       # the word list that decides what a non-word is
])

LANGUAGES = {
    "en": Language("eng", "en_US", "en_US", None, "/usr/share/dict/american-english-insane"),
    "de": Language("deu", "de_DE", "de_DE", "de_DE", "/usr/share/dict/ngerman"),
    "fr": Language("fra", "fr_FR", "fr", "fr_FR", "/usr/share/dict/french"),
    "es": Language("spa", "es_ES", "es", "es_ES", "/usr/share/dict/spanish"),
}


def language(code):
    if code not in LANGUAGES:
        raise SystemExit("unknown language %r: one of %s" % (code, ", ".join(sorted(LANGUAGES))))
    return LANGUAGES[code]


def orth_options(code):
    """The options that choose the language's lexicon in orth."""
    name = language(code).orth
    return ["-d", name] if name else []


def split_option(argv):
    """(language code, the other arguments) of `[--lang CODE] ARGS...`."""
    argv = list(argv)
    code = "en"
    if "--lang" in argv:
        at = argv.index("--lang")
        code = argv[at + 1]
        del argv[at:at + 2]
    language(code)
    return code, argv


def models_name(code, stem, suffix):
    """The name of a model file of the language: ocr.confusions for English,
    ocr.de.confusions for German."""
    return "%s.%s" % (stem, suffix) if code == "en" else "%s.%s.%s" % (stem, code, suffix)


def main():
    """languages.py CODE FIELD: one field of a language, for the shell scripts."""
    import sys
    value = getattr(language(sys.argv[1]), sys.argv[2])
    print(value if value is not None else "")


if __name__ == "__main__":
    main()
