// The manual page of the library documents every option bit of the public
// header, with the value the header gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManualPages, TheLibraryPageDocumentsEveryOptionBit) {
    const std::string header = Read(std::string(ORTH_SOURCE_DIR) + "/include/orth.h");
    const std::string page = Read(std::string(ORTH_SOURCE_DIR) + "/man/orth.3");
    const std::regex option("#define (KODA_OPT_[A-Z_]+) (0x[0-9A-Fa-f]{8})u");
    int options = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), option), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const std::string value = (*it)[2];
        if (name == "KODA_OPT_LANGUAGE") continue;  // an id of its own, documented apart
        SCOPED_TRACE(name);
        ++options;
        size_t entry = page.find(".B " + name + "\n");
        ASSERT_NE(entry, std::string::npos) << "not documented";
        size_t text = entry + name.size() + 4;
        EXPECT_EQ(page.compare(text, value.size(), value), 0) << page.substr(text, 40);
        EXPECT_GT(page.find('\n', text) - text, value.size() + 10) << "no meaning given";
    }
    EXPECT_GT(options, 20);
}

}  // namespace
