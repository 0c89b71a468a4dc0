// The spin edit's text rules for any text: reading never fails, agrees with a
// plain second reading of the rule below, and every text a write produces
// reads back as the value written.
//
// Input: the first byte chooses how the rest becomes text (even: one byte per
// character, Latin-1; odd: UTF-16LE, so any code unit can appear). The first
// eight bytes, whatever the mode, also give a 64-bit value to write.
#include "integertext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

struct Range {
    std::int32_t minValue;
    std::int32_t maxValue;
};

// The four settings and the widest range a control could have.
constexpr Range Ranges[] = {
    {6, 20}, {0, 90}, {50, 200}, {0, 360}, {std::numeric_limits<std::int32_t>::min(), Int32Max}};

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c) {
    const std::u16string_view digits = u"0123456789abcdef";
    const std::u16string_view upper = u"0123456789ABCDEF";
    if (const auto i = digits.find(c); i != std::u16string_view::npos) {
        return static_cast<int>(i);
    }
    if (const auto i = upper.find(c); i != std::u16string_view::npos) {
        return static_cast<int>(i);
    }
    return -1;
}

std::u16string_view withoutLeadingZeros(std::u16string_view digits) {
    const auto first = digits.find_first_not_of(u'0');
    return first == std::u16string_view::npos ? std::u16string_view{} : digits.substr(first);
}

// The rule read the other way round: decimal range by comparing digit
// strings, not by accumulating, and hexadecimal in 64 bits before the cut.
std::optional<std::int64_t> simpleReading(std::u16string_view text) {
    const auto start = text.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    std::size_t prefix = 0;
    if (text.starts_with(u"0x") || text.starts_with(u"0X")) {
        prefix = 2;
    } else if (text.starts_with(u"$") || text.starts_with(u"x") || text.starts_with(u"X")) {
        prefix = 1;
    }
    if (prefix > 0) {
        const std::u16string_view digits = text.substr(prefix);
        if (digits.empty()) {
            return std::nullopt;
        }
        for (const char16_t c : digits) {
            if (hexValue(c) < 0) {
                return std::nullopt;
            }
        }
        const std::u16string_view significant = withoutLeadingZeros(digits);
        if (significant.size() > 8) {
            return std::nullopt;
        }
        std::uint64_t pattern = 0;
        for (const char16_t c : significant) {
            pattern = pattern * 16 + static_cast<std::uint64_t>(hexValue(c));
        }
        std::int64_t value = pattern >= 0x80000000u
                                 ? static_cast<std::int64_t>(pattern) - 0x100000000
                                 : static_cast<std::int64_t>(pattern);
        if (negative) {
            value = -value;
            if (value > Int32Max) {
                value -= 0x100000000; // -(INT32_MIN) wraps back to itself
            }
        }
        return value;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char16_t c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    const std::u16string_view significant = withoutLeadingZeros(text);
    const std::u16string_view limit = negative ? u"2147483648" : u"2147483647";
    if (significant.size() > limit.size() ||
        (significant.size() == limit.size() && significant > limit)) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (const char16_t c : significant) {
        magnitude = magnitude * 10 + (c - u'0');
    }
    return negative ? -magnitude : magnitude;
}

// What a write produces: clamped, decimal, no plus sign, no leading zeros.
void checkWrite(std::int64_t value, const Range& range) {
    const std::int32_t written = kaleido::clampInteger(value, range.minValue, range.maxValue);
    check(written >= range.minValue && written <= range.maxValue);
    check(value < range.minValue || value > range.maxValue || written == value);
    const std::u16string text = kaleido::integerText(written);
    check(!text.empty() && text.front() != u'+');
    const std::u16string_view digits =
        text.front() == u'-' ? std::u16string_view(text).substr(1) : std::u16string_view(text);
    check(!digits.empty() && (digits == u"0" || digits.front() != u'0'));
    check(kaleido::parseInteger(text) == written);
    check(kaleido::readInteger(text, range.minValue) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::u16string text;
    if ((data[0] & 1) == 0) {
        text.assign(data + 1, data + size);
    } else {
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        }
    }

    const std::optional<std::int32_t> parsed = kaleido::parseInteger(text);
    const std::optional<std::int64_t> expected = simpleReading(text);
    check(parsed.has_value() == expected.has_value());
    if (parsed) {
        check(*expected >= Int32Min && *expected <= Int32Max);
        check(*parsed == *expected);
    }
    for (const Range& range : Ranges) {
        check(kaleido::readInteger(text, range.minValue) == parsed.value_or(range.minValue));
    }

    std::int64_t raw = 0;
    std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
    for (const Range& range : Ranges) {
        checkWrite(raw, range);
        checkWrite(static_cast<std::int32_t>(raw), range);
        if (parsed) {
            checkWrite(*parsed, range);
        }
    }
    return 0;
}
