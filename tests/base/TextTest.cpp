/*
 * Checks how the base library turns numbers, dates and other values into text, parses text back
 * into values, and converts between UTF-8 and UTF-16. Nearly all tests are tables of inputs with
 * their exact expected results, run in a loop whose SCOPED_TRACE names the failing row. Where
 * several functions cover the same ground, such as ToText, TryToText, Format and TryFormat, one
 * row is sent through more than one of them so that they cannot drift apart. The Try functions
 * report failure by returning false, and the tests also pin down what some of them leave in the
 * output.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "base/Bind.h"

namespace {

using base::Value;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Text, DoubleRoundTripText) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {5.0, "5"},
        {-60.0, "-60"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.00101000000001, "100.00101000000001"},
        {0.0, "0"},
        {-0.0, "-0"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {1.5e-5, "1.5E-05"},
        {-2.5e-7, "-2.5E-07"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {1e16, "10000000000000000"},
        {12345678901234567.0, "12345678901234568"},
        {1e17, "1E+17"},
        {1e21, "1E+21"},
        {123e20, "1.23E+22"},
        {1.2345678901234568e18, "1.2345678901234568E+18"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::FormatRoundTrip(c.v), c.text);
        // Without a format, a double inside a Value must give the same text as the direct call.
        EXPECT_EQ(base::ToText(Value(c.v)), c.text);
    }
}

TEST(Text, RoundTripTextParsesBackToTheSameDouble) {
    // A fixed seed makes each run test the same numbers, so a failure can be repeated.
    std::mt19937_64 rng(20240115);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double d;
        // Reading random bits as a double covers both signs and the whole exponent range, which
        // random decimal numbers would hardly do. memcpy is the defined way to reinterpret the
        // bits.
        std::memcpy(&d, &bits, sizeof d);
        // About one pattern in 2048 has all exponent bits set and is an infinity or NaN. NaN has
        // many bit patterns but one text, so it could not come back bit for bit.
        if (!std::isfinite(d)) continue;
        std::string text = base::FormatRoundTrip(d);
        double back = 0;
        ASSERT_TRUE(base::TryParseDouble(text, back)) << text;
        // Comparing bytes is stricter than ==, which would accept 0 in place of -0.
        ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
}

// Floats need fewer digits than doubles: a third takes eight. 123456789 is not representable as a
// float, and its shortest text is 123456790. The exponent form starts earlier too, already at 1e9.
TEST(Text, FloatRoundTripText) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {1e-5f, "1E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {-0.0f, "-0"},
        {2.5f, "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::FormatFloat(c.v), c.text);
    }
    // The float nearest to 2.675 lies slightly below it, so two decimals give 2.67 and not 2.68.
    EXPECT_EQ(base::FormatFloat(2.675f, "F2"), "2.67");
    EXPECT_EQ(base::FormatFloat(0.1f, "0.000000000"), "0.100000000");  // seven digits, then zeros
    // Q is no known format, so the call falls back to the default text instead of failing.
    EXPECT_EQ(base::FormatFloat(0.1f, "Q"), "0.1");
}

// Standard and custom formats round differently, and both are pinned here. 2.675 is stored
// slightly below its written value, so F2 gives 2.67; the pattern 0.00 first cuts to 15 digits,
// gets 2.67500000000000 and rounds up to 2.68. In the same way the exact tie 0.125 gives 0.12 with
// F2 but 0.13 with 0.00.
TEST(Text, NumericFormats) {
    const struct {
        // The C++ type of the literal matters. As a 32-bit integer, -1 prints eight hexadecimal
        // digits; as a 64-bit one, sixteen. Precision in D counts digits without the sign, so -42
        // with d5 is -00042.
        Value v;
        // In custom patterns, each trailing comma divides by 1000, so #,##0,, shows 1234567 as 1.
        // A percent sign multiplies by 100 and a per mille sign by 1000, unless escaped: 0.0 \\%
        // leaves 1.23 unscaled. Semicolons separate sections for positive, negative and zero. The
        // negative section brings its own sign or brackets, and the zero section also takes a
        // number that rounds to zero, such as 0.001 under 0.0.
        const char* format;
        // The case of the format letter carries over to hexadecimal digits and the exponent
        // letter. A negative number that rounds to zero keeps its minus sign, while an integer 0
        // has none.
        const char* text;
    } cases[] = {
        // Fixed: the exact binary value decides, ties go to the even digit.
        {2.675, "F2", "2.67"},
        {0.125, "F2", "0.12"},
        {0.375, "F2", "0.38"},
        {12.345, "F2", "12.35"},
        {0.5, "F0", "0"},
        {1.5, "F0", "2"},
        {2.5, "f0", "2"},
        {3.14159, "F", "3.14"},
        {-0.001, "F2", "-0.00"},
        {1e23, "F0", "99999999999999991611392"},
        {1.0, "F3", "1.000"},
        {5, "F2", "5.00"},
        {-5, "F1", "-5.0"},
        // Integers, hexadecimal
        {42, "D5", "00042"},
        {-42, "d5", "-00042"},
        {42, "D", "42"},
        {int64_t{-9223372036854775807LL - 1}, "D", "-9223372036854775808"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
        {int64_t{1} << 40, "X", "10000000000"},
        // Group separators
        {1234567.891, "N", "1,234,567.89"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N1", "-1,234.5"},
        {1234567, "N", "1,234,567.00"},
        {999.999, "N2", "1,000.00"},
        {0.5, "n", "0.50"},
        // Exponential: three exponent digits
        {12345.6789, "E", "1.234568E+004"},
        {12345.6789, "e2", "1.23e+004"},
        {0.00012345, "E3", "1.234E-004"},  // 1.2344999...E-004
        {0.0, "E", "0.000000E+000"},
        {12345, "E2", "1.23E+004"},
        {12355, "E2", "1.24E+004"},
        {-1.5, "E0", "-2E+000"},
        // General: significant digits, two exponent digits
        {12345.6789, "G3", "1.23E+04"},
        {1234.5, "G4", "1234"},
        {0.00012345, "G2", "0.00012"},
        {0.000012345, "g2", "1.2e-05"},
        {0.1, "G17", "0.10000000000000001"},
        {1e20, "G", "1E+20"},
        {12345, "G3", "1.23E+04"},
        {12355, "G3", "1.24E+04"},
        {12345, "G", "12345"},
        {12345, "G0", "12345"},
        {0.1, "R", "0.1"},
        {1e-7, "r", "1e-07"},
        // Percent and currency of the invariant culture
        {0.125, "P", "12.50 %"},
        {-0.125, "P1", "-12.5 %"},
        {1, "P0", "100 %"},
        {12.345678, "P", "1,234.57 %"},
        {1.5, "C",
         "\xC2\xA4"
         "1.50"},
        {-1.5, "C",
         "(\xC2\xA4"
         "1.50)"},
        // Custom: leading 15 digits, then half away from zero
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {1234.5, "#.##", "1234.5"},
        {0.0, "#.##", ""},
        {5, "000", "005"},
        {-5, "000", "-005"},
        {1234, "0,0", "1,234"},
        {1234567, "#,##0,,", "1"},
        {0.25, "0%", "25%"},
        {0.0025, "0.0\xE2\x80\xB0", "2.5\xE2\x80\xB0"},
        {1.23, "0.0 \\%", "1.2 %"},
        {3, "'#'0\" pts\"", "#3 pts"},
        {15, "00.0", "15.0"},
        {-0.0, "0.00", "-0.00"},
        {-0.001, "0.00", "-0.00"},
        {0, "0.00", "0.00"},
        {-1.5, "0.0;(0.0)", "(1.5)"},
        {0.001, "0.0;-0.0;zero", "zero"},
        {0, "0;-0;zero", "zero"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.0e0", "1.2e-4"},
        {12345, "#E0", "1E4"},
        // Non-finite doubles ignore the format
        {kNaN, "F2", "NaN"},
        {-kInf, "#.##", "-Infinity"},
        // Formats apply to numbers only
        {true, "F2", "True"},
        {"text", "0.00", "text"},
        {Value(), "D3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(base::ToText(c.v)) + " with " + c.format);
        std::string out;
        // Also true for the bool, string and null rows: a format on something that is not a number
        // is ignored, not rejected.
        ASSERT_TRUE(base::TryToText(c.v, c.format, out));
        EXPECT_EQ(out, c.text);
        // Wraps the format in a composite item and expects the same text. For this to work, no
        // format in the table may contain a brace.
        EXPECT_EQ(base::Format(std::string("{0:") + c.format + "}", c.v), c.text);
    }
}

// D and X take integers only, R takes floating-point numbers only, Q and K are unknown letters,
// and F1000 asks for too many digits.
TEST(Text, FormatsThatDoNotApplyToTheNumberAreRejected) {
    const struct {
        Value v;
        const char* format;
    } cases[] = {{1.5, "D2"}, {1.5, "X"}, {5, "R"}, {5, "Q"}, {2.0, "K3"}, {5, "F1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The preset text shows that a failing TryToText does not touch its output.
        std::string out = "untouched";
        EXPECT_FALSE(base::TryToText(c.v, c.format, out));
        EXPECT_EQ(out, "untouched");
        // The form without a result flag falls back to the default text of the value.
        EXPECT_EQ(base::ToText(c.v, c.format), base::ToText(c.v));
        std::string item = std::string("{0:") + c.format + "}";
        // TryFormat behaves differently from TryToText on failure: it does write its output, with
        // the bad item copied as it stands, so {0:D2} comes out as {0:D2}. The span views the
        // single table value without copying it.
        EXPECT_FALSE(base::TryFormat(item, std::span<const Value>(&c.v, 1), out));
        EXPECT_EQ(out, item);
    }
}

// Stays unregistered, so its text falls back to base.Object. The anonymous namespace keeps it
// apart from a class of the same name in another source file.
class Unregistered : public base::Object {};
class Named : public base::Object {};

TEST(Text, DefaultTextOfEachKind) {
    // Creating the builder is enough to register the class, even with no members. It has to come
    // before the loop, which expects the registered name as the object's text.
    base::ClassBuilder<Named>("Test.Text.Named", base::TypeKind::Record, "Test");
    // Containers, functions and objects give a type name, not their contents: a list holding 1
    // reads base.List.
    const struct {
        Value v;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {true, "True"},
        {false, "False"},
        {-7, "-7"},
        {int64_t{1} << 40, "1099511627776"},
        {2.5, "2.5"},
        {"as is", "as is"},
        {base::MakeBytes({1, 2}), "base.Bytes"},
        {base::MakeList({1}), "base.List"},
        {base::MakeDict({{"a", 1}}), "base.Dict"},
        {std::make_shared<Named>(), "Test.Text.Named"},
        {std::make_shared<Unregistered>(), "base.Object"},
        {base::MakeFunction([](std::span<const Value>) {}), "base.Function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::ToText(c.v), c.text);
    }
    EXPECT_EQ(base::BoolText(true), "True");
    EXPECT_EQ(base::BoolText(false), "False");
}

TEST(Text, CompositeFormatting) {
    // Five arguments, so the valid indexes are 0 to 4. An item such as {5} counts as malformed.
    const Value args[] = {1, "hi", 3.14159, 2.5, "\xC3\xA9t\xC3\xA9"};
    // A bad item is copied to the output unchanged while the good ones around it are still filled
    // in, so {5} and {0} gives {5} and 1. The last column says whether the whole string was free
    // of such items.
    const struct {
        // A positive width aligns right, a negative one left, and one that is too small never cuts
        // the text. Spaces are allowed around the width but not before the index. Doubled braces
        // stand for one brace: in {{{0}}} the outer pairs become literals around the item, giving
        // {1}.
        const char* fmt;
        // In {{0} {0} the doubled brace is a literal, which leaves the next closing brace without
        // a partner; it is kept, and the string counts as malformed. In {0:{1}} the outer item is
        // broken off by the inner brace, so only {1} is replaced.
        const char* text;
        bool wellFormed;
    } cases[] = {
        {"plain", "plain", true},
        {"", "", true},
        {"{0}+{0}={3}", "1+1=2.5", true},
        {"[{1,5}][{1,-5}][{1,1}]", "[   hi][hi   ][hi]", true},
        {"[{2,8:F2}]", "[    3.14]", true},
        {"[{2 , -6 :F1}]", "[3.1   ]", true},
        {"[{4,5}]", "[  \xC3\xA9t\xC3\xA9]", true},  // width counts UTF-16 units
        {"{{0}} {{{0}}}", "{0} {1}", true},
        {"{0:}", "1", true},
        {"{5} and {0}", "{5} and 1", false},
        {"{1000000}", "{1000000}", false},
        {"{x} {0}", "{x} 1", false},
        {"{ 0}", "{ 0}", false},
        {"{}", "{}", false},
        {"{0,}", "{0,}", false},
        {"{0,-}", "{0,-}", false},
        {"{-1}", "{-1}", false},
        {"a } b {0}", "a } b 1", false},
        {"tail {0", "tail {0", false},
        {"{0:F2", "{0:F2", false},
        {"{{0} {0}", "{0} 1", false},
        {"{0:{1}}", "{0:hi}", false},
        {"{0", "{0", false},
        {"}", "}", false},
        {"{", "{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(base::Format(c.fmt, args), c.text);
        std::string out;
        // Both forms must produce the same text even for malformed input; only TryFormat reports
        // it.
        EXPECT_EQ(base::TryFormat(c.fmt, args, out), c.wellFormed);
        EXPECT_EQ(out, c.text);
    }
}

TEST(Text, CompositeFormattingArgumentForms) {
    // Plain C++ values are converted to Value on the way in, so the number, string, bool and
    // double take their default texts.
    EXPECT_EQ(base::Format("{0} {1} {2} {3}", 7, std::string("s"), true, 0.5), "7 s True 0.5");
    EXPECT_EQ(base::Format("no args {0}"), "no args {0}");
    base::Args args = base::MakeArgs({"a", 2});
    // A list given as the sole argument is spread out, so its elements become {0} and {1}.
    EXPECT_EQ(base::Format("{1}{0}", args), "2a");
    EXPECT_EQ(base::Format("{1}{0}", base::MakeArgs({"x", "y"})), "yx");
    // Default-constructed Args supply no arguments, so even {0} is out of range and stays in the
    // text.
    EXPECT_EQ(base::Format("{0}", base::Args()), "{0}");
    std::vector<Value> vec{3, 4};
    EXPECT_EQ(base::Format("{0}{1}", vec), "34");
    std::string out;
    EXPECT_FALSE(base::TryFormat("{0}", base::Args(), out));
    // A list given among other arguments is one argument.
    EXPECT_EQ(base::Format("{0}/{1}", args, 1), "base.List/1");
    // Code that catches std::runtime_error must also catch FormatError.
    EXPECT_THROW(throw base::FormatError("bad"), std::runtime_error);
}

// Letter case and surrounding spaces or tabs do not matter, but only the two words count: 1, yes
// and a word with trailing text are refused.
TEST(Text, ParseBool) {
    const struct {
        const char* s;
        bool ok;
        bool value;
    } cases[] = {
        {"True", true, true},   {"false", true, false},   {"  TRUE\t", true, true},
        {"fAlSe", true, false}, {"", false, false},       {"1", false, false},
        {"yes", false, false},  {"true x", false, false}, {"tru", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // Starts as the opposite of the expected value, so a parser that returned true without
        // storing anything would be caught.
        bool v = !c.value;
        EXPECT_EQ(base::TryParseBool(c.s, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

// Each text goes through both widths, so the rows around the limits show where they part:
// 2147483648 fails in 32 bits and passes in 64. Out-of-range input is refused, not clamped or
// wrapped. Leading zeros stay decimal, and a sign must touch its digits.
TEST(Text, ParseIntegers) {
    const struct {
        const char* s;
        bool ok32;
        std::int32_t v32;
        bool ok64;
        std::int64_t v64;
    } cases[] = {
        {"42", true, 42, true, 42},
        {"  -17 ", true, -17, true, -17},
        {"+8", true, 8, true, 8},
        {"007", true, 7, true, 7},
        {"-0", true, 0, true, 0},
        {"2147483647", true, INT32_MAX, true, INT32_MAX},
        {"-2147483648", true, INT32_MIN, true, INT32_MIN},
        {"2147483648", false, 0, true, 2147483648LL},
        {"9223372036854775807", false, 0, true, INT64_MAX},
        {"-9223372036854775808", false, 0, true, INT64_MIN},
        {"9223372036854775808", false, 0, false, 0},
        {"99999999999999999999999", false, 0, false, 0},
        {"", false, 0, false, 0},
        {" ", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"+-1", false, 0, false, 0},
        {"- 1", false, 0, false, 0},
        {"1.0", false, 0, false, 0},
        {"1e3", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"12a", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // No row expects -99, so a success that left the variable unset would fail the comparison.
        std::int32_t v32 = -99;
        std::int64_t v64 = -99;
        EXPECT_EQ(base::TryParseInt32(c.s, v32), c.ok32);
        EXPECT_EQ(base::TryParseInt64(c.s, v64), c.ok64);
        if (c.ok32) {
            EXPECT_EQ(v32, c.v32);
        }
        if (c.ok64) {
            EXPECT_EQ(v64, c.v64);
        }
    }
}

// Unlike the integer parsers, this one accepts input out of range: 1e309 becomes infinity and
// 1e-400 becomes 0. A digit is needed on at least one side of the point and after an exponent
// letter. Infinity is accepted as a whole word in either case, but inf, hexadecimal and a trailing
// f are not.
TEST(Text, ParseDouble) {
    const struct {
        const char* s;
        bool ok;
        double v;
    } cases[] = {
        {"1.5", true, 1.5},
        {" -2.25e3 ", true, -2250.0},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1E-05", true, 1e-5},
        {"1e+308", true, 1e308},
        {"1e309", true, kInf},
        {"-1e400", true, -kInf},
        {"1e-400", true, 0.0},
        {"0.000000000000000000000000000000001e-300", true, 0.0},
        {"123456789012345678901234567890", true, 1.2345678901234568e29},
        {"Infinity", true, kInf},
        {"-infinity", true, -kInf},
        {"", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1,5", false, 0},
        {"1.5.2", false, 0},
        {"inf", false, 0},
        {"0x1p3", false, 0},
        {"1.5f", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        double v = -99;
        EXPECT_EQ(base::TryParseDouble(c.s, v), c.ok);
        if (c.ok) {
            // Compares exactly, without tolerance, since parsing has to find the nearest double.
            EXPECT_EQ(v, c.v);
        }
    }
    double v = 0;
    ASSERT_TRUE(base::TryParseDouble(" NaN", v));
    // NaN is unequal to itself and -0 equals 0, so a table row could prove neither; both need
    // their own check.
    EXPECT_TRUE(std::isnan(v));
    ASSERT_TRUE(base::TryParseDouble("-0", v));
    EXPECT_TRUE(std::signbit(v));
}

TEST(Text, Utf8AndUtf16) {
    // U+FFFD, the replacement character, as its three UTF-8 bytes.
    const std::string kFffd = "\xEF\xBF\xBD";
    // The number of replacement characters depends on how far a sequence is valid. E4 B8 is a
    // correct start that breaks off, so it counts as one; A0 may not follow ED, so each of those
    // three bytes is replaced by itself. Units are counted after replacement.
    const struct {
        // Some literals are split in two because a hexadecimal escape takes in all hex digits
        // after it: written in one piece, \xFF followed by b would be a single number.
        std::string in;
        std::size_t units;
        std::string sanitized;
    } cases[] = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"\xC3\xA9", 1, "\xC3\xA9"},  // é
        {"\xE4\xB8\xAD\xE6\x96\x87", 2, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\xF0\x9F\x98\x80!", 3, "\xF0\x9F\x98\x80!"},  // a supplementary character is two units
        {"a\xFF"
         "b",
         3, "a" + kFffd + "b"},
        {"\x80\x80", 2, kFffd + kFffd},  // each stray continuation byte
        {"\xE4\xB8", 1, kFffd},          // a truncated sequence is one
        {"\xE4\xB8"
         "x",
         2, kFffd + "x"},
        {"\xC0\xAF", 2, kFffd + kFffd},                          // overlong
        {"\xED\xA0\x80", 3, kFffd + kFffd + kFffd},              // an encoded surrogate
        {"\xF4\x90\x80\x80", 4, kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
        {"\xF0\x9F\x98", 1, kFffd},
    };
    for (const auto& c : cases) {
        // The inputs may hold invalid bytes, so they are printed in escaped form.
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(base::Utf16Length(c.in), c.units);
        // The length is computed separately from the conversion, and both must agree for invalid
        // input too.
        EXPECT_EQ(base::ToUtf16(c.in).size(), c.units);
        EXPECT_EQ(base::SanitizeUtf8(c.in), c.sanitized);
        // Text is valid exactly when sanitizing leaves it unchanged, and a trip through UTF-16
        // must repair it in the same way.
        EXPECT_EQ(base::IsValidUtf8(c.in), c.in == c.sanitized);
        EXPECT_EQ(base::ToUtf8(base::ToUtf16(c.in)), c.sanitized);
    }
    EXPECT_EQ(base::ToUtf16("a\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    // A high surrogate at the end has no partner and is replaced.
    EXPECT_EQ(base::ToUtf8(std::u16string{u'x', 0xD83D}), "x" + kFffd);
    // Both halves are present but in the wrong order, so they form no pair and each is replaced
    // separately.
    EXPECT_EQ(base::ToUtf8(std::u16string{0xDE00, 0xD83D, u'y'}), kFffd + kFffd + "y");
}

TEST(Text, Utf16Substring) {
    const std::string s = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z: units a, é, hi, lo, z
    // Start and length count UTF-16 units, not bytes or characters. A length past the end is cut
    // to what is left, and a start at or past the end, here 5 or 99, gives an empty string rather
    // than an error.
    const struct {
        std::size_t start, length;
        std::string out;
    } cases[] = {
        {0, 2, "a\xC3\xA9"},
        {1, 3, "\xC3\xA9\xF0\x9F\x98\x80"},
        {2, 2, "\xF0\x9F\x98\x80"},
        {2, 1, "\xEF\xBF\xBD"},  // half a pair
        {4, 100, "z"},
        {5, 1, ""},
        {99, 1, ""},
        {0, std::string::npos, s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        EXPECT_EQ(base::Utf16Substring(s, c.start, c.length), c.out);
    }
}

TEST(Text, CustomDateFormats) {
    // 2024-01-15 18:30:45.1234567, a Monday, at UTC+08:00
    base::DateParts d = base::MakeDate(2024, 1, 15, 18, 30, 45, 0, 480, base::DateZone::Local);
    // The fraction has seven digits, finer than the milliseconds MakeDate takes, so it is set
    // directly.
    d.fraction = 1234567;
    // One letter alone selects a whole standard format, so d gives 01/15/2024, while %d forces the
    // single field and gives 15. An empty format acts like G. U converts to UTC, 18:30 less eight
    // hours being 10:30, whereas r and u print the stored hour as it is.
    const struct {
        // Runs of a letter beyond the longest known form differ by field: hhh prints like hh,
        // yyyyy pads to five digits, and eight f are copied as text. Quotes and backslashes
        // protect letters, and an unclosed quote reaches to the end.
        const char* fmt;
        const char* text;
    } cases[] = {
        {"yy/MM/dd-HH:mm:ss.ff", "24/01/15-18:30:45.12"},
        {"[HH:mm:ss:fff] ", "[18:30:45:123] "},
        {"yyyy-MM-ddTHH:mm:ss", "2024-01-15T18:30:45"},
        {"y yy yyy yyyy yyyyy", "24 24 2024 2024 02024"},
        {"M MM MMM MMMM", "1 01 Jan January"},
        {"d dd ddd dddd", "15 15 Mon Monday"},
        {"h hh H HH hhh", "6 06 18 18 06"},
        {"m mm s ss", "30 30 45 45"},
        {"f ff fff ffff fffff ffffff fffffff", "1 12 123 1234 12345 123456 1234567"},
        {"t tt", "P PM"},
        {"z zz zzz K", "+8 +08 +08:00 +08:00"},
        {"gg", "A.D."},
        {"'yyyy' \"MM\" \\d", "yyyy MM d"},
        {"'it\\'s' HH", "it's 18"},
        {"%d", "15"},
        {"%H%m", "1830"},
        {"HH 'unclosed", "18 unclosed"},
        {"ffffffff", "ffffffff"},
        {"d", "01/15/2024"},
        {"D", "Monday, 15 January 2024"},
        {"f", "Monday, 15 January 2024 18:30"},
        {"F", "Monday, 15 January 2024 18:30:45"},
        {"g", "01/15/2024 18:30"},
        {"G", "01/15/2024 18:30:45"},
        {"", "01/15/2024 18:30:45"},
        {"M", "January 15"},
        {"o", "2024-01-15T18:30:45.1234567+08:00"},
        {"r", "Mon, 15 Jan 2024 18:30:45 GMT"},
        {"s", "2024-01-15T18:30:45"},
        {"t", "18:30"},
        {"T", "18:30:45"},
        {"u", "2024-01-15 18:30:45Z"},
        {"U", "Monday, 15 January 2024 10:30:45"},
        {"Y", "2024 January"},
        {"\xE6\x97\xA5 d", "\xE6\x97\xA5 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(base::FormatDate(d, c.fmt), c.text);
    }
}

TEST(Text, DateFractionsAndKinds) {
    // Fifty milliseconds make the fraction .050. FFF drops the trailing zero and gives .05, while
    // a single F sees only the leading 0 and prints nothing. Hour 0 reads as 12 AM on the
    // twelve-hour clock. No zone is given, so K is empty while zzz still prints +00:00.
    base::DateParts d = base::MakeDate(2024, 3, 1, 0, 5, 9, 50);
    const struct {
        const char* fmt;
        const char* text;
    } cases[] = {
        {"ss.FFF", "09.05"},        {"ss.FFFF|", "09.05|"},
        {"HH:mm:ss.F", "00:05:09"},  // no fraction digit, so no point
        {"hh tt", "12 AM"},         {"K|zzz", "|+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(base::FormatDate(d, c.fmt), c.text);
    }
    // For a UTC date the offset passed in is ignored.
    base::DateParts utc = base::DateFromUnixMs(0, 3600, base::DateZone::Utc);
    EXPECT_EQ(base::FormatDate(utc, "K zzz"), "Z +00:00");
    // Minus five and a half hours moves the epoch back to 18:30 on the day before; the sign
    // applies to hours and minutes together.
    base::DateParts west = base::DateFromUnixMs(0, -(5 * 3600 + 30 * 60));
    EXPECT_EQ(base::FormatDate(west, "o"), "1969-12-31T18:30:00.0000000-05:30");
}

// Negative times must round down, so -1 ms is the last millisecond of 1969 and not the first of
// 1970. Results are limited to the years 1 to 9999. The rows with the extreme 64-bit values add an
// offset pointing further out, where a plain addition would overflow before the limit was applied.
TEST(Text, DatesFromUnixTime) {
    const struct {
        std::int64_t ms;
        int offsetSeconds;
        const char* text;  // "yyyy-MM-dd HH:mm:ss.fff ddd"
    } cases[] = {
        {0, 0, "1970-01-01 00:00:00.000 Thu"},
        {-1, 0, "1969-12-31 23:59:59.999 Wed"},
        {951782400000, 0, "2000-02-29 00:00:00.000 Tue"},
        {1705314645123, 8 * 3600, "2024-01-15 18:30:45.123 Mon"},
        {1705314645123, 8 * 3600 + 59, "2024-01-15 18:30:45.123 Mon"},  // whole minutes only
        {-62135596800000, 0, "0001-01-01 00:00:00.000 Mon"},
        {-62135596800001, 0, "0001-01-01 00:00:00.000 Mon"},  // clamped
        {INT64_MIN, -50000, "0001-01-01 00:00:00.000 Mon"},
        {253402300799999, 0, "9999-12-31 23:59:59.999 Fri"},
        {INT64_MAX, 50000, "9999-12-31 23:59:59.999 Fri"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        base::DateParts d = base::DateFromUnixMs(c.ms, c.offsetSeconds);
        EXPECT_EQ(base::FormatDate(d, "yyyy-MM-dd HH:mm:ss.fff ddd"), c.text);
        // A clamped date cannot give back its original number, so the way back is checked only
        // strictly inside the limits.
        if (c.ms > -62135596800000 && c.ms < 253402300799999) {
            // Takes the offset out again. In the row with 59 extra seconds this works because they
            // are dropped from the offset instead of being added to the time.
            EXPECT_EQ(base::ToUnixMs(d), c.ms);
        }
    }
    base::DateParts d = base::DateFromUnixMs(1705314645123, 8 * 3600);
    EXPECT_EQ(d.Millisecond(), 123);
    // Monday is 1.
    EXPECT_EQ(d.dayOfWeek, 1);
    // The offset goes in as seconds, 28800, and is kept in minutes. With no zone named, the date
    // counts as local.
    EXPECT_EQ(d.offsetMinutes, 480);
    EXPECT_EQ(d.zone, base::DateZone::Local);
}

TEST(Text, DatesWithFieldsOutOfRangeStillFormat) {
    // Nothing is rejected or carried over here: MakeDate accepts impossible fields, and the
    // formatter has to cope without reading past its name tables.
    base::DateParts d = base::MakeDate(2024, 13, 40, 25, 61, -3, 5000);
    d.dayOfWeek = 9;
    // Names use the nearest valid entry, so month 13 reads December and weekday 9 reads Saturday.
    EXPECT_EQ(base::FormatDate(d, "MMM MMMM ddd dddd"), "Dec December Sat Saturday");
    // Numeric fields that are too large print as they are, but negative seconds become 00 and 5000
    // milliseconds are limited to 999.
    EXPECT_EQ(base::FormatDate(d, "yyyy-MM-dd HH:mm:ss.fff"), "2024-13-40 25:61:00.999");
}

}  // namespace
