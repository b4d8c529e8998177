#include "layer.h"

#include "orth.h"
#include "tool_error.h"

namespace orthtool {

Layer::Layer(int16_t sessionId, const std::string& modelFolder, const std::string& language) {
    int16_t result =
        OrthCorrectOpenLanguage(sessionId, modelFolder.c_str(), language.c_str(), &corrector_);
    if (result < 0) {
        throw ToolError{modelFolder + ": cannot read the correction models: " + ResultText(result)};
    }
}

Layer::~Layer() {
    OrthCorrectClose(corrector_);
}

std::vector<LayerCandidate> Layer::Rank(const std::string& word, int most) {
    std::vector<OrthCorrectCandidate> found(static_cast<size_t>(most > 0 ? most : 0));
    int32_t count = OrthCorrectWord(corrector_, word.c_str(), found.data(), most);
    if (count == KODA_ERR_NO_MEMORY) throw std::bad_alloc();
    std::vector<LayerCandidate> list;
    // Any other negative count skips the loop and gives an empty list, where Corrections throws.
    for (int32_t i = 0; i < count; ++i) {
        list.push_back({found[i].word, found[i].confidence, found[i].source});
    }
    return list;
}

std::vector<OrthCorrection> Layer::Corrections(std::string_view engineText, double minConfidence) {
    std::vector<OrthCorrection> list(engineText.size() / 16 + 64);
    while (true) {
        int32_t count =
            OrthCorrectText(corrector_, engineText.data(), static_cast<int32_t>(engineText.size()),
                            minConfidence, list.data(), static_cast<int32_t>(list.size()));
        if (count == KODA_ERR_NO_MEMORY) throw std::bad_alloc();
        if (count < 0) throw ToolError{"the correction layer failed: " + ResultText(count)};
        if (static_cast<size_t>(count) <= list.size()) {
            list.resize(static_cast<size_t>(count));
            return list;
        }
        list.resize(static_cast<size_t>(count));
    }
}

}  // namespace orthtool
