/*
 * Tests the synchronous side of PFileCtr on real files: whole-file reads and writes, JSON,
 * deletion, folder copies, MD5 digests, the old digest list and the binary record form. The
 * failure cases check what is left on disk as well as the error, so old files, link targets and
 * folders must come through untouched. For the binary form, two small record types are registered
 * by a derived fixture, since serialization tags the data with the registered type name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/Bind.h"
#include "res/FileTestSupport.h"
#include "res/codec/CodecError.h"
#include "res/files/MTCData.h"

namespace {

using filetest::Exists;
using filetest::HiddenFiles;
using PModule::PFileCtr;
namespace fs = std::filesystem;

struct FileIOTest : ::testing::Test {
    test::TempDir dir;
    std::string P(const std::string& rel) const { return dir / rel; }
};

// Copies the whole string by its length, so embedded zero bytes are kept.
base::BytesPtr Bytes(const std::string& s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}

TEST_F(FileIOTest, WholeFilesAreWrittenIntoNewFoldersAndReadBack) {
    // The explicit length of 3 is needed because the literal begins with a zero byte; without it
    // the string would end before the first byte.
    PFileCtr::WriteBinary(P("a/b/c.bin"), Bytes(std::string("\0\1\2", 3)));
    auto back = PFileCtr::ReadBinary(P("a/b/c.bin"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (base::Bytes{0, 1, 2}));
    PFileCtr::Save2File(P("t/x.txt"), "héllo");
    EXPECT_EQ(test::ReadFile(P("t/x.txt")), "héllo");  // UTF-8, no byte-order mark
    PFileCtr::Save2File(P("t/x.txt"), "");
    EXPECT_EQ(test::ReadFile(P("t/x.txt")), "");
    // Reading reports a missing file by null and not by an exception, so callers must check the
    // pointer.
    EXPECT_EQ(PFileCtr::ReadBinary(P("missing")), nullptr);
    EXPECT_EQ(PFileCtr::ReadBinary(P("t")), nullptr);  // a folder is no file
    EXPECT_EQ(HiddenFiles(P("t")), 0);
}

TEST_F(FileIOTest, ReadOnlyFilesCanBeRead) {
    test::WriteFile(P("ro.txt"), "locked");
    fs::permissions(P("ro.txt"), fs::perms::owner_read, fs::perm_options::replace);
    auto b = PFileCtr::ReadBinary(P("ro.txt"));
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->begin(), b->end()), "locked");
}

TEST_F(FileIOTest, AFailedWriteLeavesTheOldFileComplete) {
    test::WriteFile(P("keep/f.txt"), "old content");
    // A folder standing where the new file would go makes the rename fail.
    fs::create_directories(P("keep/d.txt/inner"));
    // A file cannot be renamed over a folder, so the write fails in its last step, when the new
    // content has already been written elsewhere.
    EXPECT_THROW(PFileCtr::Save2File(P("keep/d.txt"), "new"), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(P("keep/d.txt/inner")));
    // A null buffer is rejected with a different exception type, and the existing file keeps its
    // content.
    EXPECT_THROW(PFileCtr::WriteBinary(P("keep/f.txt"), nullptr), std::invalid_argument);
    EXPECT_EQ(test::ReadFile(P("keep/f.txt")), "old content");
    EXPECT_EQ(HiddenFiles(P("keep")), 0);  // no temporary file left behind
    // A file where a folder is needed.
    EXPECT_THROW(PFileCtr::Save2File(P("keep/f.txt/x"), "x"), fs::filesystem_error);
}

TEST_F(FileIOTest, JsonFilesAreTheCompactTextOfTheData) {
    // The keys are in non-alphabetical order on purpose: b must still come before a in the text.
    auto d = base::MakeDict({{"b", 1}, {"a", base::MakeList({true, nullptr})}});
    PFileCtr::Save2JsonFile(P("j/x.json"), base::Value(d));
    EXPECT_EQ(test::ReadFile(P("j/x.json")), R"({"b":1,"a":[true,null]})");
    PModule::MTCData rec;
    rec.versionNew = "1.0.0.2";
    // The record is written in its own field order, and the version that was not set becomes null.
    PFileCtr::Save2JsonFile(P("j/tc.json"), rec);
    EXPECT_EQ(test::ReadFile(P("j/tc.json")),
              R"({"versionOld":null,"versionNew":"1.0.0.2","updateFinish":false,"totalNum":0,"totalSize":0,)"
              R"("removeList":[],"updateList":[]})");
}

TEST_F(FileIOTest, DeleteFileGivesThePathOnlyWhenAFileWasThere) {
    test::WriteFile(P("d/x"), "x");
    EXPECT_EQ(PFileCtr::DeleteFile(P("d/x")), P("d/x"));
    EXPECT_FALSE(Exists(P("d/x")));
    // Deleting again is no error, and neither is naming a folder, which is left in place.
    EXPECT_EQ(PFileCtr::DeleteFile(P("d/x")), "");
    EXPECT_EQ(PFileCtr::DeleteFile(P("d")), "");
    EXPECT_TRUE(fs::is_directory(P("d")));
}

// Files in subfolders are copied and b/x.txt is overwritten. Names that start with a dot are left
// out, as are those with an ending from the list passed as third argument.
TEST_F(FileIOTest, CopyFiles2DirCopiesTheTreeAndReplacesFiles) {
    test::WriteFile(P("a/x.txt"), "x");
    test::WriteFile(P("a/sub/y.txt"), "y");
    test::WriteFile(P("a/.hidden"), "h");
    test::WriteFile(P("a/skip.meta"), "m");
    test::WriteFile(P("b/x.txt"), "old");
    EXPECT_TRUE(PFileCtr::CopyFiles2Dir(P("a"), P("b"), {".meta"}));
    EXPECT_EQ(test::ReadFile(P("b/x.txt")), "x");
    EXPECT_EQ(test::ReadFile(P("b/sub/y.txt")), "y");
    EXPECT_FALSE(Exists(P("b/.hidden")));
    EXPECT_FALSE(Exists(P("b/skip.meta")));
    EXPECT_EQ(HiddenFiles(P("b")), 0);
}

TEST_F(FileIOTest, CopyFiles2DirIntoTheEmptyResultOfARefusedJoinWritesNothing) {
    test::WriteFile(P("a/sub/y.txt"), "y");
    fs::create_directories(P("work"));
    // The working directory belongs to the whole process, so it is saved here and restored before
    // the final check; otherwise later tests would run inside this test's folder.
    const fs::path before = fs::current_path();
    fs::current_path(P("work"));  // where an empty destination would land
    EXPECT_ANY_THROW(PFileCtr::CopyFiles2Dir(P("a"), ""));
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(P("work")));
}

TEST_F(FileIOTest, CopyFiles2DirCutsOnlyTheLeadingSourceFolder) {
    // The source folder's text recurs inside the tree: only the leading one is the prefix.
    std::string src = P("s");
    // If src were /tmp/q/s, the file would be /tmp/q/s/in/tmp/q/s/deep.txt. Cutting only the
    // leading part gives t/in/tmp/q/s/deep.txt, while removing every occurrence would give
    // t/in/deep.txt.
    test::WriteFile(src + "/in" + src + "/deep.txt", "deep");
    EXPECT_TRUE(PFileCtr::CopyFiles2Dir(src, P("t")));
    EXPECT_EQ(test::ReadFile(P("t/in") + src + "/deep.txt"), "deep");
}

TEST_F(FileIOTest, CopyFiles2DirNeverWritesThroughALinkOutOfTheDestination) {
    test::WriteFile(P("a/out/x.txt"), "x");
    fs::create_directories(P("b"));
    fs::create_directories(P("elsewhere"));
    // The destination b/out points to another folder, so copying a/out/x.txt without resolving the
    // link would create elsewhere/x.txt.
    fs::create_directory_symlink(P("elsewhere"), P("b/out"));
    {
        test::ConsoleCapture log;
        // The refusal ends the whole copy with an exception; it does not skip the one file and
        // carry on.
        EXPECT_THROW(PFileCtr::CopyFiles2Dir(P("a"), P("b")), fs::filesystem_error);
        EXPECT_NE(log.Text().find("SafePath refused"), std::string::npos);
    }
    EXPECT_FALSE(Exists(P("elsewhere/x.txt")));
}

TEST_F(FileIOTest, CreateMD5IsUpperCaseOfAsciiTextOrOfTheFile) {
    EXPECT_EQ(PFileCtr::CreateMD5("", true), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(PFileCtr::CreateMD5("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    // Characters outside ASCII count as "?", one per character, also beyond the BMP.
    EXPECT_EQ(PFileCtr::CreateMD5("a\xC3\xA9"
                                  "b",
                                  true),
              PFileCtr::CreateMD5("a?b", true));
    // These four bytes are one character, so they count as a single "?": not four for the bytes,
    // nor two as a UTF-16 surrogate pair would give.
    EXPECT_EQ(PFileCtr::CreateMD5("\xF0\x9F\x98\x80", true), PFileCtr::CreateMD5("?", true));
    test::WriteFile(P("abc.txt"), "abc");
    // With false the argument is a path and the file's content is hashed, which gives the same
    // digest as the text "abc" above.
    EXPECT_EQ(PFileCtr::CreateMD5(P("abc.txt"), false), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_THROW(PFileCtr::CreateMD5(P("missing"), false), PModule::CodecError);
}

// Covers the accepted and refused contents of the list. Only the first line counts, a byte-order
// mark is skipped, and plain values become text: 5 gives "5" and true gives "True". A nested
// object, an array or text that is not JSON gives an empty map and a printed message, but no
// exception reaches the caller.
TEST_F(FileIOTest, OldMresMd5sAreReadOnceAndTheFileIsGone) {
    struct Case {
        const char* content;
        std::map<std::string, std::string> expected;
        bool exception;
    } cases[] = {
        {"{\"a.png\":\"abc\",\"n\":5,\"t\":true}\nsecond line",
         {{"a.png", "abc"}, {"n", "5"}, {"t", "True"}},
         false},
        {"\xEF\xBB\xBF{\"k\":\"v\"}\r\n", {{"k", "v"}}, false},
        {"not json", {}, true},
        {"[1,2]", {}, true},
        {"{\"x\":{\"nested\":1}}", {}, true},
        {"null", {}, false},  // a stored null is an empty list
        {"", {}, false},
    };
    for (const Case& c : cases) {
        test::WriteFile(P("md5s.txt"), c.content);
        // Capturing starts just before the call and ends right after it, so the output belongs to
        // this case alone.
        testing::internal::CaptureStdout();
        auto got = PFileCtr::GetOldMresMd5s(P("md5s.txt"));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, c.expected) << c.content;
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with "Exception: ".
        EXPECT_EQ(out.rfind("Exception: ", 0) == 0, c.exception) << c.content << " -> " << out;
        // The file is removed even when its content could not be parsed, so the list cannot be
        // read a second time.
        EXPECT_FALSE(Exists(P("md5s.txt"))) << c.content;
    }
    EXPECT_TRUE(PFileCtr::GetOldMresMd5s(P("missing")).empty());
}

TEST_F(FileIOTest, ShellHelpersAreInert) {
    test::WriteFile(P("src.txt"), "x");
    // The call returns normally although no link is made.
    PFileCtr::LinkFile(P("src.txt"), P("link.txt"));
    EXPECT_FALSE(Exists(P("link.txt")));
    // The command would create ran.txt if a shell ran it, so the missing file afterwards shows
    // that nothing was executed.
    EXPECT_THROW(PFileCtr::RunCommond("echo hi > " + P("ran.txt")), std::runtime_error);
    EXPECT_FALSE(Exists(P("ran.txt")));
}

// A record with a registered type, as the catalog records are.
struct SampleRecord : base::Object {
    std::string name;
    std::vector<int> sizes;
    std::optional<std::string> note;
};
// The JSON library finds to_json and from_json through the argument's namespace, so they must stay
// in the same namespace as the record.
void to_json(nlohmann::ordered_json& j, const SampleRecord& r) {
    j = nlohmann::ordered_json{
        {"name", r.name}, {"sizes", r.sizes}, {"note", r.note ? nlohmann::ordered_json(*r.note) : nullptr}};
}
// at() throws when a key is missing, so data of another shape raises an error and does not leave a
// half-filled record unnoticed.
void from_json(const nlohmann::ordered_json& j, SampleRecord& r) {
    j.at("name").get_to(r.name);
    j.at("sizes").get_to(r.sizes);
    // A null leaves note unset, the counterpart of writing null for an unset note.
    if (!j.at("note").is_null()) r.note = j.at("note").get<std::string>();
}
// Provides well-formed data of the wrong type for the error test.
struct OtherRecord : base::Object {
    int x = 0;
};
void to_json(nlohmann::ordered_json& j, const OtherRecord& r) {
    j = {{"x", r.x}};
}
void from_json(const nlohmann::ordered_json& j, OtherRecord& r) {
    j.at("x").get_to(r.x);
}

struct BinaryFormTest : FileIOTest {
    // Both types must be registered before a test serializes them, because the type name goes into
    // the data.
    BinaryFormTest() {
        base::ClassBuilder<SampleRecord>("PModuleTest.SampleRecord", base::TypeKind::Record, "PModuleTest");
        base::ClassBuilder<OtherRecord>("PModuleTest.OtherRecord", base::TypeKind::Record, "PModuleTest");
    }
};

TEST_F(BinaryFormTest, RecordsRoundTripThroughBytesAndFiles) {
    SampleRecord r;
    r.name = "lbl_ui";
    r.sizes = {1, 2, 3};
    r.note = "ü";
    // Round trip in memory; the overloads that take a path do the same through a file further
    // down.
    auto back = PFileCtr::BinaryDeserialize<SampleRecord>(PFileCtr::BinarySerialize(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "lbl_ui");
    EXPECT_EQ(back->sizes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back->note, "ü");
    PFileCtr::BinarySerialize(P("bin/rec"), r);
    // Leaves only read permission, so that loading must not depend on being able to write the
    // file.
    fs::permissions(P("bin/rec"), fs::perms::owner_read, fs::perm_options::replace);
    auto fromFile = PFileCtr::BinaryDeserialize<SampleRecord>(P("bin/rec"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->name, "lbl_ui");
    // A stored null gives null.
    EXPECT_EQ(
        PFileCtr::BinaryDeserialize<SampleRecord>(PFileCtr::BinarySerialize(std::shared_ptr<SampleRecord>())),
        nullptr);
}

TEST_F(BinaryFormTest, BadDataIsLoggedAndRaised) {
    OtherRecord o;
    o.x = 7;
    auto otherBytes = PFileCtr::BinarySerialize(o);
    // First shows that these bytes are valid for their own type, so the failure in the loop comes
    // from asking for a different one.
    ASSERT_EQ(PFileCtr::BinaryDeserialize<OtherRecord>(otherBytes)->x, 7);
    auto garbage = Bytes("definitely not a record");
    auto empty = base::MakeBytes();
    // Cuts three bytes off the end, so the data begins correctly and then stops short.
    base::BytesPtr truncated = base::MakeBytes(base::Bytes(otherBytes->begin(), otherBytes->end() - 3));
    // The inputs are another record type, arbitrary text, no bytes at all, cut-off data and a null
    // pointer. All must raise an error and log the same prefix.
    for (const base::BytesPtr& b : {otherBytes, garbage, empty, truncated, base::BytesPtr()}) {
        // A new capture for each input, so that a message from an earlier one cannot satisfy the
        // check.
        test::ConsoleCapture log;
        EXPECT_ANY_THROW(PFileCtr::BinaryDeserialize<SampleRecord>(b));
        EXPECT_NE(log.Text().find("Failed to deserialize. Reason: "), std::string::npos);
    }
    {
        test::ConsoleCapture log;
        EXPECT_ANY_THROW(PFileCtr::BinaryDeserialize<SampleRecord>(P("missing")));
        EXPECT_NE(log.Text().find("Failed to deserialize. Reason: "), std::string::npos);
    }
    // Nesting that would exhaust the stack stops at the depth limit, with the same error path.
    {
        // The ordered JSON type keeps "data" last, so its null is the final byte of the encoding
        // and can be replaced by the nested arrays.
        nlohmann::ordered_json head = {{"type", "PModuleTest.SampleRecord"}, {"data", nullptr}};
        base::Bytes deep = nlohmann::ordered_json::to_cbor(head);
        deep.pop_back();                        // the null of "data"
        deep.insert(deep.end(), 200000, 0x81);  // arrays of one element
        // CBOR's null fills the innermost array, which makes the data complete. The depth of
        // 200000 levels, far above the limit of 512, is then the only reason to refuse it.
        deep.push_back(0xF6);
        test::ConsoleCapture log;
        EXPECT_ANY_THROW(PFileCtr::BinaryDeserialize<SampleRecord>(base::MakeBytes(std::move(deep))));
        EXPECT_NE(
            log.Text().find("Failed to deserialize. Reason: Binary record nested deeper than 512 levels"),
            std::string::npos);
    }
    // A type that is not registered has no tag to write.
    test::ConsoleCapture log;
    EXPECT_ANY_THROW(PFileCtr::BinarySerialize(nlohmann::ordered_json{{"v", 1}}));
    EXPECT_NE(log.Text().find("Failed to serialize. Reason: "), std::string::npos);
}

}  // namespace
