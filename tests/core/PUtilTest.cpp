#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "base/Limits.h"
#include "core/PDebug.h"
#include "core/PNamedNodes.h"
#include "core/PNotifyCtr.h"
#include "core/PUtil.h"
#include "core/SystemExt.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using PModule::PUtil;
using PModule::PUtilError;
using PModule::SystemExt;

enum class Fruit { Apple = 1, Pear = 2 };

struct PUtilTest : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    PUtilTest() {
        PModule::RegisterBusTimeUtilTypes();
        static bool fruit = false;
        if (!fruit) {
            fruit = true;
            base::RegisterEnum<Fruit>("Test.Fruit", {{"Apple", 1}, {"Pear", 2}}, "Test");
        }
        PModule::PDebug::Reset();
        engine::Random::Seed(12345);
    }
    ~PUtilTest() override { PModule::PDebug::Reset(); }
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const std::string& l : console.Lines()) out.push_back(l.substr(15));
        return out;
    }
};

// ---- versions, numbers, texts ----

TEST_F(PUtilTest, VersionCompare) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.2.9", "1.10.0", -1},   {"1.2", "1.2.0", -1},  {"1.2.0", "1.2", 1},
        {"", "1.0", -1},           {"1.0", "", 1},        {"", "", -1},
        {"2.0.0.1", "2.0.0.1", 0}, {"3.0", "2.9.9.9", 1}, {" 1.+2", "1.2", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PUtil::VersionCompare(c.a, c.b), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(Logged().front(), "VersionCompare oriVersion:1.2.9,newVersion:1.10.0,result:-1");
    for (const char* bad : {"1", "1.2.3.4.5", "1.-2", "1.a", "1..2", "1.2."})
        EXPECT_THROW(PUtil::VersionCompare(bad, "1.0"), PUtilError) << bad;
}

TEST_F(PUtilTest, NumberTexts) {
    for (const char* yes : {"0", "0123", "42\n"}) EXPECT_TRUE(PUtil::IsInt(yes)) << yes;
    for (const char* no : {"", "\n", "-1", "+1", " 1", "1 ", "1.0", "42\n\n", "4\n2"})
        EXPECT_FALSE(PUtil::IsInt(no)) << no;

    struct Hex {
        const char* text;
        std::int32_t value;
    } hexes[] = {{"FF", 255},      {"0xff", 255},          {"0X10", 16}, {"7FFFFFFF", INT32_MAX},
                 {"FFFFFFFF", -1}, {"80000000", INT32_MIN}};
    for (const auto& h : hexes) EXPECT_EQ(PUtil::Hex_to_Dec(h.text), h.value) << h.text;
    for (const char* bad : {"", "0x", "#FF", "G1", "123456789", "-1", " 1"})
        EXPECT_THROW(PUtil::Hex_to_Dec(bad), PUtilError) << bad;
    EXPECT_FLOAT_EQ(PUtil::Hex_to_Dec01("80"), 128.0f / 255.0f);

    EXPECT_EQ(PUtil::Dec_to_Hex(5), "05");
    EXPECT_EQ(PUtil::Dec_to_Hex(255), "FF");
    EXPECT_EQ(PUtil::Dec_to_Hex(4096), "1000");
    EXPECT_EQ(PUtil::Dec_to_Hex(-1), "FFFFFFFF");
    EXPECT_EQ(PUtil::Dec01_to_Hex(0.5f), "80");  // 127.5 rounds to the even 128
    EXPECT_EQ(PUtil::Dec01_to_Hex(1.0f), "FF");
    EXPECT_EQ(PUtil::Dec01_to_Hex(0.0f), "00");

    const float fmin = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(PUtil::GetSign(0.5f), 1);
    EXPECT_EQ(PUtil::GetSign(-0.5f), -1);
    EXPECT_EQ(PUtil::GetSign(fmin), 0);
    EXPECT_EQ(PUtil::GetSign(2 * fmin), 1);
    EXPECT_EQ(PUtil::GetSign(static_cast<double>(fmin)), 1);  // far above the double's smallest value
    EXPECT_EQ(PUtil::GetSign(std::nan("")), 0);

    EXPECT_TRUE(PUtil::EqualsExt(Vector3(1, 2, 3), Vector3(1.0000001f, 2, 3)));
    EXPECT_FALSE(PUtil::EqualsExt(Vector3(1, 2, 3), Vector3(1, 2, 3.001f)));
    EXPECT_TRUE(PUtil::EqualsExt(Vector2(0, 0), Vector2(0, 0)));
    EXPECT_FALSE(PUtil::EqualsExt(Vector2(0, 0), Vector2(1e-30f, 0)));
}

