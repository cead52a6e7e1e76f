/*
 * Tests the key-value store PCacheDataCtr, reached as a singleton through PSltCtr. Values are kept
 * by reference, can be cleared singly or together, and do not survive a restart of the singletons.
 * The last test repeats the basic calls through the type registry, where a key may also be null.
 */
#include <gtest/gtest.h>

#include "base/TypeRegistry.h"
#include "core/PSltCtr.h"
#include "res/files/PCacheDataCtr.h"
#include "res/files/PFileCtr.h"

namespace {

using PModule::PCacheDataCtr;
using PModule::PSltCtr;

struct PCacheDataCtrTest : ::testing::Test {
    // The types must be registered before ScriptsUseNullKeys looks one up by name.
    PCacheDataCtrTest() {
        PModule::RegisterFileTypes();
        PSltCtr::RunOnStart();
    }
    ~PCacheDataCtrTest() override { PSltCtr::RunOnStart(); }
};

TEST_F(PCacheDataCtrTest, KeepsValuesByReference) {
    auto c = PSltCtr::Slt<PCacheDataCtr>();
    EXPECT_TRUE(c->GetData("never").IsNull());
    auto list = base::MakeList({1});
    // SetData hands back the value it stored, here the same list pointer.
    EXPECT_EQ(c->SetData("l", base::Value(list)).AsList(), list);
    list->push_back(2);
    EXPECT_EQ(c->GetData("l").AsList()->size(), 2u);  // the same list, not a copy
    c->SetData("k", 1);
    // A key may be overwritten with a value of another type, here a number by a string.
    EXPECT_EQ(c->SetData("k", "second").AsString(), "second");
    EXPECT_EQ(c->GetData("k").AsString(), "second");
    c->SetData("none", base::Value());
    // A stored null reads the same as a key that was never set, so GetData alone cannot tell them
    // apart.
    EXPECT_TRUE(c->GetData("none").IsNull());
}

TEST_F(PCacheDataCtrTest, ClearingOneKeyOrAll) {
    auto c = PSltCtr::Slt<PCacheDataCtr>();
    c->SetData("a", 1);
    c->SetData("b", 2);
    // False reports that the key was not there.
    EXPECT_FALSE(c->ClearData("missing"));
    EXPECT_TRUE(c->ClearData("a"));
    EXPECT_TRUE(c->GetData("a").IsNull());
    EXPECT_EQ(c->GetData("b").AsInt(), 2);
    EXPECT_TRUE(c->ClearData(""));
    EXPECT_TRUE(c->GetData("b").IsNull());
    c->SetData("c", 3);
    // Without a key the whole store is emptied.
    EXPECT_TRUE(c->ClearData());
    EXPECT_TRUE(c->GetData("c").IsNull());
}

TEST_F(PCacheDataCtrTest, ARestartBeginsWithAnEmptyStore) {
    auto c = PSltCtr::Slt<PCacheDataCtr>();
    c->SetData("a", 1);
    PSltCtr::RestartSltAll();
    EXPECT_TRUE(c->GetData("a").IsNull());  // the old instance was emptied too
    auto fresh = PSltCtr::Slt<PCacheDataCtr>();
    // The old instance is still held by c, so its address cannot have been reused and the
    // comparison is reliable.
    EXPECT_NE(fresh, c);
    EXPECT_TRUE(fresh->GetData("a").IsNull());
}

TEST_F(PCacheDataCtrTest, ScriptsUseNullKeys) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PCacheDataCtr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, base::TypeKind::Singleton);
    auto c = PSltCtr::Slt("PCacheDataCtr", true);
    ASSERT_NE(c, nullptr);
    base::Value self(c->AsObject());
    auto method = [&](const char* name) {
        auto m = t->FindMethods(name, base::Bind::Instance | base::Bind::Public);
        EXPECT_EQ(m.size(), 1u) << name;
        // at(0) throws when the method was not found, where an index would read past the end.
        return m.at(0);
    };
    using V = std::vector<base::Value>;
    EXPECT_EQ(method("SetData")->Invoke(self, V{"k", 5}).AsInt(), 5);
    EXPECT_EQ(method("GetData")->Invoke(self, V{"k"}).AsInt(), 5);
    EXPECT_TRUE(method("GetData")->Invoke(self, V{base::Value()}).IsNull());
    // A null key is harmless when reading and gives null, but storing under one is refused.
    EXPECT_THROW(method("SetData")->Invoke(self, V{base::Value(), 1}), std::invalid_argument);
    EXPECT_TRUE(method("ClearData")->Invoke(self, V{}).AsBool());
    EXPECT_TRUE(method("GetData")->Invoke(self, V{"k"}).IsNull());
}

}  // namespace
