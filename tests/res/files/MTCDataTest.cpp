/*
 * Checks MTCData in its two forms, the dictionary built by GetJsonData and the typed record, and
 * their access through the type registry. The tests pin key order, null for an absent old version,
 * separate lists for each task, and JSON text that survives a round trip unchanged.
 */
#include <gtest/gtest.h>

#include "base/TypeRegistry.h"
#include "core/PDataParse.h"
#include "res/files/MTCData.h"
#include "res/files/PFileCtr.h"

namespace {

using PModule::MTCData;
using PModule::PDataParse;

// Key order is part of the contract, since the text is compared as a whole. The dictionary starts
// with versionNew, while the record further down writes versionOld first.
TEST(MTCDataTest, AFreshTaskHasSevenEntriesInOrder) {
    base::DictPtr d = MTCData::GetJsonData("1.0.0.2");
    EXPECT_EQ(d->Keys(), (std::vector<std::string>{"versionNew", "versionOld", "updateFinish", "totalNum",
                                                   "totalSize", "removeList", "updateList"}));
    EXPECT_EQ(PDataParse::JSONStringify(base::Value(d)),
              R"({"versionNew":"1.0.0.2","versionOld":null,"updateFinish":false,"totalNum":0,"totalSize":0,)"
              R"("removeList":[],"updateList":[]})");
    // The new version is the first argument and the old one the second.
    base::DictPtr both = MTCData::GetJsonData("2", "1");
    EXPECT_EQ(both->Get("versionOld").AsString(), "1");
}

// The lists are held by pointer, so a default list shared between tasks would make an entry added
// to one show up in the other.
TEST(MTCDataTest, TwoTasksShareNoLists) {
    base::DictPtr a = MTCData::GetJsonData("1");
    base::DictPtr b = MTCData::GetJsonData("1");
    ASSERT_NE(a->Get("removeList").AsList(), b->Get("removeList").AsList());
    // Within one task the two lists must be distinct objects as well.
    ASSERT_NE(a->Get("updateList").AsList(), a->Get("removeList").AsList());
    a->Get("removeList").AsList()->push_back("x.txt");
    EXPECT_TRUE(b->Get("removeList").AsList()->empty());
    MTCData r1, r2;
    EXPECT_NE(r1.updateList, r2.updateList);
    // An old version that was never set is nullopt, which is written as null.
    EXPECT_EQ(r1.versionOld, std::nullopt);
    EXPECT_FALSE(r1.updateFinish);
    EXPECT_EQ(r1.totalSize, 0);
}

TEST(MTCDataTest, TheRecordReadsItsJsonTextBackAndRefusesWrongTypes) {
    auto r = PDataParse::JSONParseLit<MTCData>(
        R"({"versionOld":"1","versionNew":"2","updateFinish":true,"totalNum":2,"totalSize":5000000000,)"
        R"("removeList":["a.txt"],"updateList":[{"path":"/b","mD5":null,"mD5Z":null,"size":3}]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->versionOld, "1");
    EXPECT_TRUE(r->updateFinish);
    // 5000000000 exceeds the 32-bit maximum of 2147483647, so the size has to be read and kept in
    // 64 bits.
    EXPECT_EQ(r->totalSize, 5000000000LL);
    ASSERT_EQ(r->removeList->size(), 1u);
    EXPECT_EQ((*r->removeList)[0].AsString(), "a.txt");
    ASSERT_EQ(r->updateList->size(), 1u);
    EXPECT_EQ((*r->updateList)[0].AsDict()->Get("size").AsInt(), 3);
    // Writes back exactly the text that was parsed, including field order and the nulls inside the
    // updateList entry.
    EXPECT_EQ(PDataParse::JSONStringifyLit(*r),
              R"({"versionOld":"1","versionNew":"2","updateFinish":true,"totalNum":2,"totalSize":5000000000,)"
              R"("removeList":["a.txt"],"updateList":[{"path":"/b","mD5":null,"mD5Z":null,"size":3}]})");
    for (const char* bad :
         {R"({"updateFinish":"yes"})", R"({"removeList":{}})", R"({"versionNew":5})", "[1]", "{"}) {
        // Wrong field types, a top-level array and cut-off text all yield an empty result; an
        // exception would end the test here.
        EXPECT_FALSE(PDataParse::JSONParseLit<MTCData>(bad)) << bad;
    }
}

TEST(MTCDataTest, ScriptsSeeTheRecordAndItsKeys) {
    // Registration has to come before the lookups by name below.
    PModule::RegisterFileTypes();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* rec = reg.FindByFullName("PModule.MTCData");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->kind, base::TypeKind::Record);
    base::ObjectPtr o = rec->Create();
    ASSERT_TRUE(o);
    base::Value self(o);
    const base::FieldInfo* vOld = rec->FindField("versionOld", base::Bind::Instance | base::Bind::Public);
    ASSERT_NE(vOld, nullptr);
    EXPECT_TRUE(vOld->Get(self).IsNull());
    vOld->Set(self, "1.0");
    // Reading through the typed pointer proves that the reflective Set changed this object and
    // converted the text into the optional field.
    EXPECT_EQ(std::dynamic_pointer_cast<MTCData>(o)->versionOld, "1.0");
    const base::TypeInfo* keys = reg.FindByFullName("PModule.MTCDataKey");
    ASSERT_NE(keys, nullptr);
    const base::FieldInfo* k = keys->FindField("totalSize", base::Bind::Static | base::Bind::Public);
    ASSERT_NE(k, nullptr);
    // The field is static, so an empty Value stands in for the instance.
    EXPECT_EQ(k->Get(base::Value()).AsString(), "totalSize");
    auto get = rec->FindMethods("GetJsonData", base::Bind::Static | base::Bind::Public);
    ASSERT_EQ(get.size(), 1u);
    // Only the new version is passed; the call supplies the missing old one, which then reads as
    // null.
    base::Value d = get[0]->Invoke(base::Value(), std::vector<base::Value>{base::Value("3")});
    ASSERT_TRUE(d.IsDict());
    EXPECT_EQ(d.AsDict()->Size(), 7u);
    EXPECT_TRUE(d.AsDict()->Get("versionOld").IsNull());
}

}  // namespace
