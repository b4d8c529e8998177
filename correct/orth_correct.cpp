// The C interface of the correction layer: records and result codes around
// the Corrector, with no exception leaving a function.
#include "orth_correct.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "correct/corrector.h"
#include "orth.h"

// What the C caller's pointer refers to: OpenLanguage makes it, OrthCorrectClose deletes it, and
// the calls between share its one Corrector and the source set on it.
struct OrthCorrector {
    orthcorrect::Corrector corrector;
};

namespace {

// The target must hold ORTH_CORRECT_WORD_SIZE bytes. A longer word is cut to leave room for the
// final zero byte.
void CopyWord(const std::string& word, char* out) {
    size_t length = std::min(word.size(), static_cast<size_t>(ORTH_CORRECT_WORD_SIZE - 1));
    std::memcpy(out, word.data(), length);
    out[length] = '\0';
}

double Chance(double confidence) {
    return std::clamp(confidence, 0.0, 1.0);
}

// Why a model file did not load: it cannot be read, or it is no model file.
int16_t FileFailure(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    return probe ? KODA_ERR_BAD_FORMAT : KODA_ERR_OPEN_FAILED;
}

constexpr char kEnglish[] = "en_US";
constexpr size_t kLongestLanguageName = 32;

// A bundled lexicon's name: letters, digits, '_' and '-', so that the files
// named after it stay inside the model folder.
bool LanguageName(std::string_view name) {
    if (name.empty() || name.size() > kLongestLanguageName) return false;
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
    }
    return true;
}

// The OCR confusions learned for a language: English's are ocr.confusions,
// which every English corrector needs; another language's are
// ocr.LL.confusions (LL its letters before '_' or '-'), and without them its
// corrector weighs typing slips only.
std::string ConfusionsFile(std::string_view language) {
    // The exact name en_US is what counts as English here: en_GB gives ocr.en.confusions, and
    // de-AT gives ocr.de.confusions. A name without '_' or '-' is used whole, since substr then
    // takes everything.
    if (language == kEnglish) return "ocr.confusions";
    return "ocr." + std::string(language.substr(0, language.find_first_of("_-"))) + ".confusions";
}

// Sets *corrector as its last step before returning success, so after a failure the null that the
// caller stored there stays.
int16_t OpenLanguage(int16_t sessionId, const std::string& folder, std::string_view language,
                     OrthCorrector** corrector) {
    orthcorrect::WordPriors priors;
    switch (priors.Open(folder + "/" + std::string(language) + ".priors")) {
        case orthcorrect::ModelStatus::kOk:
            break;
        case orthcorrect::ModelStatus::kCannotRead:
            return KODA_ERR_OPEN_FAILED;
        case orthcorrect::ModelStatus::kBadFormat:
            return KODA_ERR_BAD_FORMAT;
    }
    std::string ocrPath = folder + "/" + ConfusionsFile(language);
    // For English a missing file must fail the opening, so Load is tried regardless. For another
    // language the file's presence decides, and one that is there but does not load is still an
    // error.
    bool ocrWanted = language == kEnglish || std::ifstream(ocrPath, std::ios::binary).good();
    orthcorrect::OcrModel ocr;
    if (ocrWanted && !ocr.Load(ocrPath)) return FileFailure(ocrPath);
    auto* opened =
        new OrthCorrector{orthcorrect::Corrector(sessionId, std::move(priors), std::move(ocr))};
    if (!ocrWanted) opened->corrector.WeighTypingSlipsOnly();
    if (language != kEnglish) opened->corrector.ReadAnotherLanguage();
    orthcorrect::WordPriors english;
    // The English words are an extra for another language: when their file does not open, the
    // corrector goes on without them and no error is returned.
    if (language != kEnglish &&
        english.Open(folder + "/" + kEnglish + ".priors") == orthcorrect::ModelStatus::kOk) {
        opened->corrector.KeepEnglishWords(std::move(english));
    }
    *corrector = opened;
    return KODA_OK;
}

}  // namespace

int16_t OrthCorrectOpen(int16_t sessionId, const char* modelFolder, OrthCorrector** corrector) {
    return OrthCorrectOpenLanguage(sessionId, modelFolder, kEnglish, corrector);
}

