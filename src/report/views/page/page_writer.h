#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The page is handed to a PageWriter piece by piece as it is made, so that
// a large class's page is never held whole.
using PageWriter = std::function<void(std::string_view piece)>;

class Page {
public:
    explicit Page(const PageWriter& write) : write_(write) {}
    ~Page() { flush(); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Page& operator<<(std::string_view text);
    void flush();

private:
    static constexpr std::size_t PIECE = 64 * 1024;
    const PageWriter& write_;
    std::string text_;
};
