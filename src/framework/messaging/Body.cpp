/*
 * Builds message bodies and reads their boxed value back as text, bool, int, float or array. The
 * scalar readers go through Text(), which refuses null, and then work on the value's text form, so
 * the text decides the result and not the boxed type. The parsing ones take the entire trimmed
 * text or throw; they return no partial result or default. The array readers share Array() for the
 * type check, and Element() adds the bounds check.
 */
#include "framework/messaging/Body.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Vudura {
namespace {

// Like .NET's parsers: surrounding white space is allowed, nothing else is.
std::string_view Trimmed(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative values other than EOF, which
    // a plain char gives for bytes above 127 where it is signed.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Marked noreturn, which lets ValueBool end on this call without a return value.
[[noreturn]] void ThrowUnparsable(std::string_view text, const char* what) {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not " + what);
}

// A well-formed number too large or too small for a float: too large reads as infinity and too
// small as zero, as .NET's parser does, rather than failing.
float OutOfRangeFloat(std::string_view number) {
    // The number arrives without its sign, and a double reaches much further than a float: 1e39
    // parses here, exceeds the float maximum and gives infinity, while 1e-50 is narrowed to 0
    // below.
    double wide = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), wide).ec == std::errc()) {
        if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
            return std::numeric_limits<float>::infinity();
        }
        return static_cast<float>(wide);
    }
    // Beyond a double's range too, the sign of the exponent tells the two cases apart: 1e-400
    // gives 0 and 1e400 gives infinity.
    const std::size_t e = number.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
    return tiny ? 0.f : std::numeric_limits<float>::infinity();
}

}  // namespace

Body Body::Empty() { return Body{}; }

Body Body::ValueFactory(Object value) {
    Body body;
    body.Value = std::move(value);
    return body;
}

Body Body::DelayFactory(float delay) {
    Body body;
    body.Delay = delay;
    return body;
}

Body Body::DurationFactory(float duration) {
    Body body;
    body.Duration = duration;
    return body;
}

Body Body::ValueParamsFactory(ObjectArray values) { return ValueFactory(Object(std::move(values))); }

Body Body::BodyFactory(float delay, float duration, Object value) {
    Body body;
    body.Delay = delay;
    body.Duration = duration;
    body.Value = std::move(value);
    return body;
}

std::string Body::Text() const {
    if (Value.IsNull()) throw BadCast("Body has no value to read as text");
    return Value.ToString();
}

std::string Body::ValueString() const { return Text(); }

bool Body::ValueBool() const {
    const std::string text = Text();
    std::string_view trimmed = Trimmed(text);
    if (EqualsIgnoreCase(trimmed, "True")) return true;
    if (EqualsIgnoreCase(trimmed, "False")) return false;
    ThrowUnparsable(text, "a boolean");
}

int Body::ValueInt() const {
    const std::string text = Text();
    std::string_view digits = Trimmed(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars would take a minus sign itself, so +-5 is stopped here by asking for a digit.
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) {
        ThrowUnparsable(text, "an integer");
    }
    // Parsed with the sign folded in so that -2147483648 is accepted.
    long long magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("\"" + text + "\" is outside the int range");
    // from_chars stops at the first non-digit, so the end check is what refuses 12.5 or 12abc.
    if (ec != std::errc() || end != digits.data() + digits.size()) ThrowUnparsable(text, "an integer");
    // 2147483648 fits in the long long, so with a minus sign it becomes the lowest int and passes
    // the check below, and without one it throws.
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) throw std::out_of_range("\"" + text + "\" is outside the int range");
    return static_cast<int>(value);
}

float Body::ValueFloat() const {
    const std::string text = Text();
    std::string_view number = Trimmed(text);
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // from_chars would also take a second sign or a hex form; neither is a float's text.
    if (number.empty() || number.front() == '+' || number.front() == '-') ThrowUnparsable(text, "a number");
    float value = 0.f;
    // The default format has no hex prefix and ignores the locale, so 0x1A and 0,5 both stop after
    // the 0 and are refused.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (end != number.data() + number.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        ThrowUnparsable(text, "a number");
    }
    // Works on the magnitude alone; the sign goes on afterwards, so -1e39 ends as minus infinity.
    if (ec == std::errc::result_out_of_range) value = OutOfRangeFloat(number);
    return negative ? -value : value;
}

bool Body::IsValueObjArray() const { return Value.Is<ObjectArray>(); }

const ObjectArray& Body::Array() const {
    if (!Value.Is<ObjectArray>()) {
        throw BadCast("Body value is " + (Value.IsNull() ? std::string("null") : Object::TypeName(Value.Type())) +
                      ", not an object array");
    }
    return Value.As<ObjectArray>();
}

// An empty array gives 0, but a null or other value throws instead of counting as empty.
int Body::ValueObjArrayLength() const { return static_cast<int>(Array().size()); }

const Object& Body::Element(int index) const {
    const ObjectArray& values = Array();
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        throw std::out_of_range("index " + std::to_string(index) + " past an array of " +
                                std::to_string(values.size()));
    }
    return values[static_cast<std::size_t>(index)];
}

}  // namespace Vudura
