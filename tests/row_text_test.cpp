// Texts in JSON lines: read back as JSON, each is the text recorded, made
// valid UTF-8, and holds no control a terminal would act on.

#include "report/views/rows/row_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "records/printable_text.h"

namespace {

std::vector<std::string> texts_to_write() {
    std::vector<std::string> texts = {"",        "Ann",          "Zo\xC3\xAB",  "\xE6\x9D\x8E",
                                      "Jos\xE9", "a\xC2\x9B[2J", "\xE2\x80\xAE"};
    for (int byte = 1; byte < 0x80; ++byte) {
        texts.push_back(std::string("a") + static_cast<char>(byte) + "b");
    }
    return texts;
}

TEST(JsonText, ReadsBackAsTheTextWithNoControlWrittenRaw) {
    for (const std::string& text : texts_to_write()) {
        std::string written;
        append_json_text(text, written);
        const nlohmann::json read = nlohmann::json::parse(written, nullptr, false);
        ASSERT_TRUE(read.is_string()) << written;
        EXPECT_EQ(read.get<std::string>(), valid_utf8(text)) << written;
        for (const char c : written) {
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << written;
        }
        for (const char* raw : {"\xC2\x9B", "\xE2\x80\xAE"}) {
            EXPECT_EQ(written.find(raw), std::string::npos) << written;
        }
    }
}

}  // namespace
