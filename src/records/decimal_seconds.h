#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An elapsed time as its block writes it, kept exactly: digits times a power of ten.
struct DecimalSeconds {
    std::int64_t digits = 0;
    int exponent = 0;

    // How far from the text the time that %g rounded to it may have been.
    double rounding() const;
};

// The time written exactly as %g writes it, or none; `value` is the time as a double.
std::optional<DecimalSeconds> read_decimal_seconds(std::string_view text, double& value);

// A sum of times.
class DecimalSum {
public:
    void add(const DecimalSeconds& seconds);
    void add(const DecimalSum& other);
    // In plain decimal, never in exponent form: 400, 0.3.
    std::string text() const;
    // The time in plain decimal within `columns`, else as short as %g writes it.
    std::string text_within(std::size_t columns) const;

private:
    void add_digits(int exponent, std::int64_t digits);

    std::int64_t whole_seconds_ = 0;
    // Of the other powers, by exponent: a short list, seldom any.
    std::vector<std::pair<int, std::int64_t>> digits_by_exponent_;
};

// A time in plain decimal.
std::string plain_text(const DecimalSeconds& seconds);

// A time in plain decimal within `columns`, else as it was recorded.
std::string text_within(const DecimalSeconds& seconds, std::size_t columns);

// A number in plain decimal, such as 190.00001, as %g writes a double.
std::string g_form(std::string_view plain);
