#pragma once
// How a spin edit's text becomes a number. Plain C++ so that the rule can be
// tested and fuzzed without a toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kaleido {

// The integer a text stands for: leading spaces, at most one sign, then either
// decimal digits in the 32-bit range or a hexadecimal prefix ("$", "x", "X",
// "0x", "0X") with at most eight significant digits taken as a 32-bit
// pattern, and nothing after. Any other text has no value.
std::optional<std::int32_t> parseInteger(std::u16string_view text);

// The value a spin edit reads: the text's integer, or `fallback` (the
// control's minimum) when the text does not form one. Never clamped.
std::int32_t readInteger(std::u16string_view text, std::int32_t fallback);

// The text a write puts into a spin edit: decimal, a minus sign only for a
// negative value, no plus sign, no leading zeros.
std::u16string integerText(std::int32_t value);

// Whether a typed character may enter a spin edit: digits, "+", "-", the
// locale's decimal separator and control characters other than a line break.
bool acceptsTypedCharacter(char16_t c, char16_t decimalSeparator);

// Limits `value` to [minimum, maximum].
std::int32_t clampInteger(std::int64_t value, std::int32_t minimum, std::int32_t maximum);

} // namespace kaleido
