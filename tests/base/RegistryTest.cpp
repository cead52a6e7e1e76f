#include <gtest/gtest.h>

#include "base/Bind.h"

namespace {

class Counter : public base::Object {
public:
    int value = 0;
    int Add(int n) { return value += n; }
    std::string Name(const std::string& prefix, bool upper) const { return upper ? prefix + "X" : prefix + "x"; }
    void Bump(int& out) { out = ++value; }
    static int Twice(int a) { return 2 * a; }
    static std::string Twice(const std::string& s) { return s + s; }
};

void RegisterCounter() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<Counter>("Test.Counter", base::TypeKind::Record, "Test")
        .Method("Add", &Counter::Add, {1})
        .Method("Name", &Counter::Name, {false})
        .Method("Bump", &Counter::Bump)
        .Method("Lambda", [](Counter& c, double d) { return c.value + d; })
        .Static("Twice", static_cast<int (*)(int)>(&Counter::Twice))
        .Static("Twice", static_cast<std::string (*)(const std::string&)>(&Counter::Twice))
        .Static("Cb", [](std::function<int(int)> f) { return f ? f(20) : -1; })
        .Field("value", &Counter::value)
        .Property("Doubled", [](Counter& c) { return c.value * 2; });
}

TEST(Registry, InvokesMethodsFieldsAndOverloads) {
    RegisterCounter();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* t = reg.Find("Test.Counter");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(reg.Find("Counter"), t);
    auto obj = t->Create();
    ASSERT_TRUE(obj);
    base::Value self(obj);

    auto add = t->FindMethods("Add", 124);
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(add[0]->Invoke(self, {base::Value(5)}).AsInt(), 5);
    EXPECT_EQ(add[0]->Invoke(self, std::vector<base::Value>{}).AsInt(), 6);  // default 1

    std::vector<base::Value> out{base::Value()};
    t->FindMethods("Bump", 124)[0]->Invoke(self, std::span<base::Value>(out));
    EXPECT_EQ(out[0].AsInt(), 7);
    EXPECT_TRUE(t->FindMethods("Bump", 124)[0]->params[0].type.byRef);

    auto twice = t->FindMethods("Twice", 124);
    ASSERT_EQ(twice.size(), 2u);
    base::Value a[] = {base::Value("ab")};
    auto m = base::SelectOverload(twice, a);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Invoke(self, {base::Value("ab")}).AsString(), "abab");
    base::Value b[] = {base::Value(4)};
    EXPECT_EQ(base::SelectOverload(twice, b)->Invoke(self, {base::Value(4)}).AsInt(), 8);

    auto cb = base::MakeFunction([](std::span<const base::Value> args) { return args[0].AsInt() + 1; });
    EXPECT_EQ(t->FindMethods("Cb", 124)[0]->Invoke(self, {base::Value(cb)}).AsInt(), 21);
    EXPECT_EQ(t->FindMethods("Lambda", 124)[0]->Invoke(self, {base::Value(0.5)}).AsDouble(), 7.5);

    const base::FieldInfo* f = t->FindField("value", 60);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Get(self).AsInt(), 7);
    f->Set(self, base::Value(10));
    EXPECT_EQ(t->FindField("Doubled", 60)->Get(self).AsInt(), 20);
    EXPECT_FALSE(t->FindField("Doubled", 60)->Set(self, 1));
}

}  // namespace
