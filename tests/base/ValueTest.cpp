/*
 * Checks how values, dictionaries and function handles behave for their callers: the kind each
 * construction yields, number conversion, text storage, sharing between handles, and equality.
 * Several tests run over a table of rows and trace the expected kind or the row index, so a
 * failure points back to its case. The dictionary tests change a container step by step and
 * compare it with expected keys or with a plain vector that takes the same changes. Each test
 * builds its own data, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/Bind.h"
#include "base/Value.h"

namespace {

using base::Value;
using base::ValueKind;

// A minimal object type, needed for the Object rows and for the typed lookup with As.
class Thing : public base::Object {
public:
    int id = 0;
};

// A null handle of whatever type yields Null, not an empty value of its kind. Unsigned 32-bit
// input is sorted by value: 7 fits a signed 32-bit integer and becomes Int, while 4000000000
// exceeds 2147483647 and becomes Int64. 64-bit types stay Int64 even for a small 7.
TEST(Value, KindOfEachConstruction) {
    // Typed as a character pointer so that its row covers a null C string, apart from the row with
    // the bare nullptr literal.
    const char* nullText = nullptr;
    const struct {
        Value v;
        ValueKind kind;
    } cases[] = {
        {Value(), ValueKind::Null},
        {nullptr, ValueKind::Null},
        {nullText, ValueKind::Null},
        {base::ListPtr(), ValueKind::Null},
        {base::DictPtr(), ValueKind::Null},
        {base::BytesPtr(), ValueKind::Null},
        {base::FunctionPtr(), ValueKind::Null},
        {std::shared_ptr<Thing>(), ValueKind::Null},
        {true, ValueKind::Bool},
        {42, ValueKind::Int},
        {std::int16_t{-3}, ValueKind::Int},
        {std::uint16_t{65535}, ValueKind::Int},
        {std::int8_t{-1}, ValueKind::Int},
        {std::uint8_t{255}, ValueKind::Int},
        {std::uint32_t{7}, ValueKind::Int},
        {std::uint32_t{4000000000u}, ValueKind::Int64},
        {std::int64_t{7}, ValueKind::Int64},
        {7LL, ValueKind::Int64},
        {std::uint64_t{7}, ValueKind::Int64},
        {1.5f, ValueKind::Double},
        {1.5, ValueKind::Double},
        {"c string", ValueKind::String},
        {std::string("string"), ValueKind::String},
        {std::string_view("view"), ValueKind::String},
        {base::MakeBytes({1}), ValueKind::Bytes},
        {base::MakeList(), ValueKind::List},
        {base::MakeDict(), ValueKind::Dict},
        {std::make_shared<Thing>(), ValueKind::Object},
        {base::MakeFunction([](std::span<const Value>) {}), ValueKind::Function},
    };
    for (const auto& c : cases) {
        // The trace names the expected kind, which several rows share, so it narrows a failure to
        // a group of rows.
        SCOPED_TRACE(base::KindName(c.kind));
        EXPECT_EQ(c.v.Kind(), c.kind);
    }
}

// Each row holds the results expected when the accessors get the fallbacks used in the loop, so -1
// here means that no conversion took place. Narrowing differs by source: the integer 1 << 40 keeps
// its low 32 bits, which are 0, while the double 1e300 is clamped to the largest integer.
TEST(Value, NumberConversions) {
    const struct {
        Value v;
        std::int32_t asInt;
        std::int64_t asInt64;
        double asDouble;
        bool asBool;
    } cases[] = {
        {42, 42, 42, 42.0, true},
        {0, 0, 0, 0.0, false},
        {std::int64_t{1} << 40, 0, std::int64_t{1} << 40, 1099511627776.0, true},
        {-2.7, -2, -2, -2.7, true},  // toward zero
        {2.7, 2, 2, 2.7, true},
        {1e300, INT32_MAX, INT64_MAX, 1e300, true},
        {-1e300, INT32_MIN, INT64_MIN, -1e300, true},
        {true, 1, 1, 1.0, true},
        {false, 0, 0, 0.0, false},
        {"12", -1, -1, -1.0, false},  // strings are not numbers
        {Value(), -1, -1, -1.0, false},
        {base::MakeList({1}), -1, -1, -1.0, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.v.AsInt(-1), c.asInt);
        EXPECT_EQ(c.v.AsInt64(-1), c.asInt64);
        EXPECT_EQ(c.v.AsDouble(-1.0), c.asDouble);
        EXPECT_EQ(c.v.AsBool(false), c.asBool);
    }
    // NaN has no integer to truncate or clamp to, so the integer accessors return the fallback. It
    // still counts as true, since it does not compare equal to zero.
    Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.AsInt(-1), -1);
    EXPECT_EQ(nan.AsInt64(-1), -1);
    EXPECT_TRUE(nan.AsBool(false));
    // 2.5 is exact in both float and double, so the round trip can be compared without a
    // tolerance.
    EXPECT_EQ(Value(2.5f).AsFloat(), 2.5f);
}

// Asking for the wrong kind is no error: text comes back empty and handles come back null, so
// callers must check a handle before dereferencing it.
TEST(Value, AccessorsOfOtherKindsGiveEmptyResults) {
    Value n = 5;
    EXPECT_EQ(n.AsString(), "");
    EXPECT_EQ(n.AsList(), nullptr);
    EXPECT_EQ(n.AsDict(), nullptr);
    EXPECT_EQ(n.AsBytes(), nullptr);
    EXPECT_EQ(n.AsObject(), nullptr);
    EXPECT_EQ(n.AsFunction(), nullptr);
    EXPECT_EQ(n.As<Thing>(), nullptr);

    auto thing = std::make_shared<Thing>();
    Value t(thing);
    // Comparing shared pointers compares addresses, so this proves that the same object comes back
    // and not a copy.
    EXPECT_EQ(t.As<Thing>(), thing);
    EXPECT_EQ(Value("s").AsStringView(), "s");
}

TEST(Value, StringWrittenInPlace) {
    // A string keeps its room: the same block serves a shorter and an equally long text.
    Value slot(std::string(64, 'x'));
    // The address of the 64-character text is kept to show later that no write moved it to another
    // block.
    const char* block = slot.AsString().data();
    slot.AssignString("short text");
    EXPECT_EQ(slot.AsString(), "short text");
    slot.AssignString(std::string(64, 'y'));
    EXPECT_EQ(slot.AsString(), std::string(64, 'y'));
    EXPECT_EQ(slot.AsString().data(), block);
    // The reference is to the held string itself, so edits through it need no assignment back. The
    // 41 characters written below fit the room for 64, and the block stays.
    std::string& edit = slot.EditString();
    edit.clear();
    edit.append("a").append(40, 'b');
    EXPECT_EQ(slot.AsString(), "a" + std::string(40, 'b'));
    EXPECT_EQ(slot.AsString().data(), block);

    // Other kinds become strings; text taken from the value being replaced stays intact.
    Value number = 7;
    // The number is dropped, not formatted: the result is empty text and not "7".
    EXPECT_EQ(number.EditString(), "");
    EXPECT_TRUE(number.IsString());
    Value list{base::MakeList({std::string(40, 'z')})};
    // The view points into an element of the list that this assignment replaces, so the text must
    // be copied before the list is released.
    list.AssignString((*list.AsList())[0].AsStringView());
    EXPECT_EQ(list.AsString(), std::string(40, 'z'));
    Value self(std::string(40, 'q'));
    // Source and target overlap here: characters 1 to 20 of the value's own text become its whole
    // text.
    self.AssignString(self.AsStringView().substr(1, 20));
    EXPECT_EQ(self.AsString(), std::string(20, 'q'));
}

TEST(Value, ArgsAreSharedAndWritable) {
    base::Args sent = base::MakeArgs({"question", Value()});
    base::Args copy = sent;
    Value held(sent);

    // A listener answers through its own handle; every holder sees the answer.
    auto listener = base::MakeFunction([](std::span<const Value> args) {
        // The constant reference protects only the handle; the list behind it can still be
        // changed.
        const base::ListPtr& list = args[0].AsList();
        (*list)[1] = "answer";
        // Growing the list may move its elements, but the holders point to the list object, so
        // they all see the third entry.
        list->push_back(42);
    });
    // The held list travels as one argument, which is why the listener finds it at index 0 and not
    // spread over the span.
    base::CallWith(listener, held);
    ASSERT_EQ(sent->size(), 3u);
    EXPECT_EQ((*sent)[1].AsString(), "answer");
    EXPECT_EQ(copy.get(), sent.get());
    EXPECT_EQ(held.AsList().get(), sent.get());
    EXPECT_EQ((*copy)[2].AsInt(), 42);

    // A null argument list and an empty one stay distinct: the first is Null, the second a List
    // with no items. The braces matter, as parentheses would declare a function.
    Value nullArgs{base::Args()};
    Value emptyArgs{base::MakeArgs()};
    EXPECT_TRUE(nullArgs.IsNull());
    ASSERT_TRUE(emptyArgs.IsList());
    EXPECT_TRUE(emptyArgs.AsList()->empty());
    EXPECT_FALSE(nullArgs == emptyArgs);
}

TEST(Value, CallingFunctionValues) {
    int calls = 0;
    auto f = base::MakeFunction([&](std::span<const Value> args) {
        ++calls;
        return static_cast<int>(args.size()) * 10;
    });
    // Two arguments give 2 * 10 = 20; the callable's plain int comes back wrapped in a value.
    EXPECT_EQ(base::CallWith(f, 1, "two").AsInt(), 20);
    EXPECT_EQ(base::CallWith(f).AsInt(), 0);
    EXPECT_TRUE(base::CallWith(base::FunctionPtr(), 1).IsNull());

    // A callable that reports itself as not callable. Were it invoked all the same, the result
    // would be 1 instead of Null and the shared counter would rise.
    struct Closed : base::Callable {
        int* calls;
        explicit Closed(int* c) : calls(c) {}
        Value Invoke(std::span<const Value>) override {
            ++*calls;
            return 1;
        }
        bool IsCallable() const override { return false; }
    };
    auto closed = std::make_shared<Closed>(&calls);
    EXPECT_TRUE(base::CallWith(closed, 1).IsNull());
    // Just the two calls of the first function counted; the null handle and the closed callable
    // ran nothing.
    EXPECT_EQ(calls, 2);
}

// Numbers compare by value across Int, Int64 and Double, also when nested in containers. Bytes,
// lists and dictionaries compare by content, where list order matters but key order does not.
// Objects and functions are equal only when they are the same instance.
TEST(Value, StructuralEquality) {
    auto thing = std::make_shared<Thing>();
    auto fn = base::MakeFunction([](std::span<const Value>) {});
    auto list = base::MakeList({1, "a"});
    const struct {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(), Value(), true},
        {1, std::int64_t{1}, true},
        {1, 1.0, true},
        {std::int64_t{1} << 40, 1099511627776.0, true},
        {1, 2, false},
        {1, true, false},  // a bool is no number
        {0, Value(), false},
        {"a", "a", true},
        {"a", "b", false},
        {"1", 1, false},
        {base::MakeBytes({1, 2}), base::MakeBytes({1, 2}), true},
        {base::MakeBytes({1, 2}), base::MakeBytes({2, 1}), false},
        {list, list, true},
        {base::MakeList({1, base::MakeList({2.0})}), base::MakeList({1.0, base::MakeList({2})}), true},
        {base::MakeList({1, 2}), base::MakeList({2, 1}), false},
        {base::MakeList({1}), base::MakeList({1, 1}), false},
        {base::MakeList(), Value(), false},
        {base::MakeDict({{"a", 1}, {"b", base::MakeList({"x"})}}),
         base::MakeDict({{"b", base::MakeList({"x"})}, {"a", 1.0}}), true},
        {base::MakeDict({{"a", 1}}), base::MakeDict({{"a", 2}}), false},
        {base::MakeDict({{"a", 1}}), base::MakeDict({{"b", 1}}), false},
        {base::MakeDict({{"a", 1}}), base::MakeDict({{"a", 1}, {"b", 1}}), false},
        {thing, thing, true},
        {thing, std::make_shared<Thing>(), false},
        {fn, fn, true},
        {fn, base::MakeFunction([](std::span<const Value>) {}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal);
        // The swapped comparison checks symmetry, which matters for rows whose sides differ in
        // kind.
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal);
    }
}

std::vector<std::string> KeysOf(const base::Dict& d) {
    return d.Keys();
}

TEST(Dict, KeepsInsertionOrderAcrossReplaceAndErase) {
    base::Dict d{{"b", 1}, {"a", 2}, {"c", 3}};
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"b", "a", "c"}));
    // Replacing keeps the key's place, whereas erasing and setting again, as done with "b" below,
    // moves it to the end.
    d.Set("a", "replaced");
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d.Get("a").AsString(), "replaced");
    EXPECT_TRUE(d.Erase("b"));
    EXPECT_FALSE(d.Erase("b"));
    d.Set("b", 4);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"a", "c", "b"}));
    d["z"];  // inserts null
    EXPECT_TRUE(d.Contains("z"));
    EXPECT_TRUE(d.Get("z").IsNull());
    d["c"] = 30;
    EXPECT_EQ(d.Get("c").AsInt(), 30);
    EXPECT_EQ(d.Size(), 4u);
    // Find tells an absent key from a stored null; Get gives Null for both "missing" and "z".
    EXPECT_EQ(d.Find("missing"), nullptr);
    EXPECT_TRUE(d.Get("missing").IsNull());
    // With a repeated key the later value wins and one entry remains.
    base::Dict dup{{"k", 1}, {"k", 2}};
    EXPECT_EQ(dup.Size(), 1u);
    EXPECT_EQ(dup.Get("k").AsInt(), 2);
    d.Clear();
    EXPECT_TRUE(d.Empty());
    EXPECT_FALSE(d.Contains("a"));
}

// Checks every key against a plain model of the expected entries.
void ExpectMatches(const base::Dict& d, const std::vector<std::pair<std::string, int>>& model) {
    // The sizes must agree before the loop indexes the entries by the model's positions. A fatal
    // assertion leaves just this helper, so the calling test carries on.
    ASSERT_EQ(d.Size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(d.Entries()[i].first, model[i].first);
        // The entry is read by position above and by key here, so a lookup that disagrees with the
        // stored order is caught.
        const Value* v = d.Find(model[i].first);
        ASSERT_NE(v, nullptr) << model[i].first;
        ASSERT_EQ(v->AsInt(), model[i].second) << model[i].first;
    }
}

TEST(Dict, HashIndexThroughGrowthEraseAndReadd) {
    base::Dict d;
    std::vector<std::pair<std::string, int>> model;
    // Short keys live inside the string objects, so any stale index entry would read moved memory.
    for (int i = 0; i < 300; ++i) {
        std::string key = "k" + std::to_string(i);
        d.Set(key, i);
        model.emplace_back(key, i);
        ExpectMatches(d, model);
        ASSERT_EQ(d.Find("k" + std::to_string(i + 1)), nullptr);
    }
    for (int i = 0; i < 300; i += 3) {
        ASSERT_TRUE(d.Erase("k" + std::to_string(i)));
        ASSERT_FALSE(d.Contains("k" + std::to_string(i)));
    }
    // Drops the same keys from the model by parsing the number after the "k": "k12" gives 12, and
    // 12 % 3 is 0.
    std::erase_if(model, [](const auto& e) { return std::stoi(e.first.substr(1)) % 3 == 0; });
    ExpectMatches(d, model);
    for (int i = 0; i < 300; i += 3) {
        // The negative values tell re-added entries from the first round, and both sides now hold
        // them at the end.
        d.Set("k" + std::to_string(i), -i);
        model.emplace_back("k" + std::to_string(i), -i);
    }
    ExpectMatches(d, model);
    // Steps of 7 from 1 reach untouched keys such as k1 as well as re-added ones such as k15.
    for (int i = 1; i < 300; i += 7) {
        d["k" + std::to_string(i)] = 1000 + i;  // replaces in place
        for (auto& e : model)
            if (e.first == "k" + std::to_string(i)) e.second = 1000 + i;
    }
    ExpectMatches(d, model);
    // Erasing back under the threshold returns to the linear search.
    while (d.Size() > 5) {
        // Removing the front entry shifts all the others by one position, the hardest case for a
        // lookup that relies on positions.
        ASSERT_TRUE(d.Erase(model.front().first));
        model.erase(model.begin());
    }
    ExpectMatches(d, model);
}

TEST(Dict, CopiesAndMovesKeepWorkingIndexes) {
    base::Dict big;
    for (int i = 0; i < 50; ++i) big.Set("key" + std::to_string(i), i);
    ASSERT_NE(big.Find("key7"), nullptr);  // builds the index

    // Copying a dictionary itself duplicates its entries, so changes to the copy must not show in
    // the source.
    base::Dict copy = big;
    copy.Set("key7", -7);
    copy.Set("extra", 1);
    EXPECT_EQ(big.Get("key7").AsInt(), 7);
    EXPECT_FALSE(big.Contains("extra"));
    EXPECT_EQ(copy.Get("key7").AsInt(), -7);
    EXPECT_EQ(copy.Get("key49").AsInt(), 49);

    base::Dict assigned;
    assigned.Set("old", 1);
    assigned = copy;
    EXPECT_FALSE(assigned.Contains("old"));
    EXPECT_EQ(assigned.Get("extra").AsInt(), 1);

    base::Dict moved = std::move(copy);
    EXPECT_EQ(moved.Get("key30").AsInt(), 30);
    // The moved-to dictionary must accept new keys as well as find the old ones.
    moved.Set("after", 2);
    EXPECT_EQ(moved.Get("after").AsInt(), 2);
    EXPECT_EQ(moved.Get("key0").AsInt(), 0);

    // Dictionaries inside values are shared, like the lists.
    Value v(base::MakeDict({{"a", 1}}));
    // Copying a value copies the handle alone, so both names reach one dictionary, unlike the
    // direct copies above.
    Value alias = v;
    alias.AsDict()->Set("b", 2);
    EXPECT_EQ(v.AsDict()->Get("b").AsInt(), 2);
}

}  // namespace
