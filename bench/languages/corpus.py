#!/usr/bin/env python3
"""The prose of each bundled language that Debian ships, and its held-out part.

For each language: the Debian packages whose files are prose in it (translated
manual pages, translated Debian documentation, and the translated messages of
the installed programs), which of each package's installed files are taken,
and how plain text is drawn from each kind of file.
A file is either counted (its words go into correct/data/LANG.counts) or held
out (only measuring uses it), by a hash of its installed absolute path: the
rule is held_out() below and nowhere else.

    corpus.py files LANG [--held-out | --counted]   installed files, one a line
    corpus.py text PATH                             the plain text of one file
    corpus.py sources                               packages and licences

LANG is a corpus language (de, fr, ...) or a bundled lexicon's name (de_DE ...).
"""
import gzip
import hashlib
import html.parser
import os
import re
import struct
import subprocess
import sys
from dataclasses import dataclass


def held_out(path):
    """True for the files kept for measuring: never counted."""
    return hashlib.sha1(path.encode()).hexdigest()[0] in "0123"


@dataclass(frozen=True)
class Source:
    package: str  # a Debian package, or "" for the files of every installed package
    pattern: str  # a regular expression the installed path matches in full
    kind: str  # "man" (roff, maybe gzipped), "html", "help" (a translated manual's HTML page),
    # "mo" (a message catalogue) or "office" (one with tilde accelerators)
    licence: str


def man(package, folder):
    return Source(package, r"/usr/share/man/%s/man\d/[^/]+" % folder, "man", "GPL-3+")


def reference(code):
    return Source("debian-reference-" + code.replace("_", "-").lower(),
                  r"/usr/share/debian-reference/[^/]+\.%s\.html" % re.escape(code.replace("_", "-")),
                  "html", "GPL-2+")


def faq(code):
    return Source("debian-faq-" + code, r"/usr/share/doc/debian/FAQ/%s/[^/]+\.html" % code, "html",
                  "verbatim and translated copies permitted (Software in the Public Interest)")


def maint_guide(code):
    return Source("maint-guide-" + code, r"/usr/share/doc/maint-guide-%s/html/[^/]+\.html" % code,
                  "html", "GPL-2+ or MIT")


def office(code):
    """The translated messages of the office suite, in catalogues of its own."""
    return Source("libreoffice-l10n-" + code,
                  r"/usr/lib/libreoffice/program/resource/%s/LC_MESSAGES/[^/]+\.mo" % code,
                  "office", "MPL-2.0")


def office_help(code):
    return Source("libreoffice-help-" + code,
                  r"/usr/share/libreoffice/help/%s/text/.+\.html" % code, "help", "MPL-2.0")


def image_editor_help(code):
    return Source("gimp-help-" + code, r"/usr/share/gimp/2.0/help/%s/[^/]+\.html" % code, "help",
                  "GFDL-1.2+")


def edu_manual(code):
    """The manual of the current release only: the package also holds the
    previous release's, mostly the same text, which would put the same
    sentences on both sides of the held-out line."""
    return Source("debian-edu-doc-" + code,
                  r"/usr/share/doc/debian-edu-doc-%s/debian-edu-bookworm-manual\.html" % code,
                  "help", "GPL-2+")


def messages(folder):
    """The translated messages of the installed programs: each program's
    message catalogue in the language (its package's licence)."""
    return Source("", r"/usr/share/locale/%s/LC_MESSAGES/[^/]+\.mo" % folder, "mo",
                  "each program's own (its package's copyright file)")


# One row a language: the packages of its prose.
LANGUAGES = {
    "de": [man("manpages-de", "de"), reference("de"), faq("de"), maint_guide("de"), messages("de")],
    "fr": [man("manpages-fr", "fr"), reference("fr"), faq("fr"), maint_guide("fr"), messages("fr")],
    "es": [man("manpages-es", "es"), reference("es"), maint_guide("es"), messages("es")],
    "it": [man("manpages-it", "it"), reference("it"), faq("it"), maint_guide("it"), messages("it")],
    "nl": [man("manpages-nl", "nl"), faq("nl"), messages("nl")],
    "da": [man("manpages-da", "da"), messages("da"), office("da"), office_help("da"),
           image_editor_help("da"), edu_manual("da")],
    "sv": [man("manpages-sv", "sv"), messages("sv")],
    "nb": [man("manpages-nb", "nb"), messages("nb"), office("nb"), edu_manual("nb-no")],
    "nn": [messages("nn"), office("nn"), image_editor_help("nn")],
    "pt": [reference("pt"), faq("pt"), messages("pt")],
    "pt_BR": [man("manpages-pt-br", "pt_BR"), reference("pt-BR"), messages("pt_BR")],
    "ca": [maint_guide("ca"), messages("ca"), office("ca"), office_help("ca"),
           image_editor_help("ca")],
}

