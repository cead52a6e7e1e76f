/*
 * Writes small byte samples to a temporary file and checks which text encoding is told from them,
 * through the path form, the stream form and the form scripts call. Samples cover byte order
 * marks, the shape of UTF-8 sequences, cut-off sequences and paths that can't be read. The last
 * test reaches the same detection through the type registry, where a path outside the data folders
 * is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/TypeRegistry.h"
#include "core/PSltCtr.h"
#include "res/codec/CodecError.h"
#include "res/codec/EncodingType.h"
#include "res/files/PFileCtr.h"
#include "res/files/ScriptPaths.h"
#include "support/World.h"

namespace {

using PModule::EncodingType;
using PModule::TextEncoding;

// Each Write within a test replaces the same f.txt, so a sample must be judged before the next one
// is written.
struct EncodingTest : ::testing::Test {
    test::TempDir dir;
    std::string Write(const std::string& bytes) {
        std::string p = dir / "f.txt";
        test::WriteFile(p, bytes);
        return p;
    }
};

// A UTF-16LE mark counts here only with the letter A after it: FF FE 41 00 gives UTF16LE, while FF
// FE 42 00 falls back to Default. The UTF-16 samples pass an explicit length because a plain
// literal would end at its first zero byte.
TEST_F(EncodingTest, TellsTheEncodingFromShapeAndMarks) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding expected;
    } cases[] = {
        {"ascii", "plain text\n", TextEncoding::UTF8},
        {"utf-8", "h\xC3\xA9llo \xE4\xB8\xAD", TextEncoding::UTF8},
        {"utf-8 with mark", "\xEF\xBB\xBFhi", TextEncoding::UTF8},
        {"empty", "", TextEncoding::UTF8},
        {"utf-16le with mark and A",
         std::string("\xFF\xFE"
                     "A\0b\0",
                     6),
         TextEncoding::UTF16LE},
        {"utf-16le with mark and another letter",
         std::string("\xFF\xFE"
                     "B\0",
                     4),
         TextEncoding::Default},
        {"utf-16be with mark", std::string("\xFE\xFF\0A\0b", 6), TextEncoding::UTF16BE},
        {"one byte FF", "\xFF", TextEncoding::Default},
        {"latin-1", "caf\xE9!", TextEncoding::Default},  // a lead byte followed by no continuation
        {"lone continuation", "a\x80", TextEncoding::Default},
        {"six-byte lead shape", "\xFC\x80\x80\x80\x80\x80", TextEncoding::UTF8},  // only the shape is checked
    };
    for (const Case& c : cases) EXPECT_EQ(EncodingType::GetType(Write(c.bytes)), c.expected) << c.name;
}

// E4 announces a three-byte sequence and only B8 follows, so the data ends one byte short. That
// raises, unlike a wrong byte in the middle, which merely gives Default.
TEST_F(EncodingTest, BytesEndingInsideASequenceAreAnError) {
    std::string p = Write("ok \xE4\xB8");
    try {
        EncodingType::GetType(p);
        ADD_FAILURE() << "no error";
    } catch (const PModule::CodecError& e) {
        EXPECT_STREQ(e.what(), "非预期的byte格式");
    }
    EXPECT_THROW(EncodingType::GetType(dir / "missing"), std::filesystem::filesystem_error);
    // A folder is no text: the error of reading it reaches the caller.
    std::filesystem::create_directories(dir / "folder");
    try {
        EncodingType::GetType(dir / "folder");
        ADD_FAILURE() << "no error";
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
    }
}

TEST_F(EncodingTest, TheStreamFormReadsFromItsPositionAndClosesTheStream) {
    std::ifstream fs(Write(std::string("\xFF\xFE"
                                       "A\0",
                                       4)),
                     std::ios::binary);
    EXPECT_EQ(EncodingType::GetType(fs), TextEncoding::UTF16LE);
    EXPECT_FALSE(fs.is_open());
    std::ifstream later(Write("\xFF"
                              "abc"),
                        std::ios::binary);
    // Seeking past the FF leaves only "abc", so UTF8 shows that detection starts at the stream's
    // position and does not rewind.
    later.seekg(1);
    EXPECT_EQ(EncodingType::GetType(later), TextEncoding::UTF8);
}

TEST_F(EncodingTest, ScriptsSeeTheEnumAndTheStaticClass) {
    PModule::RegisterFileTypes();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* e = reg.FindByFullName("PModule.TextEncoding");
    ASSERT_NE(e, nullptr);
    // Starts at a value other than the expected 2, so a lookup that leaves it unset is noticed.
    std::int64_t v = -1;
    EXPECT_TRUE(e->EnumValue("UTF16BE", v));
    EXPECT_EQ(v, 2);
    const base::TypeInfo* t = reg.FindByFullName("PModule.EncodingType");
    ASSERT_NE(t, nullptr);
    auto get = t->FindMethods("GetType", base::Bind::Static | base::Bind::Public);
    ASSERT_EQ(get.size(), 1u);
    // Scripts name files of the data folders only.
    test::World w;
    w.Engine().Application().persistentDir = dir / "data";
    PModule::PSltCtr::RunOnStart();
    const std::string inside = PModule::PSltCtr::Slt<PModule::PFileCtr>()->GetPersistentDataPath("f.txt");
    test::WriteFile(inside, "x");
    // The sample "x" is plain ASCII, so the 0 is the number scripts receive for UTF8.
    EXPECT_EQ(get[0]->Invoke(base::Value(), std::vector<base::Value>{inside}).AsInt(), 0);
    // Write puts its file in dir, the parent of the data folder set above, so the path is refused
    // although the file exists.
    EXPECT_THROW(get[0]->Invoke(base::Value(), std::vector<base::Value>{Write("x")}),
                 PModule::ScriptPathError);
    PModule::PSltCtr::RunOnStart();
}

}  // namespace
