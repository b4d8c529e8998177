// Where the Enchant provider finds the bundled lexicons and the correction
// models: relative to its own file, whatever program loaded it.
#ifndef ORTH_TOOLS_ENCHANT_BUNDLED_FOLDER_H
#define ORTH_TOOLS_ENCHANT_BUNDLED_FOLDER_H

#include <string>

namespace orthenchant {

// The first of the folders that the build names relative to the provider's
// file (its links followed, so that a link to it in Enchant's folder leads
// back to its own installation) that holds the English lexicon: the
// installed layout, under the configured prefix and under another, then the
// build tree's. Empty when none does.
std::string BundledFolder();

}  // namespace orthenchant

#endif