# The bundled lexicons by their corpus language. The two other German
# spellings share the prose of today's German.
BUNDLED = {
    "de_DE": "de", "de_DE-1901": "de", "de_CH": "de", "fr_FR": "fr", "es_ES": "es",
    "it_IT": "it", "pt_PT": "pt", "pt_BR": "pt_BR", "nl_NL": "nl", "da_DK": "da",
    "sv_SE": "sv", "nb_NO": "nb", "nn_NO": "nn", "ca_ES": "ca",
}


def language(name):
    """The corpus language of a corpus language or a bundled lexicon's name."""
    if name in LANGUAGES:
        return name
    if name in BUNDLED:
        return BUNDLED[name]
    raise KeyError("no prose for %s" % name)


def installed(package):
    """The installed files of a package (empty when it is not installed)."""
    result = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    return result.stdout.split("\n") if result.returncode == 0 else []


def source_files(source):
    pattern = re.compile(source.pattern)
    if source.package:
        paths = installed(source.package)
    else:
        folder = source.pattern.split("/[^/]")[0]  # the pattern's one folder
        paths = [os.path.join(folder, f) for f in os.listdir(folder)] if os.path.isdir(folder) else []
    return [p for p in paths
            if pattern.fullmatch(p) and os.path.isfile(p) and not os.path.islink(p)
            and not spell_checker_file(p)]


def spell_checker_file(path):
    """Files of other spell-checking programs (their translated messages)
    are no prose of ours to learn from or measure on."""
    return "spell" in os.path.basename(path).lower()


def files(name, part=None):
    """The installed prose files of a language, sorted; part "held-out" or
    "counted" keeps only that part."""
    paths = sorted({p for s in LANGUAGES[language(name)] for p in source_files(s)})
    if part == "held-out":
        return [p for p in paths if held_out(p)]
    if part == "counted":
        return [p for p in paths if not held_out(p)]
    return paths


def kind(path):
    for sources in LANGUAGES.values():
        for s in sources:
            if re.fullmatch(s.pattern, path):
                return s.kind
    raise KeyError("%s is not in the corpus" % path)


def read_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    return gzip.decompress(data) if path.endswith(".gz") else data


# The sections of the translated manual pages that are the same in many pages
# or not prose (the translators' notice, copyright, where to report bugs,
# authors, the synopsis and the pages referred to), by their headings.
BOILERPLATE_HEADINGS = {
    "ÜBERSETZUNG", "COPYRIGHT", "FEHLER MELDEN", "AUTOR", "AUTOREN", "SIEHE AUCH", "ÜBERSICHT",
    "TRADUCTION", "SIGNALER DES BOGUES", "AUTEUR", "AUTEURS", "VOIR AUSSI", "SYNOPSIS",
    "TRADUCCIÓN", "INFORMAR DE ERRORES", "AUTORES", "VÉASE TAMBIÉN", "SINOPSIS",
    "TRADUZIONE", "AUTORI", "VEDERE ANCHE", "SINTASSI", "LICENZA",
    "VERTALING", "RAPPORTEREN VAN BUGS", "ZIE OOK", "SAMENVATTING",
    "OVERSÆTTELSE", "OPHAVSRET", "FEJLRAPPORTER", "FORFATTER", "FORFATTERE", "SE OGSÅ",
    "ÖVERSÄTTNING", "RAPPORTERA FEL", "UPPHOVSMAN", "SE ÄVEN",
    "OVERSETTELSE", "OPPHAVSRETT", "RAPPORTERING AV FEIL", "OPPHAVSMANN", "OVERSIKT",
    "TRADUÇÃO", "DIREITOS AUTORAIS", "RELATANDO PROBLEMAS", "VEJA TAMBÉM", "SINOPSE",
}


def drop_boilerplate(typeset):
    """The typeset page without its boilerplate sections: a section starts at
    a heading line in the first column, and its body is indented."""
    kept, keeping = [], True
    for line in typeset.split("\n"):
        if line and not line[0].isspace():
            keeping = line.strip() not in BOILERPLATE_HEADINGS
            if re.fullmatch(r"\S+\(\w+\).*|.*\s\S+\(\w+\)", line):  # header, footer
                continue
        if keeping:
            kept.append(line)
    return "\n".join(kept)


def man_text(path):
    """A manual page typeset without hyphenation on long lines, with no bold,
    underline or overstrike marks, and without its boilerplate sections; pages
    that only point at another are empty."""
    roff = read_bytes(path)
    if re.fullmatch(rb"\s*\.so [^\n]*\s*", roff):
        return ""
    result = subprocess.run(
        ["groff", "-k", "-t", "-Tutf8", "-mandoc", "-rHY=0", "-rLL=500n", "-P-cbou"],
        input=roff, capture_output=True)
    return drop_boilerplate(result.stdout.decode("utf-8", errors="replace"))


