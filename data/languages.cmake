# The bundled lexicons of the Western European languages: each is compressed
# at build time from a word list that a Debian package installs, with the
# language id of the text lexicon format's table (its two letters), together
# with the words it adds to the list: abbreviations and the few common words
# the list lacks (data/languages/CODE.words, ours), and the words derived
# from other Debian data by the scripts in data/languages/ (the files named
# in data/languages/derived/, committed: the capitalised words of country,
# language, currency and city names; the French words spelled with œ).
# A list that is not installed is left out with a message.
#   name|language letters|word list|its encoding|Debian package|added words|derived words
set(ORTH_LANGUAGE_LEXICONS
  "de_DE|ge|/usr/share/dict/ngerman|utf-8|wngerman|de|de.names"
  "de_DE-1901|ge|/usr/share/dict/ogerman|utf-8|wogerman|de|de.names"
  "de_CH|ge|/usr/share/dict/swiss|utf-8|wswiss|de|de.names"
  "fr_FR|fr|/usr/share/dict/french|utf-8|wfrench|fr|fr.names fr.oe"
  "es_ES|sp|/usr/share/dict/spanish|utf-8|wspanish|es|es.names"
  "it_IT|it|/usr/share/dict/italian|utf-8|witalian|it|it.names"
  "pt_PT|po|/usr/share/dict/portuguese|utf-8|wportuguese|pt|pt.names"
  "pt_BR|pb|/usr/share/dict/brazilian|utf-8|wbrazilian|pt|pt_BR.names"
  "nl_NL|du|/usr/share/dict/dutch|utf-8|wdutch|nl|nl.names"
  "da_DK|da|/usr/share/dict/danish|utf-8|wdanish|da|da.names"
  "sv_SE|sw|/usr/share/dict/swedish|cp1252|wswedish|sv|sv.names"
  "nb_NO|nb|/usr/share/dict/bokmaal|cp1252|wnorwegian|no|nb.names"
  "nn_NO|nn|/usr/share/dict/nynorsk|cp1252|wnorwegian|no|nn.names"
  "ca_ES|sc|/usr/share/dict/catalan|utf-8|wcatalan|ca|ca.names"
)
