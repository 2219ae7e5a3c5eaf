#pragma once

#include <cstdio>
#include <string>

// A C stream on a temporary file: it holds a script for the code under test
// to read, or takes its output to be read back.
class TemporaryStream {
public:
    explicit TemporaryStream(const std::string& text = "") : file_(std::tmpfile()) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::rewind(file_);
    }
    ~TemporaryStream() { std::fclose(file_); }
    TemporaryStream(const TemporaryStream&) = delete;
    TemporaryStream& operator=(const TemporaryStream&) = delete;

    std::FILE* get() const { return file_; }

    std::string contents() const {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
            text.append(chunk, n);
        }
        return text;
    }

private:
    std::FILE* file_;
};