class _HtmlText(html.parser.HTMLParser):
    """Running text of a page: no code, preformatted text, scripts or styles,
    nor the elements whose class or id is among the page's chrome."""
    SKIPPED = {"pre", "code", "script", "style", "tt", "kbd", "samp"}
    BLOCKS = {"p", "div", "li", "dd", "dt", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "br",
              "table", "ul", "ol", "dl", "title", "td", "th"}

    def __init__(self, chrome=frozenset()):
        super().__init__(convert_charrefs=True)
        self.parts, self.skipping, self.chrome = [], 0, chrome
        self.in_chrome = []  # the chrome element's tag and its depth, while inside one

    def handle_starttag(self, tag, attrs):
        if self.in_chrome:
            if tag == self.in_chrome[0]:
                self.in_chrome[1] += 1
            return
        names = {v for k, v in attrs if k == "id" and v} | {
            c for k, v in attrs if k == "class" and v for c in v.split()}
        if names & self.chrome:
            self.in_chrome = [tag, 1]
        elif tag in self.SKIPPED:
            self.skipping += 1
        elif tag in self.BLOCKS:
            self.parts.append("\n\n")

    def handle_endtag(self, tag):
        if self.in_chrome:
            if tag == self.in_chrome[0]:
                self.in_chrome[1] -= 1
                if not self.in_chrome[1]:
                    self.in_chrome = []
            return
        if tag in self.SKIPPED:
            self.skipping = max(0, self.skipping - 1)
        elif tag in self.BLOCKS:
            self.parts.append("\n\n")

    def handle_data(self, data):
        if not self.skipping and not self.in_chrome:
            self.parts.append(data)


def html_text(path, chrome=frozenset()):
    parser = _HtmlText(chrome)
    parser.feed(read_bytes(path).decode("utf-8", errors="replace"))
    parser.close()
    text = "".join(parser.parts)
    return re.sub(r"\n\s*\n\s*", "\n\n", re.sub(r"[ \t\r\f\v]+", " ", text)).strip() + "\n"


# The parts of a translated manual's pages that are no text of the page: the
# links to the pages before and after it, and the office suite's heading bar
# (its menus), side bars (contents, index, search) and debugging notes.
HELP_CHROME = frozenset(
    {"navheader", "navfooter", "TopLeftHeader", "leftside", "rightside", "DEBUG"})

# Frequent English words that none of the corpus languages writes (often:
# not "have" nor "for", which Danish and Norwegian write): a paragraph of a
# translated manual where they make a tenth of the words or more was left
# untranslated.
ENGLISH_MARKERS = frozenset(
    "the and of is are you your this that with be can or it an which from will not".split())
UNTRANSLATED_SHARE = 0.1


def untranslated(paragraph):
    words = re.findall(r"[^\W\d_]+", paragraph.lower())
    english = sum(w in ENGLISH_MARKERS for w in words)
    return bool(words) and english >= UNTRANSLATED_SHARE * len(words)


def help_text(path):
    """A translated manual's page: its running text without the page's chrome
    and without the paragraphs left in English."""
    paragraphs = html_text(path, HELP_CHROME).split("\n\n")
    return "\n\n".join(p for p in paragraphs if not untranslated(p)).strip() + "\n"


def catalogue_translations(data):
    """The translations of a compiled message catalogue (UTF-8, as Debian's
    are), each plural form apart; none from a file that is no catalogue."""
    for order in ("<", ">"):
        if len(data) >= 20 and struct.unpack(order + "I", data[:4])[0] == 0x950412DE:
            break
    else:
        return []
    count, _, table = struct.unpack(order + "3I", data[8:20])
    found = []
    for k in range(count):
        length, offset = struct.unpack(order + "2I", data[table + 8 * k:table + 8 * k + 8])
        found += data[offset:offset + length].decode("utf-8", errors="replace").split("\0")
    return found


def messages_text(path, accelerators="_&"):
    """The translations of a message catalogue, a paragraph each, without
    the catalogue's header, format directives, keyboard accelerators (the
    marks before a letter) and markup."""
    paragraphs = []
    for translation in catalogue_translations(read_bytes(path)):
        if re.match(r"(Project-Id-Version|Content-Type|MIME-Version):", translation):
            continue
        translation = re.sub(r"%[-+ #0-9.*$lhzjtqL]*[a-zA-Z%]|\{[^}]*\}|<[^>]*>", " ",
                             translation)
        paragraphs.append(re.sub(r"[%s](?=\w)" % re.escape(accelerators), "", translation).strip())
    return "\n\n".join(p for p in paragraphs if p) + "\n"


def office_text(path):
    """The office suite's catalogues also mark accelerators with a tilde, often
    inside a word (Ut~viding)."""
    return messages_text(path, "_&~")


def text(path):
    """The plain text of one installed corpus file."""
    return {"man": man_text, "html": html_text, "help": help_text, "mo": messages_text,
            "office": office_text}[kind(path)](path)


def main(argv):
    if len(argv) >= 2 and argv[0] == "files":
        part = {"--held-out": "held-out", "--counted": "counted"}.get(argv[2] if len(argv) > 2 else "")
        for p in files(argv[1], part):
            print(p)
    elif len(argv) == 2 and argv[0] == "text":
        sys.stdout.write(text(argv[1]))
    elif argv == ["sources"]:
        for code, sources in LANGUAGES.items():
            for s in sources:
                print("%s\t%s\t%s" % (code, s.package, s.licence))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