TEST_F(PUtilTest, NthOccurrences) {
    struct Case {
        const char* text;
        const char* value;
        int n;
        bool fromEnd;
        int result;
        int prePos;
    } cases[] = {
        {"a.b.c", ".", 2, false, 3, 1},
        {"a.b.c", ".", 3, false, -1, 3},
        {"a.b.c", ".", 1, false, 1, -1},
        {"a.b.c", ".", 0, false, -1, -1},
        {"a.b.c", "x", 1, false, -1, -1},
        {"aaa", "aa", 2, false, 1, 0},
        {"a.b.c", ".", 1, true, 3, -1},
        {"a.b.c", ".", 2, true, 1, 3},
        {"a.b.c", ".", 3, true, -1, 1},
        {".b", ".", 2, true, -1, 0},
        {"abab", "ab", 2, true, 0, 2},
        {"aaa", "aa", 2, true, -1, 1},
        {"a.b", "", 1, false, -1, -1},
        {"", ".", 1, true, -1, -1},
        // Positions count UTF-16 units: "中" is one unit, "😀" two.
        {"中.😀.x", ".", 2, false, 4, 1},
        {"中.😀.x", ".", 1, true, 4, -1},
    };
    for (const auto& c : cases) {
        int pre = 99;
        const int r = c.fromEnd ? PUtil::StringLastIndexOf(c.text, std::string_view(c.value), pre, c.n)
                                : PUtil::StringIndexOf(c.text, std::string_view(c.value), pre, c.n);
        EXPECT_EQ(r, c.result) << c.text << " " << c.value << " " << c.n << " " << c.fromEnd;
        EXPECT_EQ(pre, c.prePos) << c.text << " " << c.value << " " << c.n << " " << c.fromEnd;
    }
    int pre = 0;
    EXPECT_EQ(PUtil::StringIndexOf("a.b.c", '.', pre, 2), 3);
    EXPECT_EQ(PUtil::StringLastIndexOf("a.b.c", '.', pre, 2), 1);
}

TEST_F(PUtilTest, PathSafeNamesNeverClimbOut) {
    struct Case {
        std::string in, out;
    } cases[] = {{".", "_"},
                 {"..", "__"},
                 {"...", "..."},
                 {"a/b", "a_b"},
                 {"../x", ".._x"},
                 {std::string("a\0b", 3), "a_b"},
                 {"名前 1.txt", "名前 1.txt"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(PUtil::GetPathSafeName(c.in), c.out) << c.in;
}

TEST_F(PUtilTest, EnumerationNames) {
    EXPECT_EQ(PUtil::ConvertToString(Fruit::Pear), "Pear");
    EXPECT_EQ(PUtil::ConvertToString(static_cast<Fruit>(7)), std::nullopt);
    EXPECT_EQ(PUtil::ConverToEnum<Fruit>("Apple"), Fruit::Apple);
    EXPECT_THROW(PUtil::ConverToEnum<Fruit>("apple"), PUtilError);
    EXPECT_THROW(PUtil::ConverToEnum<Fruit>("Plum"), PUtilError);
    EXPECT_EQ(PUtil::ConvertToString(nullptr, 1), std::nullopt);
}

TEST_F(PUtilTest, DictionaryOfTextsFromJson) {
    auto d = PUtil::GetDicFromString(
        R"({"n":5,"big":12345678901,"b":true,"z":null,"s":"x","f":1.5,"o":{"k":[1]}})");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Keys(), (std::vector<std::string>{"n", "big", "b", "z", "s", "f", "o"}));
    const char* texts[] = {"5", "12345678901", "True", "", "x", "1.5", R"({"k":[1]})"};
    for (std::size_t i = 0; i < d->Size(); ++i) EXPECT_EQ(d->Entries()[i].second, base::Value(texts[i]));
    EXPECT_EQ(PUtil::GetDicFromString("[1,2]"), nullptr);
    EXPECT_EQ(PUtil::GetDicFromString("\"text\""), nullptr);
    EXPECT_EQ(PUtil::GetDicFromString("{broken"), nullptr);
    EXPECT_EQ(PUtil::GetDicFromString(""), nullptr);
}

TEST_F(PUtilTest, RandomStringsUseTheirAlphabet) {
    auto only = [](const std::string& s, auto pred) { return std::all_of(s.begin(), s.end(), pred); };
    const std::string t1 = PUtil::GetRandomString(200, 1), t2 = PUtil::GetRandomString(200, 2),
                      t3 = PUtil::GetRandomString(500, 3);
    EXPECT_EQ(t1.size(), 200u);
    EXPECT_TRUE(only(t1, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); })) << t1;
    EXPECT_TRUE(only(t2, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) << t2;
    EXPECT_TRUE(only(t3, [](char c) { return c >= '!' && c <= '~' && c != '"' && c != '\\'; })) << t3;
    EXPECT_NE(PUtil::GetRandomString(32, 2), PUtil::GetRandomString(32, 2));
    EXPECT_EQ(PUtil::GetRandomString(0, 1), "");
    EXPECT_EQ(PUtil::GetRandomString(-5, 1), "");
}

