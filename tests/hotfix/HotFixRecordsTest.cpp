/*
 * Pins down the small rules the update flows rest on: the version format and order, relative
 * paths, the JSON shape of file and manifest entries, and saving and loading update records. The
 * first three groups are plain tables of input and expected result with no engine. Only the record
 * files use the fixture, as they need a temporary folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "core/PDataParse.h"
#include "hotfix/HotFixPath.h"
#include "res/files/MTCData.h"

namespace {

using base::Value;
using PModule::PHotFixCtr;
using Opt = std::optional<std::string>;

TEST(HotFixVersions, FormatAndComparison) {
    struct Format {
        Opt in;
        bool valid;
    };
    // A version has four parts of digits, each no larger than 2147483647, the largest signed
    // 32-bit value. Blanks around the whole are accepted, while a sign, an empty part or a newline
    // inside is not.
    const std::vector<Format> formats = {
        {"1.2.3.4", true},
        {" 1.2.3.4\t", true},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1.2.a.4", false},
        {"1..3.4", false},
        {"1.2.3.", false},
        {"+1.2.3.4", false},
        {"1.2.3.2147483647", true},
        {"1.2.3.2147483648", false},
        {"1.2.3.99999999999999999999", false},
        {"1.2\n.3.4", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.in.value_or("(none)"));
        // A valid version is returned unchanged, outer blanks included; an invalid or absent one
        // gives nothing.
        EXPECT_EQ(PHotFixCtr::CheckVersionFormat(f.in), f.valid ? f.in : std::nullopt);
    }
    struct Compare {
        Opt local, published;
        int result;
    };
    // Results are 0 when neither side is usable, 1 when the local version wins, 2 when the
    // published one wins and 3 when they are equal. Parts compare as numbers, so 9 is below 10,
    // and an unusable side loses to a usable one. In the last row 4294967296 is 2 to the power 32:
    // cut to 32 bits it would be 0 and look equal, but it is out of range, so the local side wins.
    const std::vector<Compare> compares = {
        {"1.0.0.9", "1.0.0.10", 2},
        {"2.0.0.0", "1.9.9.9", 1},
        {"1.0.10.0", "1.0.9.99", 1},
        {"1.2.3.4", " 1.2.3.4 ", 3},
        {std::nullopt, "1.0.0.0", 2},
        {"1.0.0.0", "1.0", 1},
        {"", "1.2", 0},
        {std::nullopt, std::nullopt, 0},
        {"1.0.0.0", "1.0.0.4294967296", 1},
    };
    for (const auto& c : compares) {
        SCOPED_TRACE(c.local.value_or("(none)") + " / " + c.published.value_or("(none)"));
        EXPECT_EQ(PHotFixCtr::VersionCheck(c.local, c.published), c.result);
    }
}

TEST(HotFixPaths, OneLeadingSeparatorIsDroppedAndNothingLeavesTheRoot) {
    struct Case {
        const char* rel;
        bool isDir;
        const char* out;  // null: refused
    };
    // A ".." is refused only as a whole segment, so "..a/b" passes. "//a" still starts with a
    // separator after one is dropped and is refused. For a directory, a path that names the root
    // itself, such as "", "/" or "./.", is refused too, while an empty file path is allowed.
    const std::vector<Case> cases = {
        {"/a/b.txt", false, "a/b.txt"},
        {"a/./b", false, "a/./b"},
        {"..a/b", false, "..a/b"},
        {"//a", false, nullptr},
        {"a/../b", false, nullptr},
        {"..", false, nullptr},
        {"", false, ""},
        {"", true, nullptr},
        {"/", true, nullptr},
        {"./.", true, nullptr},
        {"sec/a", true, "sec/a"},
        {"/sec/", true, "sec/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        if (c.out) {
            EXPECT_EQ(PModule::hotfix::RelPath(c.rel, c.isDir), c.out);
        } else {
            EXPECT_THROW(PModule::hotfix::RelPath(c.rel, c.isDir), PModule::HotFixError);
        }
    }
    // The pieces meet with a single separator, and an empty second part adds none.
    EXPECT_EQ(PModule::hotfix::Join("http://h/x/", "a/b"), "http://h/x/a/b");
    EXPECT_EQ(PModule::hotfix::Join("/root", ""), "/root");
}

TEST(HotFixRecords, FileItemsKeepTheirKeyOrderAndA64BitSize) {
    auto item = PModule::MHFSecItem::GetJsonData("a/b.txt", std::nullopt, "0123", 5000000000LL);
    // A missing hash is written as null instead of being left out, so the four keys are present in
    // this order.
    EXPECT_EQ(PModule::PDataParse::JSONStringify(Value(item)),
              R"({"path":"a/b.txt","mD5":null,"mD5Z":"0123","size":5000000000})");
    EXPECT_TRUE(item->Find("size")->IsInt64());
    // A small size, even 0, is stored as a 64-bit integer as well, so readers meet one type
    // whatever the value.
    EXPECT_TRUE(
        PModule::MHFSecItem::GetJsonData("m", std::nullopt, std::nullopt, 0)->Find("size")->IsInt64());

    auto parse = [](const char* text) { return PModule::PDataParse::JSONParse(text).AsDict(); };
    auto main = PModule::MHFMain::FromJson(parse(R"({"engineVersion":"e","version":"1.0.0.0",
        "basicDir":["/a"],"sectionArr":["/a","b"]})"));
    EXPECT_EQ(main->sectionArr, (std::vector<std::string>{"/a", "b"}));
    // Malformed manifests raise HotFixError instead of yielding a partly filled object. Here
    // sectionArr is absent, and in the next check one file entry is a number.
    EXPECT_THROW(PModule::MHFMain::FromJson(parse(R"({"version":"1.0.0.0","basicDir":[]})")),
                 PModule::HotFixError);
    EXPECT_THROW(PModule::MHFSection::FromJson(parse(R"({"version":"1","hFDic":{"a":{"path":"a"},"b":3}})")),
                 PModule::HotFixError);
    // A null mD5 and an absent mD5Z are both accepted. The size needs more than 32 bits and must
    // come through whole.
    auto sec = PModule::MHFSection::FromJson(
        parse(R"({"version":"1","hFDic":{"x":{"path":"a","mD5":null,"size":5000000000}}})"));
    ASSERT_EQ(sec->hFDic.size(), 1u);
    EXPECT_FALSE(sec->hFDic[0].second->mD5);
    EXPECT_EQ(sec->hFDic[0].second->size, 5000000000LL);
}

using HotFixRecordFiles = hftest::HotFixTest;

TEST_F(HotFixRecordFiles, SavedRecordsRecountAndLoadOnlyForTheirExactVersions) {
    const std::string staging = tmp / "stage/deep";
    auto rec = PModule::MTCData::GetJsonData("1.0.0.2", std::nullopt);
    // This is the record's own list, so the two entries pushed below are part of what gets saved.
    auto list = rec->Find("updateList")->AsList();
    list->push_back(Value(PModule::MHFSecItem::GetJsonData("a", "x", std::nullopt, 3000000000LL)));
    list->push_back(Value(PModule::MHFSecItem::GetJsonData("b", "y", std::nullopt, 7)));
    PHotFixCtr::SaveMTCData(rec, staging, true);
    auto back = PHotFixCtr::ReadJsonFile(staging + "/TCData.txt");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Keys(), (std::vector<std::string>{"versionNew", "versionOld", "updateFinish", "totalNum",
                                                      "totalSize", "removeList", "updateList"}));
    // Saving recounts from the list: two entries, and 3000000000 + 7 = 3000000007, which a signed
    // 32-bit total could not hold.
    EXPECT_EQ(back->Get("totalNum").AsInt(), 2);
    EXPECT_EQ(back->Get("totalSize").AsInt64(), 3000000007LL);

    // The recount sets only the keys the record has.
    auto partial = base::MakeDict({{"updateList", Value(base::MakeList())}});
    PHotFixCtr::SaveMTCData(partial, tmp / "p", true);
    EXPECT_EQ(PHotFixCtr::ReadJsonFile(tmp / "p/TCData.txt")->Keys(),
              (std::vector<std::string>{"updateList"}));

    struct Load {
        Opt versionNew, versionOld;
        bool found;
    };
    const std::vector<Load> loads = {
        {"1.0.0.2", std::nullopt, true},
        {"1.0.0.2", "1.0.0.1", false},
        {"1.0.0.3", std::nullopt, false},
        {" 1.0.0.2", std::nullopt, false},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.versionNew.value_or("") + "/" + l.versionOld.value_or("(none)"));
        EXPECT_EQ(PHotFixCtr::LoadMTCData(staging, l.versionNew, l.versionOld) != nullptr, l.found);
    }
    // A record is used only if it is an object with its keys present and of the right type. The
    // last three texts lack totalSize, hold updateFinish as text and lack versionOld, which is not
    // the same as a null one. Each gives null, as a missing file does below.
    const std::vector<std::string> unusable = {
        "[1,2]",
        "not json",
        R"({"versionNew":"1.0.0.2","versionOld":null,"updateFinish":false,"totalNum":0,"removeList":[],"updateList":[]})",
        R"({"versionNew":"1.0.0.2","versionOld":null,"updateFinish":"no","totalNum":0,"totalSize":0,"removeList":[],"updateList":[]})",
        R"({"versionNew":"1.0.0.2","updateFinish":false,"totalNum":0,"totalSize":0,"removeList":[],"updateList":[]})",
    };
    for (const auto& text : unusable) {
        SCOPED_TRACE(text);
        test::WriteFile(staging + "/TCData.txt", text);
        EXPECT_FALSE(PHotFixCtr::LoadMTCData(staging, "1.0.0.2", std::nullopt));
    }
    EXPECT_FALSE(PHotFixCtr::LoadMTCData(tmp / "none", "1.0.0.2", std::nullopt));
}

}  // namespace
