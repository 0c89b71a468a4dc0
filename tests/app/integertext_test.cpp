/*
 * Checks the way from typed text to a usable 32-bit number, one function at a time and without
 * shared state. A table of texts runs through parseInteger, which gives a value or nothing.
 * Smaller tests cover the fallback for unreadable text, the clamping to a range, and the filter
 * for single typed characters. The steps stay separate: reading does not clamp, and the filter
 * refuses characters that the parser would understand.
 */
#include "integertext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace kaleido {
namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

struct TextCase {
    const char* name;
    // Kept as a counted string, not a pointer, so that a text can contain a NUL character and
    // still be passed on whole.
    std::u16string text;
    std::optional<std::int32_t> value;
    // GoogleTest finds this function through the argument's type and prints the case name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class ParseIntegerTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseIntegerTest, ReadsTheIntegerOrNothing) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value);
}

// The sign counts in the decimal range check: -2147483648 is read although 2147483648 is not. Hex
// digits are a 32-bit pattern instead, so $FFFFFFFF is -1 and its negation 1, while negating
// $80000000 wraps back to the same value. Leading zeros do not count towards the limit of eight
// hex digits.
const TextCase ParseCases[] = {
    // Decimal numbers and their signs.
    {"Plain", u"12", 12},
    {"Zero", u"0", 0},
    {"MinusZero", u"-0", 0},
    {"LeadingZeros", u"007", 7},
    {"ManyLeadingZeros", u"0000000000002147483647", Int32Max},
    {"Plus", u"+5", 5},
    {"Minus", u"-10", -10},
    {"LeadingBlanks", u"   45", 45},
    {"BlanksBeforeSign", u"  -45", -45},
    {"Largest", u"2147483647", Int32Max},
    {"Smallest", u"-2147483648", Int32Min},
    {"OneAboveLargest", u"2147483648", std::nullopt},
    {"OneBelowSmallest", u"-2147483649", std::nullopt},
    {"FarOutOfRange", u"99999999999999999999", std::nullopt},
    // Hexadecimal prefixes, either case of digit.
    {"Dollar", u"$1E", 30},
    {"LowerX", u"x1e", 30},
    {"UpperX", u"X1E", 30},
    {"ZeroLowerX", u"0x1E", 30},
    {"ZeroUpperX", u"0XfF", 255},
    {"SignedHex", u"-$1E", -30},
    {"PlusHex", u"+$1E", 30},
    {"HexPattern", u"$FFFFFFFF", -1},
    {"HexHighBit", u"$80000000", Int32Min},
    {"NegatedPattern", u"-$FFFFFFFF", 1},
    {"NegatedHighBit", u"-$80000000", Int32Min},
    {"HexLeadingZerosNotCounted", u"$0000000012345678", 0x12345678},
    {"NineHexDigits", u"$123456789", std::nullopt},
    {"PrefixWithoutDigits", u"$", std::nullopt},
    {"ZeroXWithoutDigits", u"0x", std::nullopt},
    {"BadHexDigit", u"$1G", std::nullopt},
    {"DoublePrefix", u"$$1", std::nullopt},
    {"ZeroDollar", u"0$1", std::nullopt},
    {"BlankAfterPrefix", u"$ 1", std::nullopt},
    // Everything else has no value.
    {"Empty", u"", std::nullopt},
    {"OnlyBlanks", u"   ", std::nullopt},
    {"LoneMinus", u"-", std::nullopt},
    {"LonePlus", u"+", std::nullopt},
    {"TwoSigns", u"--5", std::nullopt},
    {"SignThenBlank", u"- 5", std::nullopt},
    {"TrailingBlank", u"45 ", std::nullopt},
    {"TrailingLineBreak", u"45\n", std::nullopt},
    {"LeadingTab", u"\t45", std::nullopt},
    {"LeadingLineBreak", u"\n45", std::nullopt},
    {"DecimalPoint", u"12.5", std::nullopt},
    {"DecimalComma", u"12,5", std::nullopt},
    {"InnerSign", u"1-2", std::nullopt},
    {"Letter", u"12a", std::nullopt},
    {"Exponent", u"1e3", std::nullopt},
    {"NoBreakSpace", u"\u00a045", std::nullopt},
    {"FullWidthDigits", u"\uff11\uff12", std::nullopt},
    {"ArabicIndicDigit", u"\u0663", std::nullopt},
    {"EmbeddedNul",
     std::u16string(u"4\0"
                    u"5",
                    3),
     std::nullopt},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The second argument replaces text that has no value, and does nothing else: 300 and -5 come back
// as they are, whatever range the field has.
TEST(ReadIntegerTest, FallsBackToTheMinimumWithoutClamping) {
    EXPECT_EQ(readInteger(u"abc", 6), 6);
    EXPECT_EQ(readInteger(u"", 50), 50);
    EXPECT_EQ(readInteger(u"300", 6), 300);
    EXPECT_EQ(readInteger(u"-5", 0), -5);
}

TEST(ClampIntegerTest, LimitsToTheRangeIncludingValuesBeyond32Bits) {
    EXPECT_EQ(clampInteger(5, 6, 20), 6);
    EXPECT_EQ(clampInteger(21, 6, 20), 20);
    EXPECT_EQ(clampInteger(12, 6, 20), 12);
    // The argument is 64 bits wide so that a sum can be limited after it leaves the 32-bit range.
    // Narrowed first, 2147483649 would turn negative and give 0 instead of 360.
    EXPECT_EQ(clampInteger(std::int64_t{Int32Max} + 2, 0, 360), 360);
    EXPECT_EQ(clampInteger(std::int64_t{Int32Min} - 1, 0, 360), 0);
}

struct TypedCase {
    char16_t c;
    bool accepted;
};

// Control characters such as backspace pass, but carriage return and line feed do not. The hex
// marks x and $ are refused here although parseInteger reads them.
TEST(AcceptsTypedCharacterTest, DigitsSignsSeparatorAndControlsOnly) {
    const TypedCase cases[] = {
        {u'0', true},   {u'9', true},    {u'+', true},       {u'-', true},    {u'.', true},
        {u'\b', true},  {u'\x16', true}, {u'\x18', true},    {u'\x1a', true}, {u'\x7f', true},
        {u'\r', false}, {u'\n', false},  {u' ', false},      {u'a', false},   {u'x', false},
        {u'$', false},  {u',', false},   {u'\u0663', false}, {u'e', false},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(acceptsTypedCharacter(c.c, u'.'), c.accepted);
    }
    // The separator follows the locale.
    EXPECT_TRUE(acceptsTypedCharacter(u',', u','));
    // The locale's separator takes the place of the point and is not accepted in addition to it.
    EXPECT_FALSE(acceptsTypedCharacter(u'.', u','));
}

} // namespace
} // namespace kaleido