int16_t OrthCorrectOpenLanguage(int16_t sessionId, const char* modelFolder, const char* language,
                                OrthCorrector** corrector) {
    // Cleared before the checks so that the caller finds null after a failure, a bad argument
    // included.
    if (corrector != nullptr) *corrector = nullptr;
    if (modelFolder == nullptr || language == nullptr || corrector == nullptr ||
        !LanguageName(language)) {
        return KODA_ERR_BAD_ARGUMENT;
    }
    // Asking for an option serves as the test of the session: a negative answer is taken to mean a
    // bad session.
    if (ORTH_GetOption(sessionId, KODA_OPT_SPELL_CHECK) < 0) return KODA_ERR_BAD_SESSION;
    // An exception must not cross into C code. The handler for bad_alloc has to stand before the
    // catch-all to keep its own result code.
    try {
        return OpenLanguage(sessionId, modelFolder, language, corrector);
    } catch (const std::bad_alloc&) {
        return KODA_ERR_NO_MEMORY;
    } catch (...) {
        return KODA_ERR_FAILED;
    }
}

int16_t OrthCorrectSetSource(OrthCorrector* corrector, uint16_t source) {
    if (corrector == nullptr || (source != ORTH_CORRECT_OCR && source != ORTH_CORRECT_TYPING)) {
        return KODA_ERR_BAD_ARGUMENT;
    }
    corrector->corrector.SetSource(source == ORTH_CORRECT_TYPING ? orthcorrect::TextSource::kTyped
                                                                 : orthcorrect::TextSource::kRead);
    return KODA_OK;
}

void OrthCorrectClose(OrthCorrector* corrector) {
    // A null pointer is accepted, as delete ignores it.
    delete corrector;
}

int32_t OrthCorrectWord(OrthCorrector* corrector, const char* word,
                        OrthCorrectCandidate* candidates, int32_t most) {
    // Null candidates are allowed when most is 0 or less; the call then returns 0 without ranking.
    if (corrector == nullptr || word == nullptr || (candidates == nullptr && most > 0)) {
        return KODA_ERR_BAD_ARGUMENT;
    }
    if (most <= 0) return 0;
    try {
        std::vector<orthcorrect::Candidate> ranked =
            corrector->corrector.Rank(word, static_cast<size_t>(most));
        int32_t count = 0;
        for (const orthcorrect::Candidate& c : ranked) {
            // Guards the caller's array whatever the length of the ranked list.
            if (count >= most) break;
            OrthCorrectCandidate& out = candidates[count++];
            CopyWord(c.word, out.word);
            out.confidence = Chance(c.confidence);
            out.source = static_cast<uint16_t>(c.source);
        }
        return count;
    } catch (const std::bad_alloc&) {
        return KODA_ERR_NO_MEMORY;
    } catch (...) {
        return KODA_ERR_FAILED;
    }
}

int32_t OrthCorrectText(OrthCorrector* corrector, const char* text, int32_t length,
                        double minConfidence, OrthCorrection* corrections, int32_t capacity) {
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // refused too.
    if (corrector == nullptr || text == nullptr || length < 0 ||
        (corrections == nullptr && capacity > 0) || !(minConfidence >= 0 && minConfidence <= 1)) {
        return KODA_ERR_BAD_ARGUMENT;
    }
    try {
        std::vector<orthcorrect::TextCorrection> found = corrector->corrector.CorrectText(
            std::string_view(text, static_cast<size_t>(length)), minConfidence);
        // Fills at most capacity records, but the result is the number found: with 5 found and a
        // capacity of 3, three are written and 5 is returned. A first call with capacity 0 thus
        // tells the caller how large an array to bring.
        for (size_t k = 0; k < found.size() && static_cast<int64_t>(k) < capacity; ++k) {
            OrthCorrection& out = corrections[k];
            out.offset = static_cast<int32_t>(found[k].offset);
            out.length = static_cast<int32_t>(found[k].length);
            CopyWord(found[k].replacement, out.replacement);
            out.confidence = Chance(found[k].confidence);
            out.source = static_cast<uint16_t>(found[k].source);
        }
        return static_cast<int32_t>(found.size());
    } catch (const std::bad_alloc&) {
        return KODA_ERR_NO_MEMORY;
    } catch (...) {
        return KODA_ERR_FAILED;
    }
}

const char* OrthCorrectSourceName(uint16_t source) {
    // Values outside 1 to kCase are named unknown and not cast to the enum; a source numbered
    // above kCase needs this bound raised.
    if (source < 1 || source > static_cast<uint16_t>(orthcorrect::Source::kCase)) return "unknown";
    return orthcorrect::SourceName(static_cast<orthcorrect::Source>(source));
}
