/*
 * Turns boxed values into text and reports wrong casts. FormatFloat and FormatDouble share
 * FormatShortest, which takes the shortest round-trip digits from std::to_chars and lays them out
 * in plain or exponent form by magnitude. ToString relies on the box's own Text, and ThrowBadCast
 * words its message with TypeName.
 */
#include "framework/messaging/Object.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Vudura {
namespace {

// Digits of .NET's "G" format below which a value never switches to exponent form.
constexpr int SINGLE_PRECISION = 9;
constexpr int DOUBLE_PRECISION = 15;

template <class F>
std::string FormatShortest(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same F, so
    // a float must not be widened to double first.
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // Zero keeps the sign already written, so negative zero gives "-0".
    if (digits == "0") return out + "0";

    // Position of the decimal point relative to the first digit, as .NET counts it.
    const int scale = exponent + 1;
    const int len = static_cast<int>(digits.size());
    const int maxDigits = std::max(len, precision);
    // For a double, 1e15 has scale 16, above the limit of 15, and gives 1E+15, while 1e14 stays
    // plain. At the small end 0.0001 has scale -3 and stays plain, while 0.00001 has scale -4 and
    // gives 1E-05.
    if (scale > maxDigits || scale < -3) {
        out.push_back(digits[0]);
        if (len > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        int shown = scale - 1;
        out.push_back('E');
        out.push_back(shown < 0 ? '-' : '+');
        std::string expText = std::to_string(std::abs(shown));
        if (expText.size() < 2) expText.insert(0, "0");
        out += expText;
    } else if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= len) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - len), '0');
    } else {
        // 1234.5 arrives as digits 12345 with scale 4, so the point goes after 1234.
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
    }
    return out;
}

}  // namespace

std::string Object::ToString() const { return m_box ? m_box->Text() : std::string(); }

std::type_index Object::Type() const { return m_box ? std::type_index(*m_box->type) : typeid(std::nullptr_t); }

std::string Object::TypeName(std::type_index type) {
    if (type == std::type_index(typeid(std::string))) return "std::string";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates its result with malloc, hence free, which also accepts the null of a
    // failed call.
    std::free(demangled);
    return name;
}

std::string Object::FormatFloat(float value) { return FormatShortest(value, SINGLE_PRECISION); }

std::string Object::FormatDouble(double value) { return FormatShortest(value, DOUBLE_PRECISION); }

void Object::ThrowBadCast(const std::type_info& wanted) const {
    if (!m_box) throw BadCast("null cannot be read as " + TypeName(wanted));
    throw BadCast("a boxed " + TypeName(*m_box->type) + " cannot be read as " + TypeName(wanted));
}

}  // namespace Vudura
