/*
 * Fixes the exact results of a JSON and CSV module: a generic reader and writer over dynamic
 * values, a typed mapper, a configurable serializer with an object tree, a CSV reader, and the
 * same operations called through the type registry. Much of it works as a round trip, where text
 * is parsed, written and compared, with strtod as the reference for numbers. Failure takes
 * different forms, and the tests keep them apart: null in silence, null with one console warning,
 * or a thrown DataParseError. The captured console is what separates the first two. The last test
 * needs an engine world, since its answer arrives in a later frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/Bind.h"
#include "base/Limits.h"
#include "base/Text.h"
#include "core/PDataParse.h"
#include "support/World.h"

namespace {

using base::Value;
using base::ValueKind;
using PModule::DataParseError;
using PModule::JsonFormatting;
using PModule::JsonSerializerSettings;
using PModule::JToken;
using PModule::PDataParse;
using PModule::PDebug;
using ::testing::HasSubstr;

// The capture is the first member, so it is in place before the constructor body resets the logger
// and is still there for the reset at the end.
struct PDataParseTest : ::testing::Test {
    test::ConsoleCapture console;
    PDataParseTest() { PDebug::Reset(); }
    ~PDataParseTest() override { PDebug::Reset(); }

    // Gives an empty list for a value that is no dictionary, so a wrong kind fails a comparison
    // and does not dereference null.
    std::vector<std::string> Keys(const Value& v) {
        return v.AsDict() ? v.AsDict()->Keys() : std::vector<std::string>{};
    }
};

// A record with its members in declaration order.
struct Profile {
    std::string name;
    int level = 0;
    std::vector<std::string> tags;
    // Null stands for "no note"; it is the member the null-handling settings are tried on. Reading
    // a Profile leaves it untouched.
    std::shared_ptr<std::string> note;
};

// A template over the JSON type, so it also serves the ordered one. The order of the assignments
// is the order of the written text, which the tests compare literally.
template <class J>
void to_json(J& j, const Profile& p) {
    j = J::object();
    j["name"] = p.name;
    j["level"] = p.level;
    j["tags"] = p.tags;
    // Writes an explicit null and does not leave the member out, so that dropping nulls is left to
    // the serializer's settings.
    j["note"] = p.note ? J(*p.note) : J(nullptr);
}

// Name and level are required, because at() throws when a key is absent, and the mapper turns that
// into a warning. Tags may be absent and then keep their previous value.
template <class J>
void from_json(const J& j, Profile& p) {
    j.at("name").get_to(p.name);
    j.at("level").get_to(p.level);
    if (j.contains("tags")) j.at("tags").get_to(p.tags);
}

// A record that only converts to the unordered nlohmann::json.
struct Point {
    int y = 0;
    int x = 0;
};
// Lists y before x, while the write test expects x first: the unordered JSON type sorts its keys.
// That tells this path from the one Profile takes, which keeps declaration order.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Point, y, x)

// ---- generic reader ----

TEST_F(PDataParseTest, ParsesObjectsWithTypedNumbersAndTheLastValueOfARepeatedKey) {
    Value v = PDataParse::JSONParse(
        R"({"a": 1, "b": 2.5, "c": 4294967296, "d": "text", "e": [true, null], "a": 7})");
    ASSERT_TRUE(v.IsDict());
    // The repeated key keeps its first place.
    EXPECT_EQ(Keys(v), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    const base::Dict& d = *v.AsDict();
    EXPECT_EQ(d.Get("a").Kind(), ValueKind::Int);
    EXPECT_EQ(d.Get("a").AsInt(), 7);
    EXPECT_EQ(d.Get("b").Kind(), ValueKind::Double);
    EXPECT_EQ(d.Get("b").AsDouble(), 2.5);
    // 4294967296 is 2 to the power 32, too large for a 32-bit int, so the kind widens to Int64
    // while small whole numbers stay Int.
    EXPECT_EQ(d.Get("c").Kind(), ValueKind::Int64);
    EXPECT_EQ(d.Get("c").AsInt64(), 4294967296LL);
    EXPECT_EQ(d.Get("d").AsString(), "text");
    ASSERT_TRUE(d.Get("e").IsList());
    const base::List& e = *d.Get("e").AsList();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(e[0].IsBool() && e[0].AsBool());
    EXPECT_TRUE(e[1].IsNull());
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(PDataParseTest, KeysAlikeInLengthAndEndsStayApartAndRepeatsAreFoundAsDecoded) {
    // "aab" and "acb" share length, first and last character, so a comparison that looks at those
    // alone would merge them. The empty string is a key like the others and can be repeated too.
    struct Case {
        const char* json;
        std::vector<std::string> keys;
        const char* key;
        int value;
    } cases[] = {
        {R"({"ab":1,"aab":2,"acb":3,"ab":4})", {"ab", "aab", "acb"}, "ab", 4},
        {R"({"acb":1,"aab":2,"acb":3})", {"acb", "aab"}, "acb", 3},
        {R"({"ab":1,"ab":2})", {"ab"}, "ab", 2},
        {R"({"":1,"x":2,"":3})", {"", "x"}, "", 3},
    };
    for (const auto& c : cases) {
        Value v = PDataParse::JSONParse(c.json);
        ASSERT_TRUE(v.IsDict()) << c.json;
        EXPECT_EQ(Keys(v), c.keys) << c.json;
        EXPECT_EQ(v.AsDict()->Get(c.key).AsInt(), c.value) << c.json;
    }
}

TEST_F(PDataParseTest, ContainersKeptFromAParsedTreeOutliveItOnAnyThread) {
    // Enough containers for several of the blocks they are kept in.
    std::string text = "[";
    // Each element is an object such as {"i":5,"l":[5,{}]}, so its inner list has two entries; the
    // push further down makes that three, the size checked on the thread.
    for (int i = 0; i < 3000; ++i)
        text += (i ? "," : "") + std::string(R"({"i":)") + std::to_string(i) + R"(,"l":[)" +
                std::to_string(i) + R"(,{}]})";
    text += "]";
    Value root = PDataParse::JSONParse(text);
    ASSERT_TRUE(root.IsList());
    std::vector<base::DictPtr> kept;
    std::vector<base::ListPtr> lists;
    for (std::size_t i = 0; i < root.AsList()->size(); i += 97) {
        kept.push_back(root.AsList()->at(i).AsDict());
        lists.push_back(kept.back()->Get("l").AsList());
    }
    // A weak pointer shows that the root list is really freed when the root value goes, although
    // some of its children are still held.
    std::weak_ptr<base::List> watch = root.AsList();
    root = Value();
    EXPECT_TRUE(watch.expired());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k]->Get("i").AsInt(), static_cast<int>(k * 97));
        // Kept containers stay writable.
        lists[k]->push_back(Value("more"));
        kept[k]->Set("more", base::MakeList({1}));
    }
    // The dictionaries also own the inner lists. Once they are gone, the vector moved into the
    // thread holds the last references, so the lists are released on that other thread.
    kept.clear();
    std::thread([lists = std::move(lists)]() mutable {
        for (auto& l : lists) EXPECT_EQ(l->size(), 3u);
        lists.clear();
    }).join();
}

TEST_F(PDataParseTest, RepeatedKeysInALargeObjectKeepTheirFirstPlace) {
    std::string text = "{";
    // The trailing comma is wanted: the two repeated keys appended next complete the object. Forty
    // keys go in first, so the repeats are looked up in a large object.
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k3\":\"again\",\"k39\":-1}";
    Value v = PDataParse::JSONParse(text);
    ASSERT_TRUE(v.IsDict());
    std::vector<std::string> keys = Keys(v);
    ASSERT_EQ(keys.size(), 40u);
    EXPECT_EQ(keys[3], "k3");
    EXPECT_EQ(keys[39], "k39");
    EXPECT_EQ(v.AsDict()->Get("k3").AsString(), "again");
    EXPECT_EQ(v.AsDict()->Get("k39").AsInt(), -1);
}

TEST_F(PDataParseTest, NumberTokensGetTheirKinds) {
    const double inf = std::numeric_limits<double>::infinity();
    // The kind follows the token's form and range. Whole numbers are Int up to 2147483647, Int64
    // up to the 64-bit limits and Double past them; a point or an exponent gives Double. Leading
    // zeros are accepted, so 007 reads as 7.
    struct Case {
        const char* text;
        ValueKind kind;
        double value;
    } cases[] = {
        {"5", ValueKind::Int, 5},
        {"-0", ValueKind::Int, 0},
        {"007", ValueKind::Int, 7},
        {"2147483647", ValueKind::Int, 2147483647.0},
        {"-2147483648", ValueKind::Int, -2147483648.0},
        {"2147483648", ValueKind::Int64, 2147483648.0},
        {"-9223372036854775808", ValueKind::Int64, -9223372036854775808.0},
        {"5.0", ValueKind::Double, 5},
        {"-0.25", ValueKind::Double, -0.25},
        {"1.5e3", ValueKind::Double, 1500},
        {"1.0e999", ValueKind::Double, inf},
        // An exponent or an integer beyond 64 bits reads as its value, not as 0.
        {"1e5", ValueKind::Double, 100000},
        {"2E-2", ValueKind::Double, 0.02},
        {"-1e+2", ValueKind::Double, -100},
        {"99999999999999999999", ValueKind::Double, 1e20},
        // A token that is no number at all reads as the 64-bit 0.
        {"12abc", ValueKind::Int64, 0},
        {"-", ValueKind::Int64, 0},
        {"1e", ValueKind::Int64, 0},
        {"0x10", ValueKind::Int64, 0},
    };
    for (const auto& c : cases) {
        // Inside brackets the token is ended by a delimiter, which is a different end condition
        // from the bare text parsed below.
        Value v = PDataParse::JSONParse(std::string("[") + c.text + "]");
        ASSERT_TRUE(v.IsList()) << c.text;
        const Value& n = v.AsList()->at(0);
        EXPECT_EQ(n.Kind(), c.kind) << c.text;
        EXPECT_EQ(n.AsDouble(), c.value) << c.text;
        // And at the top level, ended by the end of the text.
        EXPECT_EQ(PDataParse::JSONParse(c.text).Kind(), c.kind) << c.text;
    }
    // Zero and negative zero compare equal, so the sign bit has to be read. With a point the token
    // is a Double and keeps its sign, whereas "-0" in the table is a plain Int 0.
    EXPECT_TRUE(std::signbit(PDataParse::JSONParse("-0.0").AsDouble()));
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(PDataParseTest, DecimalFractionsReadAsTheNearestDouble) {
    // Short fractions, and texts just past what 53 bits or the exact powers of ten hold.
    std::vector<std::string> texts = {
        "0.1",
        "-0.1",
        "123.456",
        "-2267123.456",
        "0.000001",
        "9007199254740992.5",
        "9007199254740993.0",
        "4503599627370497.5",
        "1.7976931348623157",
        "0.30000000000000004",
        "1.0000000000000000001",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "12345678901234567.89",
        "00012.50",
    };
    std::uint32_t seed = 99;
    char buf[64];
    for (int i = 0; i < 400; ++i) {
        // Unsigned arithmetic wraps, so this simple generator gives the same texts in each run.
        // The values lie roughly between -18 and 19.5 million and are printed in turn with three
        // decimals, 17 significant digits or nine decimals.
        seed = seed * 1664525u + 1013904223u;
        const double d = (static_cast<double>(seed >> 4) - 1.3e8) / 7.1;
        std::snprintf(buf, sizeof buf, i % 3 == 0 ? "%.3f" : i % 3 == 1 ? "%.17g" : "%.9f", d);
        texts.push_back(buf);
    }
    for (const std::string& t : texts) {
        // The same text is read twice, once ended by a comma and once by a bracket, and again
        // below where the text simply stops.
        Value v = PDataParse::JSONParse("[" + t + "," + t + "]");
        ASSERT_TRUE(v.IsList()) << t;
        EXPECT_TRUE(v.AsList()->at(0).IsDouble()) << t;
        EXPECT_EQ(v.AsList()->at(0).AsDouble(), std::strtod(t.c_str(), nullptr)) << t;
        EXPECT_EQ(PDataParse::JSONParse(t).AsDouble(), std::strtod(t.c_str(), nullptr)) << t;
    }
}

// Decimals of 17 to 19 digits: where the digits pass 53 bits, so that the quotient is taken in a
// longer type and rounded twice. Exact halfway points between neighbouring doubles (2, 1, 1/2 and
// 1/4 apart), one unit of the last digit beside them, and random 19-digit decimals of every
// magnitude, some of which lie closer to a halfway point than the longer type can tell.
TEST_F(PDataParseTest, LongDecimalsReadAsTheNearestDouble) {
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    // A fatal assertion leaves just this lambda, so the loops carry on with the next text after a
    // failure.
    auto check = [](const std::string& text) {
        const Value v = PDataParse::JSONParse("[" + text + "]");
        ASSERT_TRUE(v.IsList()) << text;
        ASSERT_EQ(v.AsList()->at(0).AsDouble(), std::strtod(text.c_str(), nullptr)) << text;
    };
    for (int i = 0; i < 4000; ++i) {
        const int s = i % 4 - 1;  // the doubles are 2^-s apart
        // Setting bit 52 over 52 random bits makes n a full 53-bit integer, so 2n + 1 needs one
        // bit more than a double holds and lies exactly between two of them.
        const std::uint64_t n = (std::uint64_t{1} << 52) | (next() >> 12);
        // The halfway point (2n + 1) * 2^(-s-1), written with s + 1 decimals (one for s = -1).
        std::uint64_t scaled = 2 * n + 1;
        // Dividing by 2 is multiplying by 5 and moving the decimal point. For s = 0 and n =
        // 4503599627370496, 2n + 1 is 9007199254740993, times 5 is 45035996273704965, and one
        // decimal gives 4503599627370496.5. The largest case, s = 2, stays near 2.25e18 and so
        // fits in 64 bits.
        for (int k = 0; k < s + 1; ++k) scaled *= 5;
        const int decimals = std::max(1, s + 1);
        // For s = -1 the halfway point is a whole number. The factor 10 supplies a final zero to
        // stand behind the point, so the token still reads as a decimal.
        if (s < 0) scaled *= 10;
        // An exact tie goes to the even neighbour, while one unit of the last digit below or above
        // must go down or up. A reader that rounds twice can get these wrong.
        for (const std::int64_t offset : {0, -1, 1}) {
            const std::string digits = std::to_string(scaled + offset);
            check((i % 8 < 4 ? "" : "-") + digits.substr(0, digits.size() - decimals) + "." +
                  digits.substr(digits.size() - decimals));
        }
    }
    for (int i = 0; i < 60000; ++i) {
        // The sum lies from 1e18 to just under 1e19, so there are 19 digits in each case. The
        // point goes after 1 to 18 of them, which leaves at least one on either side.
        const std::string digits = std::to_string(1000000000000000000ull + next() % 9000000000000000000ull);
        const std::size_t whole = 1 + i % 18;
        check(digits.substr(0, whole) + "." + digits.substr(whole));
    }
}

// Digit runs of every length, ended by each delimiter at each position of an eight-byte word
// and by the end of the text.
TEST_F(PDataParseTest, DigitRunsOfEveryLengthReadWhole) {
    const std::string digits = "98765432109876543210";
    for (std::size_t n = 1; n <= 19; ++n) {
        const std::string run = digits.substr(0, n);
        const double asDouble = std::strtod(run.c_str(), nullptr);
        for (const char* after : {"]", ",1]", " ]", "\n]", "}]"}) {
            // The padding puts more text after the value here, while the bare run parsed further
            // down ends exactly where the text does.
            const std::string text = "[" + run + after + std::string(16, ' ');
            Value v = PDataParse::JSONParse(text);
            // A brace cannot close a list, so this delimiter ends the digits properly and still
            // makes the whole text malformed.
            if (after[0] == '}') {
                EXPECT_TRUE(v.IsNull()) << text;
                continue;
            }
            ASSERT_TRUE(v.IsList()) << text;
            EXPECT_EQ(v.AsList()->at(0).AsDouble(), asDouble) << text;
            // Nineteen digits give 9876543210987654321, above the largest 64-bit signed integer,
            // so that run reads as a Double and the integer comparison stops at 18.
            if (n <= 18) {
                EXPECT_EQ(v.AsList()->at(0).AsInt64(), std::stoll(run)) << text;
            }
        }
        EXPECT_EQ(PDataParse::JSONParse(run).AsDouble(), asDouble) << run;
        // Whole and fraction together stay within the 20 digits available. With n = 2 and f = 3
        // the text is "98.210": the first two digits, then the last three.
        for (std::size_t f = 1; f + n <= 20; ++f) {
            const std::string t = run + "." + digits.substr(20 - f);
            EXPECT_EQ(PDataParse::JSONParse("[" + t + ",0]").AsList()->at(0).AsDouble(),
                      std::strtod(t.c_str(), nullptr))
                << t;
            EXPECT_EQ(PDataParse::JSONParse("-" + t).AsDouble(), -std::strtod(t.c_str(), nullptr)) << t;
        }
    }
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(PDataParseTest, MalformedTextGivesNullWithoutAWarning) {
    // Texts that are cut short or break the grammar give null and log nothing. Note the limits of
    // leniency: "True", ".5" and "+1" are refused, although the reader accepts "007".
    const char* cases[] = {
        "",       "   \r\n", "{\"a\":1", "[1,2",      "{",     "[",        "[1,foo]",
        "tru",    "nul",     "True",     "{\"a\" 1}", "{a:1}", "[1,]",     "{\"a\":1,}",
        "[1 2]",  "\"abc",   ".5",       "+1",        "]",     "{\"a\":}", "{\"a\":1 \"b\":2}",
        "\"ab\\", "\"\\u12",
    };
    for (const char* c : cases) {
        Value v = PDataParse::JSONParse(c);
        EXPECT_TRUE(v.IsNull()) << c;
    }
    EXPECT_EQ(console.Lines().size(), 0u) << console.Text();
}

TEST_F(PDataParseTest, ErrorsWhileReadingAreLoggedAsWarnings) {
    std::string nestedObjects;
    for (int i = 0; i < 600; ++i) nestedObjects += "{\"a\":";
    // Unlike "12abc", which quietly reads as 0, a bad token with a point in it is reported.
    // Positions count from 0: in "[1, 2.5x]" the number starts at 4, and for the escape it is the
    // first of the four digits. The nesting error points at bracket 513, index 512, or with five
    // characters per object level at 512 * 5 = 2560.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"1.2.3", "JSONParse Error: Invalid number '1.2.3' at position 0"},
        {"[1, 2.5x]", "JSONParse Error: Invalid number '2.5x' at position 4"},
        {R"({"a":"\uZZ12"})", "JSONParse Error: Invalid \\u escape 'ZZ12' at position 8"},
        {std::string(100000, '['), "JSONParse Error: JSON nested deeper than 512 levels at position 512"},
        {nestedObjects, "JSONParse Error: JSON nested deeper than 512 levels at position 2560"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count of one line belongs to this text alone.
        console.Clear();
        EXPECT_TRUE(PDataParse::JSONParse(c.text).IsNull()) << c.text.substr(0, 20);
        ASSERT_EQ(console.Lines().size(), 1u) << c.text.substr(0, 20);
        EXPECT_THAT(console.Lines()[0], HasSubstr("</color>")) << "a warning line";
        EXPECT_THAT(console.Lines()[0], HasSubstr(c.error));
    }
    // 512 levels are still read.
    std::string deep = std::string(512, '[') + std::string(512, ']');
    EXPECT_TRUE(PDataParse::JSONParse(deep).IsList());
    // The bound is the "jsonDepth" limit of the settings.
    base::ApplyLimits(base::MakeDict({{"jsonDepth", 4}}));
    EXPECT_TRUE(PDataParse::JSONParse("[[[[1]]]]").IsList());
    EXPECT_TRUE(PDataParse::JSONParse("[[[[[1]]]]]").IsNull());
    // The limit is shared by the parses that follow, so the default has to be restored here; the
    // five levels refused above are then read again.
    base::ApplyLimits(nullptr);
    EXPECT_TRUE(PDataParse::JSONParse("[[[[[1]]]]]").IsList());
}

TEST_F(PDataParseTest, ReadsOnlyTheFirstCompleteValue) {
    Value v = PDataParse::JSONParse("  [1, 2] and other words");
    ASSERT_TRUE(v.IsList());
    EXPECT_EQ(v, Value(base::MakeList({1, 2})));
    // Reading stops once a value is complete, so even an unclosed brace behind it goes unnoticed.
    // The typed parse is stricter and rejects trailing words.
    EXPECT_TRUE(PDataParse::JSONParse("{} {").IsDict());
    EXPECT_EQ(PDataParse::JSONParse("true false").AsBool(), true);
    EXPECT_EQ(PDataParse::JSONParse("\"a\"\"b\"").AsString(), "a");
}

TEST_F(PDataParseTest, DecodesStringEscapes) {
    // A surrogate pair becomes one character: d83d and de00 combine to U+1F600, four bytes in
    // UTF-8. When the second escape is not a low surrogate, the first turns into U+FFFD and the
    // second is still decoded, hence the "A".
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("caf\u00e9 \u00E9")", "caf\xC3\xA9 \xC3\xA9"},
        {R"("\u4e2d\u6587")", "\xE4\xB8\xAD\xE6\x96\x87"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        // Lone surrogates cannot be held in UTF-8.
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},
        {R"("\ude00")", "\xEF\xBF\xBD"},
        {R"("\ud83d\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        // An unknown escape keeps its character.
        {R"("a\qb")", "aqb"},
        // Raw UTF-8 and control characters pass as they are.
        {"\"\xE4\xB8\xAD\tx\"", "\xE4\xB8\xAD\tx"},
        {R"("")", ""},
    };
    for (const auto& c : cases) {
        Value v = PDataParse::JSONParse(c.json);
        ASSERT_TRUE(v.IsString()) << c.json;
        EXPECT_EQ(v.AsString(), c.text) << c.json;
    }
    // Keys are decoded before they are compared and stored, so the repeated accented key is one
    // entry with the later value, in its first place.
    Value keyed = PDataParse::JSONParse(R"({"k\u00e9y":1,"a\"b":2,"k\u00e9y":3})");
    EXPECT_EQ(Keys(keyed), (std::vector<std::string>{"k\xC3\xA9y", "a\"b"}));
    EXPECT_EQ(keyed.AsDict()->Get("k\xC3\xA9y").AsInt(), 3);
}

// ---- generic writer ----

TEST_F(PDataParseTest, WritesDictionariesInTheirOwnOrderWithoutWhiteSpace) {
    auto d = base::MakeDict();
    // Set before "a" on purpose: the output must follow insertion order, and sorted keys would
    // fail the comparison.
    d->Set("b", 1);
    d->Set("a", base::MakeList({true, false, Value(), "x"}));
    d->Set("c", base::MakeDict({{"z", 1.5}, {"y", base::MakeDict()}}));
    d->Set("e", base::MakeList());
    EXPECT_EQ(PDataParse::JSONStringify(d),
              R"({"b":1,"a":[true,false,null,"x"],"c":{"z":1.5,"y":{}},"e":[]})");
}

TEST_F(PDataParseTest, WritesNumbersAsDigitsAndShortestRoundTripText) {
    // The value survives but not always the kind: 5.0 is written as "5", which reads back as an
    // Int. Exponents have a sign and at least two digits, as in 1E-05, and 1e15 still gets plain
    // digits where 1e20 does not.
    struct Case {
        Value v;
        const char* json;
    } cases[] = {
        {Value(0), "0"},
        {Value(-42), "-42"},
        {Value(std::int64_t{4294967296}), "4294967296"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Value(5.0), "5"},
        {Value(2.5), "2.5"},
        {Value(0.1), "0.1"},
        {Value(-0.0), "-0"},
        {Value(1e20), "1E+20"},
        {Value(1e-5), "1E-05"},
        {Value(1e15), "1000000000000000"},
        // Plain digits would read back as an integer two away from the double.
        {Value(-8.653938453341597e16), "-8.653938453341597E+16"},
        {Value(1152921504606846976.0), "1.152921504606847E+18"},
        // No JSON words for these: a number that overflows to infinity, and null.
        {Value(std::numeric_limits<double>::infinity()), "1E+400"},
        {Value(-std::numeric_limits<double>::infinity()), "-1E+400"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
        // A single-precision value is held as its double and written as one.
        {Value(0.1f), "0.10000000149011612"},
    };
    for (const auto& c : cases) EXPECT_EQ(PDataParse::JSONStringify(c.v), c.json) << c.json;
    // Every number written reads back as the same value.
    for (double d : {0.1, 1.0 / 3, 1e300, -2.2250738585072014e-308, 123456789.125, -8.653938453341597e16,
                     1152921504606846976.0, 9007199254740993.0, 4e18, 9.3e18,
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(PDataParse::JSONParse("[" + PDataParse::JSONStringify(d) + "]").AsList()->at(0).AsDouble(),
                  d);
    }
}

TEST_F(PDataParseTest, EscapesEveryUnitOutsideThePrintableRange) {
    // Output is pure ASCII. A character beyond U+FFFF takes two escapes, a surrogate pair, and the
    // slash stays as it is. Text with a zero byte needs an explicit length, or the string would
    // end there. For ill-formed input, a cut-off sequence counts as one part, but C0 and AF count
    // as two because C0 cannot start a character.
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"caf\xC3\xA9", R"("caf\u00e9")"},
        {"\"q\" \\ /", R"("\"q\" \\ /")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\xE4\xB8\xAD", R"("\u4e2d")"},
        {"\xF0\x9F\x98\x80!", R"("\ud83d\ude00!")"},
        {"\xEF\xBF\xBF", R"("\uffff")"},
        // Invalid UTF-8: one U+FFFD per ill-formed part.
        {"a\xFF"
         "b",
         R"("a\ufffdb")"},
        {"\xE4\xB8", R"("\ufffd")"},
        {"\xC0\xAF", R"("\ufffd\ufffd")"},
    };
    for (const auto& c : cases) EXPECT_EQ(PDataParse::JSONStringify(c.text), c.json) << c.json;
    // Keys are escaped the same way.
    EXPECT_EQ(PDataParse::JSONStringify(base::MakeDict({{"\xC3\xA9", 1}})), R"({"\u00e9":1})");
}

TEST_F(PDataParseTest, WritesOtherValuesAsTheirText) {
    EXPECT_EQ(PDataParse::JSONStringify(Value()), "null");
    // Bytes come out as a list of numbers. Values without a JSON form of their own, such as a
    // token or a function, become a quoted string of their text, so a token's indented JSON ends
    // up escaped inside a string.
    EXPECT_EQ(PDataParse::JSONStringify(base::MakeBytes({1, 255})), "[1,255]");
    auto token = PDataParse::JSONParseNewtom(R"({"k":"v"})");
    EXPECT_EQ(PDataParse::JSONStringify(base::MakeList({Value(token)})),
              "[\"{\\n  \\\"k\\\": \\\"v\\\"\\n}\"]");
    Value fn = base::MakeFunction([](std::span<const Value>) {});
    EXPECT_EQ(PDataParse::JSONStringify(fn), "\"" + base::ToText(fn) + "\"");
}

TEST_F(PDataParseTest, AContainerThatHoldsItselfWritesNullWhereItRecurs) {
    auto list = base::MakeList({1});
    auto dict = base::MakeDict({{"list", list}});
    list->push_back(dict);
    list->push_back(list);
    // Writing the list opens it, then the dictionary, whose "list" member is already open and so
    // becomes null; the list's own last entry does as well. What counts is being inside the
    // container at that moment, not having written it before, as the shared list below shows.
    EXPECT_EQ(PDataParse::JSONStringify(list), R"([1,{"list":null},null])");
    list->clear();  // break the cycle
    // The same container twice side by side is no loop.
    auto shared = base::MakeList({1});
    EXPECT_EQ(PDataParse::JSONStringify(base::MakeList({shared, shared})), "[[1],[1]]");
}

TEST_F(PDataParseTest, ParseAndWriteRoundTrip) {
    const std::string text =
        R"({"name":"\u00e9t\u00e9 \ud83c\udf1e","n":[1,-2,3000000000,2.5,1E+20],"o":{"t":true,"f":false,"z":null},)"
        R"("empty":{},"list":[[]],"esc":"\"\\\/\b\f\n\r\t"})";
    std::string written = PDataParse::JSONStringify(PDataParse::JSONParse(text));
    // "\/" is read as "/" and written plainly; everything else comes back unchanged.
    std::string expected = text;
    // The search finds the backslash directly before the slash, not the escaped backslash in front
    // of it, so exactly one escape is shortened.
    expected.replace(expected.find("\\/"), 2, "/");
    EXPECT_EQ(written, expected);
}

// Containers of one level are read with room for the previous one's size: larger, smaller and
// empty neighbours, and repeated keys among them, come back exactly.
TEST_F(PDataParseTest, NeighbouringContainersOfChangingSizesRoundTrip) {
    std::string text = "[";
    // Sizes rise, fall and drop to zero, so room set aside from the neighbour before is sometimes
    // too small and sometimes far too large. The lists inside vary in the same way: empty, 7, 77
    // and 777 in turn.
    for (int size : {3, 1, 0, 30, 2, 26, 0, 5}) {
        text += text.size() > 1 ? "," : "";
        text += "{";
        for (int k = 0; k < size; ++k)
            text += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":[" + std::string(k % 4, '7') + "]";
        text += "}";
    }
    text += "]";
    EXPECT_EQ(PDataParse::JSONStringify(PDataParse::JSONParse(text)), text);
    // The middle object has a repeated key and so ends up smaller than its member count in the
    // text; its neighbours must not pick up anything from it.
    const Value v = PDataParse::JSONParse(R"([{"a":1,"b":2,"c":3},{"b":4,"b":5},{"c":6,"a":7,"c":8,"d":9}])");
    EXPECT_EQ(PDataParse::JSONStringify(v), R"([{"a":1,"b":2,"c":3},{"b":5},{"c":8,"a":7,"d":9}])");
}

// Doubles are written from their shortest digits without going through text: the same text as
// the round-trip form, unless those digits would read back as another integer, and always the
// same double when read back.
TEST_F(PDataParseTest, EveryDoubleWritesItsRoundTripTextAndReadsBackTheSame) {
    std::uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        // A xorshift step: deterministic, and it does not reach zero from a nonzero seed, so the
        // run repeats exactly.
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        double d;
        if (i % 2) {
            std::memcpy(&d, &seed, sizeof d);  // any bit pattern
        } else {
            // Near the switches between forms: whole numbers and small fractions of every size.
            const int e = static_cast<int>(seed % 44) - 8;
            // The top 24 bits are scaled by an even power of two from -16 to 70. About a third of
            // the results are then divided by 1000, which gives fractions that have no short
            // binary form.
            d = std::ldexp(static_cast<double>(seed >> 40), e * 2) / ((seed >> 8) % 3 ? 1 : 1000);
        }
        // Random bits can spell infinity or NaN. NaN would fail the equality below even if handled
        // correctly, since it is not equal to itself.
        if (!std::isfinite(d)) continue;
        const std::string json = PDataParse::JSONStringify(d);
        const Value back = PDataParse::JSONParse("[" + json + "]").AsList()->at(0);
        ASSERT_EQ(back.AsDouble(), d) << json;
        const std::string text = base::FormatRoundTrip(d);
        // A difference is allowed in one case: the round-trip text is plain digits, which would
        // read back as an integer, and the writer used an exponent in its place.
        if (json != text) {
            ASSERT_EQ(text.find_first_not_of("-0123456789"), std::string::npos) << json << " " << text;
            ASSERT_NE(json.find('E'), std::string::npos) << json;
        }
    }
}

TEST_F(PDataParseTest, ThreadsParseAndWriteIndependently) {
    std::vector<std::string> texts;
    for (int t = 0; t < 4; ++t) {
        std::string s = "[";
        for (int i = 0; i < 200 * (t + 1); ++i) {
            if (i) s += ',';
            // An escape takes exactly four hex digits, so the number that follows stays ordinary
            // text even though it starts with a digit.
            s += R"({"t":)" + std::to_string(t) + R"(,"s":"\u00e9)" + std::to_string(i) + "\"}";
        }
        texts.push_back(s + "]");
    }
    std::vector<int> mismatches(texts.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        // The index is captured by value because the loop variable moves on. Each thread counts in
        // its own element, so no lock is needed, and the comparison waits until the threads are
        // joined.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
                if (PDataParse::JSONStringify(PDataParse::JSONParse(texts[t])) != texts[t]) ++mismatches[t];
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches, std::vector<int>(texts.size(), 0));
}

// ---- typed mapper ----

TEST_F(PDataParseTest, TypedParseFillsDictionariesAndListsOfText) {
    // Scalars are accepted where text is wanted. The large number exceeds a signed 64-bit integer
    // and still keeps its digits, true becomes "True" with a capital, and null becomes empty text.
    auto m = PDataParse::JSONParseLit<std::map<std::string, std::string>>(
        R"({"uid":"u1","level":12,"big":12345678901234567890,"rate":0.5,"vip":true,"none":null})");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(*m, (std::map<std::string, std::string>{{"uid", "u1"},
                                                      {"level", "12"},
                                                      {"big", "12345678901234567890"},
                                                      {"rate", "0.5"},
                                                      {"vip", "True"},
                                                      {"none", ""}}));
    auto labels = PDataParse::JSONParseLit<std::vector<std::string>>(R"(["base","ui",3])");
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(*labels, (std::vector<std::string>{"base", "ui", "3"}));
    // Members arrive in another order than declared, which is fine because they are looked up by
    // name.
    auto profile = PDataParse::JSONParseLit<Profile>(R"({"level":3,"name":"ann","tags":["a"]})");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->name, "ann");
    EXPECT_EQ(profile->level, 3);
    EXPECT_EQ(profile->tags, std::vector<std::string>{"a"});
    auto point = PDataParse::JSONParseLit<Point>(R"({"x":1,"y":2})");
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->x, 1);
    EXPECT_EQ(point->y, 2);
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(PDataParseTest, TypedParseFailuresAreWarningsAndNull) {
    using Texts = std::map<std::string, std::string>;
    // In turn: text cut short, a list where an object is needed, an object where text is needed,
    // words after the value, and no JSON at all. Each must give one warning and no result.
    const char* bad[] = {"{\"a\":", "[\"a\"]", "{\"a\":{\"b\":1}}", "{\"a\":1} x", "nope"};
    for (const char* text : bad) {
        console.Clear();
        EXPECT_FALSE(PDataParse::JSONParseLit<Texts>(text).has_value()) << text;
        ASSERT_EQ(console.Lines().size(), 1u) << text;
        EXPECT_THAT(console.Lines()[0], HasSubstr("</color>JSONParseLit Error: ")) << text;
    }
    console.Clear();
    // "level" is absent, so the exception raised in from_json is caught by the parser and logged
    // under this operation's own name.
    EXPECT_FALSE(PDataParse::JSONParseNewtom<Profile>(R"({"name":"x"})").has_value());
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_THAT(console.Lines()[0],
                HasSubstr("</color>JSONParseNewtom Error: [json.exception.out_of_range.403]"));
    // No text and the JSON null are no data, not errors.
    console.Clear();
    EXPECT_FALSE(PDataParse::JSONParseLit<Texts>("").has_value());
    EXPECT_FALSE(PDataParse::JSONParseLit<Texts>(" null ").has_value());
    EXPECT_FALSE(PDataParse::JSONParseNewtom<Texts>("").has_value());
    EXPECT_EQ(console.Lines().size(), 0u);
    // Hostile nesting is refused before anything recurses over it.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(PDataParse::JSONParseLit<std::vector<std::string>>(deep).has_value());
    EXPECT_THAT(console.Text(), HasSubstr("JSONParseLit Error: JSON nested deeper than 512 levels"));
}

TEST_F(PDataParseTest, TypedWriteIsCompactAndNullWritesNull) {
    EXPECT_EQ(PDataParse::JSONStringifyLit(nullptr), "null");
    EXPECT_EQ(PDataParse::JSONStringifyLit(std::shared_ptr<Profile>()), "null");
    EXPECT_EQ(PDataParse::JSONStringifyLit(Value()), "null");
    const char* text = "t\"x";
    EXPECT_EQ(PDataParse::JSONStringifyLit(text), R"("t\"x")");
    EXPECT_EQ(PDataParse::JSONStringifyLit(static_cast<const char*>(nullptr)), "null");
    // The sorting here comes from std::map, not from the writer; generic dictionaries further down
    // keep their insertion order.
    EXPECT_EQ(PDataParse::JSONStringifyLit(std::map<std::string, int>{{"b", 1}, {"a", 2}}),
              R"({"a":2,"b":1})");
    Profile p{"ann \xC3\xA9", 3, {"x"}, nullptr};
    EXPECT_EQ(PDataParse::JSONStringifyLit(p),
              "{\"name\":\"ann \xC3\xA9\",\"level\":3,\"tags\":[\"x\"],\"note\":null}");
    EXPECT_EQ(PDataParse::JSONStringifyLit(std::make_shared<Profile>(p)), PDataParse::JSONStringifyLit(p));
    EXPECT_EQ(PDataParse::JSONStringifyLit(Point{2, 1}), R"({"x":1,"y":2})");
    // Generic values keep their order; this codec writes doubles its own way.
    EXPECT_EQ(
        PDataParse::JSONStringifyLit(Value(base::MakeDict({{"z", 5.0}, {"a", base::MakeList({1, "s"})}}))),
        R"({"z":5.0,"a":[1,"s"]})");
    // Invalid UTF-8 does not make the writer fail.
    EXPECT_EQ(PDataParse::JSONStringifyLit(std::vector<std::string>{"a\xFF"}), "[\"a\xEF\xBF\xBD\"]");
}

// ---- configurable serializer and object tree ----

TEST_F(PDataParseTest, ObjectTreeLooksUpMembersAndGivesTextForms) {
    EXPECT_EQ(PDataParse::JSONParseNewtom(""), nullptr);
    auto msg = PDataParse::JSONParseNewtom(
        R"({"notify":"sys_x","data":{"n":5,"ok":true,"r":2.0,"none":null,"l":[1]}})");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->Get("notify")->ToString(), "sys_x");
    // Looking up an unknown key, or a key on a token that is not an object, gives null and does
    // not throw, so results have to be checked before they are used.
    EXPECT_EQ(msg->Get("missing"), nullptr);
    EXPECT_EQ(msg->Get("notify")->Get("x"), nullptr);
    auto data = msg->Get("data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Get("n")->ToString(), "5");
    EXPECT_EQ(data->Get("ok")->ToString(), "True");
    // The text form drops the ".0", but the stored number is unchanged: the dump further down
    // still has 2.0.
    EXPECT_EQ(data->Get("r")->ToString(), "2");
    EXPECT_EQ(data->Get("none")->ToString(), "");
    EXPECT_EQ(data->Get("l")->ToString(), "[\n  1\n]");
    // A token found by key shares the tree.
    data->Set("added", base::MakeList({"a"}));
    EXPECT_EQ(msg->Json().dump(),
              R"({"notify":"sys_x","data":{"n":5,"ok":true,"r":2.0,"none":null,"l":[1],"added":["a"]}})");
    // Replacing a parent leaves the old child token without a place: it reads as null.
    auto n = data->Get("n");
    msg->Set("data", 1);
    EXPECT_TRUE(n->Json().is_null());
    // Setting a member on a token that has lost its place changes nothing in the tree, as the dump
    // after it confirms.
    n->Set("x", 1);
    EXPECT_EQ(msg->Json().dump(), R"({"notify":"sys_x","data":1})");
}

TEST_F(PDataParseTest, ObjectTreeErrorsReachTheCaller) {
    // Valid JSON that is not an object is an error here too, null included. A single space also
    // throws, whereas the empty text gives a null token.
    const char* bad[] = {"{", "{\"a\":1} x", "[1]", "\"text\"", "5", " ", "null"};
    for (const char* text : bad) EXPECT_THROW(PDataParse::JSONParseNewtom(text), DataParseError) << text;
    EXPECT_THROW(PDataParse::JSONParseNewtom(std::string(10000, '{')), DataParseError);
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(PDataParseTest, SerializerFollowsItsSettings) {
    // A null value gives no string at all, unlike the compact typed writer, which returns the text
    // "null".
    EXPECT_EQ(PDataParse::JSONStringifyNewton(Value()), std::nullopt);
    EXPECT_EQ(PDataParse::JSONStringifyNewton(std::shared_ptr<Profile>()), std::nullopt);
    EXPECT_EQ(PDataParse::JSONStringifyNewtonSafe(nullptr), std::nullopt);
    Profile p{"ann", 3, {}, nullptr};
    EXPECT_EQ(PDataParse::JSONStringifyNewton(p), R"({"name":"ann","level":3,"tags":[],"note":null})");
    // The second setting leaves out null members: "note" disappears, while "tags" stays because an
    // empty list is not null.
    JsonSerializerSettings settings{JsonFormatting::Indented, true};
    EXPECT_EQ(PDataParse::JSONStringifyNewton(p, &settings),
              "{\n  \"name\": \"ann\",\n  \"level\": 3,\n  \"tags\": []\n}");
    settings = {JsonFormatting::None, false};
    EXPECT_EQ(PDataParse::JSONStringifyNewton(p, &settings), PDataParse::JSONStringifyNewton(p));
}

TEST_F(PDataParseTest, SafeSerializerSkipsReferencesBack) {
    auto root = base::MakeDict({{"name", "root"}});
    auto children = base::MakeList({root, 1});
    root->Set("children", children);
    root->Set("self", root);
    // A reference back to an enclosing container is left out completely, both as a member and as a
    // list entry. The generic writer puts null in its place.
    EXPECT_EQ(PDataParse::JSONStringifyNewtonSafe(Value(root)),
              "{\n  \"name\": \"root\",\n  \"children\": [\n    1\n  ]\n}");
    root->Clear();  // break the cycle
}

TEST_F(PDataParseTest, DumpLeavesOutNullMembersAtEveryDepth) {
    Value v = PDataParse::JSONParse(R"({"a":null,"b":{"c":null,"d":1,"e":[null,{"f":null}]},"g":"x"})");
    // Members that are null disappear, but a null list entry stays, since removing it would shift
    // the positions of the others. An object left without members is written as {}.
    EXPECT_EQ(PDataParse::Dump(v), R"({"b":{"d":1,"e":[null,{}]},"g":"x"})");
    EXPECT_EQ(PDataParse::Dump(base::MakeDict({{"a", Value()}, {"b", 1}}), JsonFormatting::Indented),
              "{\n  \"b\": 1\n}");
    Profile p{"ann", 1, {}, nullptr};
    EXPECT_EQ(PDataParse::Dump(p), R"({"name":"ann","level":1,"tags":[]})");
    EXPECT_EQ(PDataParse::Dump(nullptr), "null");
}

// ---- CSV ----

TEST_F(PDataParseTest, CsvReadsRowsOfTextSplitAtCrLf) {
    // The columns come from the first line. In the quoted case the comma still splits, which makes
    // a third field that has no column and is dropped, so the name keeps its opening quote. For
    // the repeated "a" the third column's 3 replaces the 1 but keeps the first place.
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"id,name\r\n1,ann\r\n2,bob", R"([{"id":"1","name":"ann"},{"id":"2","name":"bob"}])"},
        // Only CR LF ends a line.
        {"id,name\n1,ann\n2,bob", "[]"},
        {"id,name\r\n1,a\nb\rc", R"([{"id":"1","name":"a\nb\rc"}])"},
        // No quoting.
        {"id,name\r\n3,\"x,y\"", R"([{"id":"3","name":"\"x"}])"},
        {"id,name", "[]"},
        {"", "[]"},
        {"id\r\n", R"([{"id":""}])"},
        // Extra fields are ignored; empty and repeated names are kept, the later column winning.
        {"a,,a\r\n1,2,3,4", R"([{"a":"3","":"2"}])"},
        {"a,b\r\n,", R"([{"a":"","b":""}])"},
    };
    for (const auto& c : cases) {
        Value table = PDataParse::CSVParse(c.text);
        ASSERT_TRUE(table.IsList()) << c.text;
        EXPECT_EQ(PDataParse::JSONStringify(table), c.json) << c.text;
    }
}

TEST_F(PDataParseTest, CsvLinesWithTooFewFieldsFailTheWholeParse) {
    // A line break at the very end leaves one more line with a single empty field, too few for two
    // names. With one column the same ending is a valid row, as the case "id\r\n" above shows.
    const char* bad[] = {"id,name\r\n1,ann\r\n", "id,name\r\n", "id,name\r\n1,ann\r\n2",
                         "a,b,c\r\n1,2,3\r\n4,5"};
    for (const char* text : bad) EXPECT_THROW(PDataParse::CSVParse(text), DataParseError) << text;
    try {
        PDataParse::CSVParse("id,name\r\n1,ann\r\n2");
    } catch (const DataParseError& e) {
        EXPECT_STREQ(e.what(), "CSVParse: line 3 has 1 fields but the header has 2 names");
    }
}

// ---- registration ----

TEST_F(PDataParseTest, RegisteredOperationsWorkThroughTheRegistry) {
    PModule::RegisterDataParseTypes();
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PDataParse");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::Static);
    EXPECT_EQ(t->module, "PModule");
    // Static methods take a null target. Expecting a single match means a second overload would
    // fail here by name, and an empty result avoids indexing an empty list.
    auto call = [&](const char* name, std::vector<Value> args) {
        auto methods = t->FindMethods(name, base::Bind::Static | base::Bind::Public);
        EXPECT_EQ(methods.size(), 1u) << name;
        return methods.empty() ? Value() : methods[0]->Invoke(Value(), std::move(args));
    };
    Value parsed = call("JSONParse", {R"({"b":1,"a":[2.5]})"});
    EXPECT_EQ(call("JSONStringify", {parsed}).AsString(), R"({"b":1,"a":[2.5]})");
    Value texts = call("JSONParseLit", {R"({"z":1,"a":"x"})"});
    // Through the registry the result is a generic dictionary, so "z" stays ahead of "a" where a
    // std::map would have sorted them.
    EXPECT_EQ(PDataParse::JSONStringify(texts), R"({"z":"1","a":"x"})");
    EXPECT_EQ(PDataParse::JSONStringify(call("JSONParseLit", {R"(["a",true])"})), R"(["a","True"])");
    // With no target type to go by, a bare number gives null, since the result is expected to be
    // an object or a list.
    EXPECT_TRUE(call("JSONParseLit", {"5"}).IsNull());
    EXPECT_EQ(call("JSONStringifyLit", {Value()}).AsString(), "null");
    Value token = call("JSONParseNewtom", {R"({"notify":"n"})"});
    ASSERT_NE(token.As<JToken>(), nullptr);
    EXPECT_TRUE(call("JSONParseNewtom", {""}).IsNull());
    EXPECT_TRUE(call("JSONStringifyNewton", {Value()}).IsNull());
    EXPECT_EQ(call("JSONStringifyNewton", {parsed}).AsString(), R"({"b":1,"a":[2.5]})");
    EXPECT_EQ(call("JSONStringifyNewtonSafe", {base::MakeList({1})}).AsString(), "[\n  1\n]");
    EXPECT_EQ(call("Dump", {base::MakeDict({{"a", Value()}, {"b", 1}})}).AsString(), R"({"b":1})");
    // The formatting option can be passed as a plain integer; 1 gives the indented form.
    EXPECT_EQ(call("Dump", {base::MakeDict({{"b", 1}}), 1}).AsString(), "{\n  \"b\": 1\n}");
    EXPECT_EQ(PDataParse::JSONStringify(call("CSVParse", {"a\r\n1"})), R"([{"a":"1"}])");
    // The exception passes through the registry call unchanged, so callers can catch the same type
    // as in a direct call.
    EXPECT_THROW(call("CSVParse", {Value()}), DataParseError);

    const base::TypeInfo* jt = base::TypeRegistry::Instance().FindByFullName("PModule.JToken");
    ASSERT_NE(jt, nullptr);
    auto get = jt->FindMethods("Get", base::Bind::Instance | base::Bind::Public);
    ASSERT_EQ(get.size(), 1u);
    Value notify = get[0]->Invoke(token, std::vector<Value>{"notify"});
    auto text = jt->FindMethods("ToString", base::Bind::Instance | base::Bind::Public);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->Invoke(notify, std::vector<Value>{}).AsString(), "n");
}

}  // namespace

#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "support/World.h"

namespace {

TEST(PDataParseThreaded, ParsesOnAWorkerAndAnswersOnTheMainThreadInALaterFrame) {
    // These are declared before the world, so they are destroyed after it and the references held
    // by the callback remain good for as long as frames can run.
    base::Value got;
    int calls = 0;
    std::thread::id answeredOn;
    test::World w;
    PModule::PMTDispatcher::RegisterTypes();
    PModule::PSltCtr::RunOnStart();
    PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
    PModule::PDataParse::JSONParseThreaded(R"({"a": [1, 2.5]})", [&](const base::Value& v) {
        got = v;
        ++calls;
        answeredOn = std::this_thread::get_id();
    });
    // Callers may therefore finish setting up their state after the call before the answer
    // arrives.
    EXPECT_EQ(calls, 0);  // never inside the call
    // How many frames the worker needs depends on thread scheduling, so the loop steps until the
    // answer is in. The bound lets a lost answer fail the test and not hang it.
    for (int i = 0; i < 100000 && calls == 0; ++i) w.Step();
    ASSERT_EQ(calls, 1);
    // The frames are stepped on this thread, so the callback must have run here and not on the
    // worker.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    ASSERT_TRUE(got.IsDict());
    EXPECT_EQ(got.AsDict()->Get("a").AsList()->at(1).AsDouble(), 2.5);
    PModule::PSltCtr::RunOnStart();
}

}  // namespace
