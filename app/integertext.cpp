/*
 * Converts between text and 32-bit integers for spin edits. parseInteger strips spaces and a sign,
 * then hands the rest to parseHex or parseDecimal, depending on its prefix; both work on unsigned
 * values, and the sign is applied last. readInteger replaces a failed parse by its fallback, and
 * integerText writes the decimal form that parseInteger reads back to the same value. The
 * functions share no state.
 */
#include "integertext.h"

namespace kaleido {
namespace {

constexpr int MaxHexDigits = 8;
constexpr std::uint64_t DecimalLimit = 2147483648ULL; // magnitude of INT32_MIN

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool isDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Length of a hexadecimal prefix at the start of `rest`, 0 if there is none.
// "0x" is tried before the lone "0", which would be a decimal number.
std::size_t hexPrefixLength(std::u16string_view rest) {
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X")) {
        return 2;
    }
    if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        return 1;
    }
    return 0;
}

std::optional<std::uint32_t> parseHex(std::u16string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    int significant = 0;
    for (const char16_t c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        // Leading zeros are not counted: "$0000000001" is 1, while "$123456789" has nine
        // significant digits and is refused. With at most eight, the shift below never pushes out
        // a bit that is set.
        if (significant > 0 || d != 0) {
            if (++significant > MaxHexDigits) {
                return std::nullopt;
            }
        }
        pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
    }
    return pattern;
}

// The magnitude, or nothing if a digit is missing or it exceeds 2^31.
std::optional<std::uint64_t> parseDecimal(std::u16string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (const char16_t c : digits) {
        if (!isDecimalDigit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - u'0');
        // Checked after each digit: the magnitude is at most 2^31 before the next multiplication,
        // so 64 bits suffice however long the text is.
        if (magnitude > DecimalLimit) {
            return std::nullopt;
        }
    }
    return magnitude;
}

} // namespace

std::optional<std::int32_t> parseInteger(std::u16string_view text) {
    // Only the plain space is skipped, and only before the sign. A tab, a space after the sign or
    // one at the end makes the text invalid.
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const std::u16string_view rest = text.substr(i);
    if (const std::size_t prefix = hexPrefixLength(rest); prefix > 0) {
        const auto pattern = parseHex(rest.substr(prefix));
        if (!pattern) {
            return std::nullopt;
        }
        // Negation of the 32-bit pattern, so "-$80000000" stays INT32_MIN.
        const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
        // The pattern is read as two's complement: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        return static_cast<std::int32_t>(bits);
    }
    const auto magnitude = parseDecimal(rest);
    // 2147483648 is valid only with a minus sign, since the largest positive value is 2147483647.
    if (!magnitude || (!negative && *magnitude == DecimalLimit)) {
        return std::nullopt;
    }
    const auto signedMagnitude = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::int32_t readInteger(std::u16string_view text, std::int32_t fallback) {
    return parseInteger(text).value_or(fallback);
}

std::u16string integerText(std::int32_t value) {
    // The magnitude in 64 bits: INT32_MIN has none in 32.
    std::int64_t magnitude = value;
    const bool negative = magnitude < 0;
    if (negative) {
        magnitude = -magnitude;
    }
    std::u16string digits;
    // The body runs at least once, so that 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) {
        digits.insert(digits.begin(), u'-');
    }
    return digits;
}

bool acceptsTypedCharacter(char16_t c, char16_t decimalSeparator) {
    if (c == u'\r' || c == u'\n') {
        return false;
    }
    // Control characters pass because editing keys can arrive as such, for example Backspace as
    // U+0008.
    const bool control = c < u' ' || c == u'\x7f';
    return control || isDecimalDigit(c) || c == u'+' || c == u'-' || c == decimalSeparator;
}

// The value comes in 64 bits, so a caller can pass a sum that exceeds the 32-bit range and still
// get the nearer limit.
std::int32_t clampInteger(std::int64_t value, std::int32_t minimum, std::int32_t maximum) {
    if (value < minimum) {
        return minimum;
    }
    if (value > maximum) {
        return maximum;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace kaleido