// ---- bytes ----

TEST_F(PUtilTest, Bytes) {
    EXPECT_EQ(PUtil::String2ByteArray("hé"), (base::Bytes{'h', 0xC3, 0xA9}));
    const base::Bytes padded{0, 0, 'h', 0xC3, 0xA9, 0, 'x', 0, 0};
    EXPECT_EQ(PUtil::ByteArray2String(padded), std::string("hé\0x", 5));
    EXPECT_EQ(PUtil::ByteArray2String(base::Bytes{0, 0}), "");
    EXPECT_EQ(PUtil::ByteArray2String(base::Bytes{'a', 0xFF}), "a\xEF\xBF\xBD");

    EXPECT_EQ(PUtil::Int2Byte(0x01020304), (base::Bytes{1, 2, 3, 4}));
    EXPECT_EQ(PUtil::Int2Byte(-2), (base::Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(PUtil::Byte2Int(base::Bytes{0xFF, 0xFF, 0xFF, 0xFE, 9}), -2);
    EXPECT_THROW(PUtil::Byte2Int(base::Bytes{1, 2, 3}), PUtilError);

    EXPECT_EQ(PUtil::Cstrlen(base::Bytes{'a', 'b', 0, 'c'}), 2);
    EXPECT_EQ(PUtil::Cstrlen(base::Bytes{'a', 'b'}), 2);
    const std::uint16_t units[] = {'a', 0x4E2D, 0, 'b'};
    EXPECT_EQ(PUtil::Wstrlen(units), 2);
    EXPECT_EQ(PUtil::Wstrlen(std::span<const std::uint16_t>(units, 2)), 2);

    EXPECT_EQ(SystemExt::ToBigEndian(std::int32_t{0x01020304}), 0x04030201);
    EXPECT_EQ(SystemExt::FromBigEndian(SystemExt::ToBigEndian(std::int64_t{-5})), -5);
    EXPECT_EQ(SystemExt::ToBigEndian(std::uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(SystemExt::ToBigEndian(std::int16_t{1}), std::int16_t{0x0100});
    base::Bytes b{1, 2, 3};
    EXPECT_EQ(&SystemExt::ToBigEndian(b), &b);
    EXPECT_EQ(b, (base::Bytes{3, 2, 1}));
}

// ---- colours ----

TEST_F(PUtilTest, Colours) {
    const Color c = PUtil::GetColorFromString("FF000080");
    EXPECT_TRUE(c.EqualsExact(Color(1, 0, 0, 128.0f / 255.0f)));
    EXPECT_TRUE(PUtil::GetColorFromString("FF0000").EqualsExact(Color(1, 0, 0, 1)));
    EXPECT_TRUE(PUtil::GetColorFromString("00ff0012x").EqualsExact(Color(0, 1, 0, 0x12 / 255.0f)));
    EXPECT_TRUE(PUtil::GetColorFromString("0000FF8").EqualsExact(Color(0, 0, 1, 1)));  // seven: no alpha
    for (const char* bad : {"#FF0000", "FF00", "GG0000", "FF0000ZZ"})
        EXPECT_THROW(PUtil::GetColorFromString(bad), PUtilError) << bad;

    EXPECT_EQ(PUtil::EncodeColor(Color(1, 0, 0, 1)), "FF0000");
    EXPECT_EQ(PUtil::EncodeColor(Color(1, 0, 0, 0)), "FF000000");
    EXPECT_TRUE(PUtil::GetColor(255, 0, 51).EqualsExact(Color(1, 0, 0.2f, 1)));

    EXPECT_TRUE(PUtil::DecodeColor("#F00").EqualsExact(Color(1, 0, 0, 1)));
    EXPECT_TRUE(PUtil::DecodeColor("#00FF0080").EqualsExact(Color(0, 1, 0, 128.0f / 255.0f)));
    EXPECT_TRUE(PUtil::DecodeColor("red").EqualsExact(Color(1, 0, 0, 1)));
    for (const char* bad : {"", "F00", "#12345", "notacolour"})
        EXPECT_TRUE(PUtil::DecodeColor(bad).EqualsExact(Color::white)) << bad;
}

// ---- random values ----

TEST_F(PUtilTest, RandomNumbersStayInTheirRange) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int v = PUtil::RandomNumber(-2, 2);
        ASSERT_TRUE(v >= -2 && v <= 2) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);  // both ends included
    EXPECT_EQ(PUtil::RandomNumber(7, 7), 7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(PUtil::RandomNumber(INT32_MAX - 1, INT32_MAX), INT32_MAX - 1);
        PUtil::RandomNumber(INT32_MIN, INT32_MAX);
    }
    for (int i = 0; i < 200; ++i) {
        const double v = PUtil::RandomNumber(1.0f, 2.0f, 2);
        ASSERT_TRUE(v >= 1.0 && v <= 2.0) << v;
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6) << v;
    }
    const double whole = PUtil::RandomNumber(0.0f, 10.0f, 0);
    EXPECT_EQ(whole, std::trunc(whole));
    const Vector3 d = PUtil::GetRandomDir();
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    EXPECT_EQ(d.z, 0.0f);
}

TEST_F(PUtilTest, RandomRanges) {
    std::vector<int> all = PUtil::RandomRange(1, 5, -1, false);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));

    const std::vector<int> repeats = PUtil::RandomRange(1, 3, 5, false);
    EXPECT_EQ(repeats.size(), 5u);
    EXPECT_TRUE(std::all_of(repeats.begin(), repeats.end(), [](int v) { return v >= 1 && v <= 3; }));

    std::set<int> distinct;
    for (int v : PUtil::RandomRange(10, 19, 6, false)) distinct.insert(v);
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_TRUE(*distinct.begin() >= 10 && *distinct.rbegin() <= 19);

    EXPECT_EQ(PUtil::RandomRange(1, 1, 3, true), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(PUtil::RandomRange(5, 1, 3, false).empty());
    EXPECT_TRUE(PUtil::RandomRange(1, 5, 0, false).empty());
    EXPECT_THROW(PUtil::RandomRange(1, 5, -2, false), PUtilError);
    // A huge range with a small count draws without building the whole list.
    distinct.clear();
    for (int v : PUtil::RandomRange(INT32_MIN, INT32_MAX, 1000, false)) distinct.insert(v);
    EXPECT_EQ(distinct.size(), 1000u);
    // Every permutation of a small range shows up.
    std::set<std::vector<int>> perms;
    for (int i = 0; i < 300; ++i) perms.insert(PUtil::RandomRange(0, 2, -1, false));
    EXPECT_EQ(perms.size(), 6u);
}

