// Words that a user adds to a lexicon, from the pipe's *WORD, &WORD and
// @WORD or from orth add: checked before they reach the engine, so that a
// line of text sent by mistake never becomes an entry.
#ifndef ORTH_TOOLS_USER_WORD_H
#define ORTH_TOOLS_USER_WORD_H

#include <string>
#include <string_view>

#include "encoding.h"

namespace orthtool {

struct UserWord {
    std::string engine;   // the word in engine bytes, when it is one
    std::string problem;  // why it is not a word to add; empty when it is
};

// A word as given in the command's encoding: refused when it is empty,
// holds a blank or a control character, is longer than 80 characters, or
// holds a character that Windows-1252 cannot hold.
UserWord ReadUserWord(std::string_view given, Encoding encoding);

}  // namespace orthtool

#endif
