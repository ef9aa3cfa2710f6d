#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vudura {

// Number texts of configuration files, read and written the same whatever the process's
// locale: a file written on a machine with a decimal comma still reads as 1.5 everywhere.
class TextNumbers {
public:
    // Optional sign, decimal digits; surrounding blanks allowed. Out of 32-bit range: nothing.
    static std::optional<int> ParseInt(std::string_view text);
    // Optional sign, digits with a decimal point, an exponent; surrounding blanks allowed.
    // Infinities, NaN and hexadecimal forms are refused.
    static std::optional<float> ParseFloat(std::string_view text);
    // The number with exactly `decimals` digits after a point.
    static std::string FormatFixed(double value, int decimals);
    static std::string_view Trim(std::string_view text);
};

}  // namespace Vudura