TEST_F(PUtilTest, SizesAskedForByScriptsAreBounded) {
    const auto cap = static_cast<int>(base::GetLimits().helperOutputSize);
    EXPECT_EQ(PUtil::RandomRange(0, 1, cap, true).size(), static_cast<std::size_t>(cap));
    EXPECT_THROW(PUtil::RandomRange(0, 1, cap + 1, true), PUtilError);
    EXPECT_THROW(PUtil::RandomRange(INT32_MIN, INT32_MAX, -1, false), PUtilError);  // 2^32 values
    EXPECT_THROW(PUtil::RandomRange(0, 1, INT32_MAX, true), PUtilError);
    EXPECT_EQ(PUtil::GetRandomString(cap, 1).size(), static_cast<std::size_t>(cap));
    EXPECT_THROW(PUtil::GetRandomString(cap + 1, 1), PUtilError);
}

// ---- angles and vectors ----

TEST_F(PUtilTest, Angles) {
    struct Case {
        Vector3 v;
        int type;
        float angle;
    } cases[] = {{{0, -1, 0}, 1, 270}, {{1, 1, 0}, 1, 45},   {{0, 0, 1}, 2, 90},
                 {{1, 0, 0}, 3, 90},   {{0, 1, -1}, 4, 315}, {{1, 0, 0}, 5, 90},
                 {{0, 1, 0}, 6, 90},   {{1, 2, 3}, 7, 0},    {{0, 0, 0}, 1, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(PUtil::GetAngleFromVectorFloat(c.v, c.type), c.angle, 1e-4f) << c.type;

    EXPECT_NEAR(PUtil::GetAngleFromDir(Vector3(1, 0, 0), Vector3(0, 5, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(PUtil::GetAngleFromDir(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180.0f, 1e-4f);
    EXPECT_EQ(PUtil::GetAngleFromDir(Vector3(1, 0, 0), Vector3(0, 0, 0)), 0.0f);
    EXPECT_NEAR(PUtil::GetAngleFromPos(Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 2, 0)), 45.0f, 1e-4f);
    EXPECT_EQ(PUtil::GetAngleFromPos(Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 1, 0)), 0.0f);

    const Vector3 v = PUtil::GetVectorFromAngle(90);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    const Vector2 t = PUtil::TransformVector2(Vector2(1, 0), engine::Scalar::PI / 2);
    EXPECT_NEAR(t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.y, 1.0f, 1e-6f);

    const float h = std::sqrt(0.5f);
    const Vector3 roll = PUtil::ToEulerAngles(engine::Quaternion(h, 0, 0, h));
    EXPECT_NEAR(roll.x, engine::Scalar::PI / 2, 1e-6f);
    EXPECT_NEAR(roll.y, 0.0f, 1e-6f);
    EXPECT_NEAR(roll.z, 0.0f, 1e-6f);
    // At the pole the pitch is exactly the single-precision π/2.
    const Vector3 pole = PUtil::ToEulerAngles(engine::Quaternion(0, 1, 0, 1));
    EXPECT_EQ(pole.y, 1.5707963705062866f);
    EXPECT_EQ(PUtil::ToEulerAngles(engine::Quaternion(0, -1, 0, 1)).y, -1.5707963705062866f);
}

// ---- collections ----

TEST_F(PUtilTest, Collections) {
    auto shared = base::MakeList({1});
    auto list = base::MakeList({"a", shared});
    auto copy = PUtil::Clone(list);
    EXPECT_NE(copy, list);
    EXPECT_EQ(*copy, *list);
    EXPECT_EQ((*copy)[1].AsList(), shared);  // elements are shared
    EXPECT_EQ(PUtil::Clone(base::ListPtr()), nullptr);
    EXPECT_EQ(PUtil::Clone(std::vector<int>{1, 2}), (std::vector<int>{1, 2}));

    EXPECT_TRUE(PUtil::IsArrayIntersection(std::vector<int>{1, 2}, std::vector<int>{3, 2}));
    EXPECT_FALSE(PUtil::IsArrayIntersection(std::vector<int>{1, 2}, std::vector<int>{}));
    EXPECT_TRUE(PUtil::IsArrayIntersection(base::List{"x", 1}, base::List{std::int64_t{1}}));

    const base::Dict d{{"a", 1}, {"b", 2}, {"c", 1}, {"d", "1"}};
    auto rev = PUtil::ReverseDictionary(d);
    EXPECT_EQ(rev->Keys(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(*rev->Get("1").AsList(), (base::List{"a", "c", "d"}));
    auto sgl = PUtil::ReverseDictionarySgl(d);
    EXPECT_EQ(sgl->Get("1"), base::Value("a"));
    EXPECT_EQ(sgl->Get("2"), base::Value("b"));
    const base::Dict withNull{{"a", 1}, {"b", base::Value()}};
    EXPECT_THROW(PUtil::ReverseDictionary(withNull), PUtilError);
    EXPECT_THROW(PUtil::ReverseDictionarySgl(withNull), PUtilError);

    auto d1 = base::MakeDict({{"a", 1}, {"b", 2}});
    auto d2 = base::MakeDict({{"b", 3}, {"c", 4}});
    auto merged = SystemExt::DictionaryMerge(true, d1, base::DictPtr(), d2);
    EXPECT_EQ(merged->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(merged->Get("b"), base::Value(2));
    EXPECT_THROW(SystemExt::DictionaryMerge(false, d1, d2), PUtilError);
    EXPECT_EQ(SystemExt::DictionaryMerge(false, d1)->Size(), 2u);
}

// ---- IPv4 texts ----

TEST_F(PUtilTest, IpTexts) {
    for (const char* yes : {"192.168.1.1", "0.0.0.0", " 1.+2.3 .4", "255.255.255.255", "1.-0.1.1"})
        EXPECT_TRUE(SystemExt::IsIp(yes)) << yes;
    for (const char* no : {"256.1.1.1", "1.-1.1.1", "1.2.3", "1.2.3.4.5", "1..2.3", "", "a.b.c.d", "1.2.3.4x",
                           "01.2.3.4xxxxxx"})
        EXPECT_FALSE(SystemExt::IsIp(no)) << no;

    for (const char* yes : {"1.0.0.0", "10.0.0.1", "255.255.255.255", "1.2.3.0", "1.2.3.4\n"})
        EXPECT_TRUE(SystemExt::IsIpReg(yes)) << yes;
    for (const char* no : {"0.1.2.3", "1.2.3.256", " 1.2.3.4", "1.2.3.4 ", "1.2.3", "x1.2.3.4"})
        EXPECT_FALSE(SystemExt::IsIpReg(no)) << no;

    EXPECT_TRUE(SystemExt::HasIp("host 10.0.0.1:8080"));
    EXPECT_FALSE(SystemExt::HasIp("host example.com:8080"));
}

// ---- debugging, named nodes, script forms ----

struct Marker : engine::Component {};

TEST_F(PUtilTest, LogComponentNames) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ComponentClass<Marker>("Test.Marker", "Test");
    }
    auto node = engine::Node::Create("n");
    node->AddComponent<Marker>();
    node->AddComponent<Marker>();
    PUtil::Test_LogComponentsName(node.get());
    PUtil::Test_LogComponentsName(nullptr);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"PUtil.Test_LogComponentsName: Test.Marker",
                                                  "PUtil.Test_LogComponentsName: Test.Marker"}));
}

TEST_F(PUtilTest, NamedNodesAreMadeOnceAndReplacedWhenDestroyed) {
    using PModule::NotExistMode;
    using PModule::PNamedNodes;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ComponentClass<Marker>("Test.Marker", "Test");
    }
    auto a = PNamedNodes::GetOrCreateNode("helper");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "helper");
    EXPECT_EQ(PNamedNodes::GetOrCreateNode("helper"), a);

    EXPECT_EQ(PNamedNodes::GetComponent<Marker>("helper", NotExistMode::ReturnNull), nullptr);
    auto m = PNamedNodes::GetComponent<Marker>("helper", NotExistMode::AddNew);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PNamedNodes::GetComponent<Marker>("helper", NotExistMode::AddNew), m);
    const base::TypeInfo* markerType = base::TypeRegistry::Instance().Find<Marker>();
    EXPECT_EQ(PNamedNodes::GetComponent("helper", markerType, NotExistMode::ReturnNull), m);
    EXPECT_NE(PNamedNodes::GetComponent("other", markerType, NotExistMode::AddNew), nullptr);

    engine::DestroyImmediate(a.get());
    auto b = PNamedNodes::GetOrCreateNode("helper");
    EXPECT_NE(b, a);
    EXPECT_TRUE(b->IsLive());
    EXPECT_EQ(PNamedNodes::GetComponent<Marker>("helper", NotExistMode::ReturnNull), nullptr);
}

