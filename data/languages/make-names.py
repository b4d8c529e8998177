#!/usr/bin/env python3
"""Writes derived/CODE.names: the capitalised words of proper names that a
checker of each bundled language must know, from two Debian packages.

  * iso-codes: the translations of the country names (ISO 3166-1), the
    language names (ISO 639-2) and the currency names (ISO 4217);
  * unicode-cldr-core: the same three kinds of name in each language, and the
    names of the cities that stand for the time zones (most capitals among
    them): a locale's own name for a city, else the one of the zone's id
    when it is one word.

Each name is split into words where the text walk splits it (spaces,
hyphens, apostrophes, periods); a word is kept when it begins with a capital
and is not all capitals (an abbreviation), has two letters or more, and can
be stored (the letters of Windows-1252). A file is written in the encoding
of its language's word list, with # comment lines first, as the compressor
reads them.

Run on a Debian system with both packages installed; the output is
committed beside this script, so a build needs neither:
    apt-get install iso-codes unicode-cldr-core
    data/languages/make-names.py
"""

import gettext
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET
from pathlib import Path

LOCALE_FOLDER = Path("/usr/share/locale")
CLDR_FOLDER = Path("/usr/share/unicode/cldr/common")
ISO_DOMAINS = ["iso_3166-1", "iso_639-2", "iso_4217"]
OUTPUT_FOLDER = Path(__file__).resolve().parent / "derived"

# One row a names file: its code, the iso-codes translations (the first
# folder that holds a domain), the CLDR locales from the most general, and
# the encoding of the word lists that use it.
LANGUAGES = [
    ("fr", ["fr"], ["fr"], "utf-8"),
    ("de", ["de"], ["de"], "utf-8"),
    ("es", ["es"], ["es"], "utf-8"),
    ("it", ["it"], ["it"], "utf-8"),
    ("pt", ["pt"], ["pt", "pt_PT"], "utf-8"),
    ("pt_BR", ["pt_BR", "pt"], ["pt"], "utf-8"),
    ("nl", ["nl"], ["nl"], "utf-8"),
    ("da", ["da"], ["da"], "utf-8"),
    ("sv", ["sv"], ["sv"], "cp1252"),
    ("nb", ["nb", "nb_NO"], ["no", "nb"], "cp1252"),
    ("nn", ["nn"], ["no", "nn"], "cp1252"),
    ("ca", ["ca"], ["ca"], "utf-8"),
]
MIN_LETTERS = 2


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                          check=True, capture_output=True, text=True).stdout


def iso_names(folders):
    """The translated names of the iso-codes domains: only what a translator
    wrote (an untranslated name is the English one)."""
    names = []
    for domain in ISO_DOMAINS:
        for folder in folders:
            path = LOCALE_FOLDER / folder / "LC_MESSAGES" / (domain + ".mo")
            if path.exists():
                with open(path, "rb") as mo:
                    catalog = gettext.GNUTranslations(mo)._catalog
                names += [text for key, text in catalog.items() if key and text]
                break
    return names


def zone_cities():
    """Each time zone's city as its id names it (Europe/Paris: Paris)."""
    tree = ET.parse(CLDR_FOLDER / "bcp47" / "timezone.xml")
    cities = {}
    for zone in tree.iter("type"):
        aliases = zone.get("alias", "").split()
        if aliases and "/" in aliases[0]:
            cities[aliases[0]] = aliases[0].rsplit("/", 1)[1].replace("_", " ")
    return cities


def cldr_names(locales):
    """The names of a language's CLDR locales, the more particular locale's
    over the general one's: territories, languages, currencies and cities."""
    by_key = {}
    cities = {}
    for locale in locales:
        root = ET.parse(CLDR_FOLDER / "main" / (locale + ".xml")).getroot()
        for kind in ("territory", "language"):
            for item in root.iter(kind):
                if item.text and item.get("type"):
                    by_key[(kind, item.get("type"), item.get("alt"))] = item.text
        for currency in root.iter("currency"):
            for shown in currency.iter("displayName"):
                if shown.text:
                    key = ("currency", currency.get("type"), shown.get("count"))
                    by_key[key] = shown.text
        for zone in root.iter("zone"):
            city = zone.find("exemplarCity")
            if city is not None and city.text and city.get("alt") is None:
                cities[zone.get("type")] = city.text
    for zone, city in zone_cities().items():
        if zone not in cities and " " not in city:
            cities[zone] = city
    return list(by_key.values()) + list(cities.values())


def words_of(name):
    """The words of a name, split where the text walk splits them."""
    name = unicodedata.normalize("NFC", name)
    word = ""
    for letter in name + " ":
        if letter.isalpha():
            word += letter
        else:
            if word:
                yield word
            word = ""


def kept(word, encoding):
    if len(word) < MIN_LETTERS or not word[0].isupper() or word.isupper():
        return False
    try:
        word.encode("cp1252" if encoding == "utf-8" else encoding)
    except UnicodeEncodeError:
        return False
    return True


def main():
    versions = f"iso-codes {package_version('iso-codes')} (LGPL-2.1+), " \
               f"unicode-cldr-core {package_version('unicode-cldr-core')} (Unicode-DFS-2016)"
    for code, iso_folders, locales, encoding in LANGUAGES:
        names = iso_names(iso_folders) + cldr_names(locales)
        words = sorted({w for name in names for w in words_of(name) if kept(w, encoding)})
        header = [
            f"# The capitalised words of country, language, currency and city names ({code}),",
            "# written by make-names.py (beside this folder; do not edit by hand) from",
            f"# Debian's {versions}.",
        ]
        path = OUTPUT_FOLDER / (code + ".names")
        OUTPUT_FOLDER.mkdir(exist_ok=True)
        path.write_bytes(("\n".join(header + words) + "\n").encode(encoding))
        print(f"{path}: {len(words)} words", file=sys.stderr)


if __name__ == "__main__":
    main()
