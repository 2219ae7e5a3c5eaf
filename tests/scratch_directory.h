/*
 * Gives each test a fresh directory to work in, with helpers that read and write whole files byte
 * for byte. The working directory belongs to the whole process, so relative paths follow it from
 * SetUp to TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// A file that cannot be opened gives empty text, the same as an empty file.
inline std::string contents_of(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs a test in an empty working directory of its own, where the drill
// keeps its records file.
class InScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvil-test-XXXXXX").string();
        // Fills in the X's of pattern in place, so the directory's name is known only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        std::filesystem::current_path(scratch_);
    }

    void TearDown() override {
        std::filesystem::current_path(original_);
        std::filesystem::remove_all(scratch_);
    }

    static std::string records() { return contents_of("records.txt"); }

    static void write_file(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path original_;
    std::filesystem::path scratch_;
};