TEST_F(PUtilTest, ScriptFormsOfTheHelpers) {
    auto& reg = base::TypeRegistry::Instance();
    auto call = [&](const char* type, const char* name, std::vector<base::Value>& args) {
        const base::TypeInfo* t = reg.FindByFullName(type);
        EXPECT_NE(t, nullptr) << type;
        auto m = base::SelectOverload(t->FindMethods(name, base::Bind::Static | base::Bind::Public), args);
        EXPECT_NE(m, nullptr) << name;
        return m ? m->Invoke(base::Value(), std::span<base::Value>(args)) : base::Value();
    };
    std::vector<base::Value> idx{"a.b.c", ".", 0, 2};
    EXPECT_EQ(call("PModule.PUtil", "StringIndexOf", idx), base::Value(3));
    EXPECT_EQ(idx[2], base::Value(1));  // the previous position comes back through the argument

    std::vector<base::Value> eq{base::MakeDict({{"x", 1}, {"y", 2}, {"z", 3}}), base::MakeList({1, 2, 3})};
    EXPECT_EQ(call("PModule.PUtil", "EqualsExt", eq), base::Value(true));

    std::vector<base::Value> colour{"#FF0000"};
    const base::Value c = call("PModule.PUtil", "DecodeColor", colour);
    ASSERT_TRUE(c.IsDict());
    EXPECT_EQ(c.AsDict()->Get("r"), base::Value(1.0));
    std::vector<base::Value> enc{c};
    EXPECT_EQ(call("PModule.PUtil", "EncodeColor", enc), base::Value("FF0000"));

    std::vector<base::Value> two{1, 3};
    const base::Value n = call("PModule.PUtil", "RandomNumber", two);
    EXPECT_TRUE(n.IsInt() && n.AsInt() >= 1 && n.AsInt() <= 3);
    std::vector<base::Value> three{1.0, 2.0, 1};
    EXPECT_TRUE(call("PModule.PUtil", "RandomNumber", three).IsDouble());

    std::vector<base::Value> name{"Test.Fruit", 2};
    EXPECT_EQ(call("PModule.PUtil", "ConvertToString", name), base::Value("Pear"));

    std::vector<base::Value> merge{true,
                                   base::MakeList({base::MakeDict({{"a", 1}}), base::MakeDict({{"a", 2}})})};
    const base::Value merged = call("PModule.SystemExt", "DictionaryMerge", merge);
    ASSERT_TRUE(merged.IsDict());
    EXPECT_EQ(merged.AsDict()->Get("a"), base::Value(1));

    std::vector<base::Value> swap{base::MakeBytes({1, 2})};
    EXPECT_EQ(*call("PModule.SystemExt", "ToBigEndian", swap).AsBytes(), (base::Bytes{2, 1}));
    // Integers go to the narrowest form that holds them: never to one too narrow.
    const struct {
        base::Value in, out;
    } orders[] = {
        {base::Value(std::int64_t{0x0102030405060708}), base::Value(std::int64_t{0x0807060504030201})},
        {base::Value(std::int64_t{-2}), base::Value(std::int32_t{static_cast<std::int16_t>(0xFEFF)})},
        {base::Value(0x01020304), base::Value(0x04030201)},
        {base::Value(std::int64_t{0x01020304}), base::Value(0x04030201)},
        {base::Value(0x0102), base::Value(0x0201)},
        {base::Value(0x8001), base::Value(0x0180)},  // beyond the signed 16-bit range
    };
    for (const auto& o : orders) {
        std::vector<base::Value> arg{o.in};
        EXPECT_EQ(call("PModule.SystemExt", "ToBigEndian", arg), o.out) << o.in.AsInt64();
    }

    std::vector<base::Value> node{"scripted"};
    const base::Value made = call("PModule.PNamedNodes", "GetOrCreateNode", node);
    EXPECT_EQ(made.As<engine::Node>(), PModule::PNamedNodes::GetOrCreateNode("scripted"));
}

}  // namespace
