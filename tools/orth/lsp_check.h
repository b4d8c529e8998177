// The findings of a language server's document, from the same session and
// text walk as orth check's, placed in the editor's positions.
#ifndef ORTH_TOOLS_LSP_CHECK_H
#define ORTH_TOOLS_LSP_CHECK_H

#include <string>
#include <vector>

#include "lsp_document.h"
#include "session.h"

namespace orthtool {

struct DocumentFinding {
    Range range;
    Finding finding;  // without proposals: a code action asks for them
};

// Checks the document's text as masked for its mode.
std::vector<DocumentFinding> CheckDocument(Session& session, const Document& document,
                                           const std::string& mode);

}  // namespace orthtool

#endif
