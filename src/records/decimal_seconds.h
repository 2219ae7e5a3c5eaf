#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An elapsed time as its block writes it, %g's decimal text of at most six
// significant digits, kept exactly: digits times a power of ten. Sums of
// such times are exact too, so that they come out the same whatever order
// or pieces the tests are read in.
struct DecimalSeconds {
    std::int64_t digits = 0;
    int exponent = 0;

    // Half a unit of the sixth significant digit: how far from the text the
    // time that %g rounded to it may have been.
    double rounding() const;
};

// The time written exactly as %g writes it, or none; `value` is the time
// as a double.
std::optional<DecimalSeconds> read_decimal_seconds(std::string_view text, double& value);

// A sum of times.
class DecimalSum {
public:
    void add(const DecimalSeconds& seconds);
    void add(const DecimalSum& other);
    // In plain decimal, never in exponent form: 400, 0.3.
    std::string text() const;
    // The same where it takes at most `columns`, else as short as %g
    // writes a time: 1.5e+07.
    std::string text_within(std::size_t columns) const;

private:
    void add_digits(int exponent, std::int64_t digits);

    std::int64_t whole_seconds_ = 0;
    // Of the other powers, by exponent: a short list, seldom any.
    std::vector<std::pair<int, std::int64_t>> digits_by_exponent_;
};

// A time in plain decimal.
std::string plain_text(const DecimalSeconds& seconds);

// A time in plain decimal where that takes at most `columns`, else as it
// was recorded, in %g's exponent form: 1e+308.
std::string text_within(const DecimalSeconds& seconds, std::size_t columns);

// A number in plain decimal, such as 190.00001, as %g writes a double: six
// significant digits, the sixth rounded half to even, and the exponent form
// below 0.0001 and from 1000000.
std::string g_form(std::string_view plain);
