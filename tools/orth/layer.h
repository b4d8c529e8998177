// The correction layer as the commands use it: ranked candidates for a word
// and the corrections of a text, over one of the command's sessions.
#ifndef ORTH_TOOLS_LAYER_H
#define ORTH_TOOLS_LAYER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orth_correct.h"

namespace orthtool {

struct LayerCandidate {
    std::string word;   // engine bytes
    double confidence;  // 0 to 1
    uint16_t source;    // ORTH_CORRECT_ ...
};

class Layer {
  public:
    // Opens the layer over a session with the model files of one language
    // (a bundled lexicon's name) in a folder; throws ToolError when they
    // cannot be read.
    Layer(int16_t sessionId, const std::string& modelFolder, const std::string& language);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    std::vector<LayerCandidate> Rank(const std::string& word, int most);
    std::vector<OrthCorrection> Corrections(std::string_view engineText, double minConfidence);

  private:
    OrthCorrector* corrector_ = nullptr;
};

}  // namespace orthtool

#endif
