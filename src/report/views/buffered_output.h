#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Where a view's text goes, piece by piece as it is made.
using PieceWriter = std::function<void(std::string_view piece)>;

// Text gathered into pieces of a useful size for a PieceWriter.
class BufferedOutput {
public:
    explicit BufferedOutput(const PieceWriter& write) : write_(write) {}
    ~BufferedOutput() { flush(); }
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    BufferedOutput& operator<<(std::string_view text);
    void flush();

private:
    static constexpr std::size_t PIECE = 64 * 1024;
    const PieceWriter& write_;
    std::string text_;
};
