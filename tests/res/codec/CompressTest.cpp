/*
 * Holds two compressors to one contract and checks them against independent tools: the gzip, bzip2
 * and zip commands and libzip. A table of function pointers lets the same tests run on both for
 * byte, text and file compression. Decompressing files is tested apart, since GZipCompress reads
 * gzip files there while ZipCompress reads the first entry of a zip archive, not the bzip2 streams
 * its byte form makes. Failing byte and text calls throw CodecError; failing file calls return
 * false, log one line and leave the destination as it was. The last tests cover the limits on
 * decompressed size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "res/codec/GZipCompress.h"
#include "res/codec/ZipCompress.h"
#include "support/World.h"

using PModule::CodecError;
using PModule::GZipCompress;
using PModule::ZipCompress;
using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Runs a shell command of the test's own making on temp files; its standard output.
std::string Shell(const std::string& cmd) {
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen failed: " + cmd);
    std::string out;
    // Output is gathered by byte count, so compressed data with zero bytes in it comes through
    // whole.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // A tool that rejects its input exits with a non-zero status, which becomes an exception here.
    // That is how a malformed stream fails a test even if some output was produced.
    int rc = ::pclose(p);
    if (rc != 0) throw std::runtime_error("command failed: " + cmd);
    return out;
}

// Holds for paths that contain no single quote themselves, as those of the test folders must not.
std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// The length comes from the view, so zero bytes inside a std::string are kept.
base::BytesPtr BytesOf(std::string_view s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}
std::string TextOf(const base::Bytes& b) {
    return std::string(b.begin(), b.end());
}

std::string RandomText(std::size_t n, unsigned seed) {
    static const char* words[] = {"alpha ",   "beta ", "gamma ", "delta\n",
                                  "epsilon ", "zeta ", "eta, ",  "theta. "};
    // The generator's sequence is fixed by the C++ standard, so a seed gives the same text on each
    // run and a failure can be repeated.
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) s += words[rng() % 8];
    // The last word usually runs past the end; cutting it gives exactly n bytes.
    s.resize(n);
    return s;
}

std::string RandomBinary(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    // Each draw keeps its low 8 bits. Such data hardly compresses, which makes the packed form
    // about as long as the input.
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Comparing the whole set of names in a folder also reveals temporary files that a codec left
// behind.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

// One row of the parameter table. The overloads become plain function pointers, so the tests need
// no template code for each codec.
struct Codec {
    const char* name;  // the class, as its log lines name it
    const char* tool;
    base::BytesPtr (*compress)(const base::BytesPtr&);
    base::BytesPtr (*decompress)(const base::BytesPtr&);
    std::string (*compressText)(const std::string&);
    std::string (*decompressText)(const std::string&);
    bool (*compressFile)(const std::string&, const std::string&);
    std::string magic;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Codec.
// Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const Codec& c, std::ostream* os) {
    *os << c.name;
}

template <class C>
Codec MakeCodec(const char* name, const char* tool, std::string magic) {
    // Compress and Decompress are overloaded, so each cast names the exact signature to take the
    // address of. A changed signature fails to compile here.
    return Codec{name,
                 tool,
                 static_cast<base::BytesPtr (*)(const base::BytesPtr&)>(&C::Compress),
                 static_cast<base::BytesPtr (*)(const base::BytesPtr&)>(&C::Decompress),
                 static_cast<std::string (*)(const std::string&)>(&C::Compress),
                 static_cast<std::string (*)(const std::string&)>(&C::Decompress),
                 static_cast<bool (*)(const std::string&, const std::string&)>(&C::Compress),
                 std::move(magic)};
}

class StreamCodecTest : public ::testing::TestWithParam<Codec> {
protected:
    const Codec& C() const { return GetParam(); }
    // The tool's compression of `content`.
    std::string ToolCompress(const std::string& content, const std::string& flags = "") {
        std::string in = dir / "tool-in.txt";
        test::WriteFile(in, content);
        return Shell(std::string(C().tool) + " -c " + flags + " " + Quote(in));
    }
    std::string ToolDecompress(const std::string& data) {
        // This file stays in the test folder, so tests that list the folder after calling the tool
        // must expect it.
        std::string in = dir / "tool-in.bin";
        test::WriteFile(in, data);
        return Shell(std::string(C().tool) + " -dc " + Quote(in));
    }
    test::TempDir dir;
};

TEST_P(StreamCodecTest, BytesRoundTrip) {
    // The sizes run from nothing to 8 MiB. 65539 is three bytes past 64 KiB, so a buffer of that
    // size cannot take it in one pass, and the zeros expand enormously from a tiny packed form.
    const std::string inputs[] = {"",
                                  "a",
                                  "abcde",
                                  RandomBinary(4096, 1),
                                  RandomBinary(65539, 2),
                                  RandomText(3 << 20, 3),
                                  std::string(8 << 20, '\0')};
    for (const std::string& x : inputs) {
        auto packed = C().compress(BytesOf(x));
        EXPECT_EQ(TextOf(*C().decompress(packed)), x) << x.size();
    }
}

TEST_P(StreamCodecTest, TextsRoundTripThroughBase64) {
    for (std::string t : {"", "plain ascii", "héllo wörld 日本語 🎮", "line\nbreaks\r\n"}) {
        std::string packed = C().compressText(t);
        // The packed text must hold nothing outside the Base64 alphabet, line breaks included.
        // This applies to the empty text too.
        EXPECT_EQ(
            packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
        EXPECT_EQ(C().decompressText(packed), t);
    }
}

TEST_P(StreamCodecTest, FewBytesGiveAWholeStreamTheToolReads) {
    auto packed = C().compress(BytesOf("abc"));
    EXPECT_EQ(TextOf(*packed).substr(0, C().magic.size()), C().magic);
    EXPECT_EQ(ToolDecompress(TextOf(*packed)), "abc");
    // Even empty input must give a complete stream, as the tool would refuse a file of no bytes or
    // one without its ending.
    EXPECT_EQ(ToolDecompress(TextOf(*C().compress(BytesOf("")))), "");
}

TEST_P(StreamCodecTest, ToolOutputDecodesIncludingConcatenatedStreams) {
    std::string a = RandomText(300000, 4), b = "second part\n";
    EXPECT_EQ(TextOf(*C().decompress(BytesOf(ToolCompress(a)))), a);
    // Both formats allow streams to follow one another in a file. The decoder must therefore look
    // for another stream after the first one ends, or the result would stop at the end of a.
    EXPECT_EQ(TextOf(*C().decompress(BytesOf(ToolCompress(a) + ToolCompress(b)))), a + b);
    EXPECT_EQ(TextOf(*C().decompress(BytesOf(ToolCompress(a, "-1")))), a);
}

TEST_P(StreamCodecTest, BadDataRaises) {
    std::string good = TextOf(*C().compress(BytesOf(RandomBinary(100000, 5))));
    std::string corrupt = good;
    // XOR with a non-zero value always changes the byte. Random input keeps the packed form long,
    // so the middle lies in the data and not in the header.
    corrupt[corrupt.size() / 2] ^= 0x55;
    // The trailing garbage case is the counterpart of the concatenated streams above: what follows
    // a finished stream must be another stream, not just any bytes. The one-byte cut shows that an
    // ending which is nearly complete is not accepted either.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"foreign", "this is plain text, not a compressed stream"},
        {"header only", good.substr(0, 10)},
        {"cut short by one byte", good.substr(0, good.size() - 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"trailing garbage", good + "garbage!"},
        {"corrupt middle", corrupt},
    };
    for (const auto& [what, data] : cases) EXPECT_THROW(C().decompress(BytesOf(data)), CodecError) << what;
    // A null pointer is an error of its own kind, unlike empty bytes, which compress to a valid
    // stream.
    EXPECT_THROW(C().compress(base::BytesPtr()), CodecError);
    EXPECT_THROW(C().decompress(base::BytesPtr()), CodecError);
    // Text can fail at two layers: this one is not Base64, while the next decodes well but holds
    // no compressed stream. Callers see the same exception type for both.
    EXPECT_THROW(C().decompressText("not base64 at all!"), CodecError);
    EXPECT_THROW(C().decompressText("aGVsbG8="), CodecError);  // Base64 of "hello"
}

TEST_P(StreamCodecTest, CompressFileReplacesTheDestinationWithAStreamTheToolReads) {
    std::string src = dir / "src.txt", des = dir / "des.bin";
    std::string content = RandomText(200000, 6);
    test::WriteFile(src, content);
    // If the old file were overwritten without being shortened, its remains would follow the new
    // stream and the tool would complain.
    test::WriteFile(des, std::string(1 << 20, 'J'));  // longer than the new content
    ASSERT_TRUE(C().compressFile(src, des));
    EXPECT_EQ(ToolDecompress(test::ReadFile(des)), content);
    // No temporary file may remain beside the result; tool-in.bin comes from the test's own
    // helper.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"src.txt", "des.bin", "tool-in.bin"}));

    // Compressing a file onto itself keeps the source until the result is complete.
    ASSERT_TRUE(C().compressFile(src, src));
    EXPECT_EQ(ToolDecompress(test::ReadFile(src)), content);
}

TEST_P(StreamCodecTest, FailedFileCompressionLogsAndLeavesTheDestinationAlone) {
    std::string des = dir / "des.bin";
    test::WriteFile(des, "keep me");
    test::ConsoleCapture log;
    EXPECT_FALSE(C().compressFile(dir / "missing.txt", des));
    // Fails for a different reason than the missing file: the path exists but cannot be read as a
    // file.
    EXPECT_FALSE(C().compressFile(dir.Path(), des));  // a folder is no source
    test::WriteFile(dir / "src.txt", "data");
    EXPECT_FALSE(C().compressFile(dir / "src.txt", dir / "no-such-folder/des.bin"));
    EXPECT_FALSE(C().compressFile(dir / "src.txt", dir.Path()));  // nor a destination
    auto lines = log.Lines();
    // Four failing calls, one line each. A failure reported twice or in silence changes the count.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& l : lines) EXPECT_THAT(l, HasSubstr(std::string(C().name) + " Compress Error:"));
    EXPECT_THAT(lines[0], HasSubstr("missing.txt"));
    EXPECT_EQ(test::ReadFile(des), "keep me");
    // A failed call must not leave a partly written file behind either.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"des.bin", "src.txt"}));
}

TEST_P(StreamCodecTest, CopyToCopiesUntilTheInputEnds) {
    for (std::string data : {std::string(), RandomBinary(10000, 7)}) {
        std::istringstream in(data);
        std::ostringstream out;
        // CopyTo is not in the codec table, so the class is chosen by its name.
        if (std::string(C().name) == "GZipCompress")
            GZipCompress::CopyTo(in, out);
        else
            ZipCompress::CopyTo(in, out);
        EXPECT_EQ(out.str(), data);
    }
}

// The last argument names each instance after its class. GoogleTest takes only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(Codecs, StreamCodecTest,
                         ::testing::Values(MakeCodec<GZipCompress>("GZipCompress", "gzip", "\x1f\x8b\x08"),
                                           MakeCodec<ZipCompress>("ZipCompress", "bzip2", "BZh")),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- gzip files ----

TEST(GZipCompressFile, DecompressesToolFilesWithOrWithoutName) {
    test::TempDir dir;
    std::string content = RandomText(150000, 8);
    test::WriteFile(dir / "orig.txt", content);
    // -N stores the original file name in the gzip header and -n leaves it out, so the decoder has
    // to cope with a header that varies in length.
    Shell("gzip -c -N " + Quote(dir / "orig.txt") + " > " + Quote(dir / "named.gz"));
    Shell("gzip -c -n " + Quote(dir / "orig.txt") + " > " + Quote(dir / "plain.gz"));
    for (const char* name : {"named.gz", "plain.gz"}) {
        // Twice as long as the expected content, so a destination that is not shortened shows up
        // in the comparison.
        test::WriteFile(dir / "out.txt", std::string(300000, 'o'));
        ASSERT_TRUE(GZipCompress::Decompress(dir / name, dir / "out.txt")) << name;
        EXPECT_EQ(test::ReadFile(dir / "out.txt"), content) << name;
    }
}

TEST(GZipCompressFile, BadSourcesLogAndLeaveTheDestinationAlone) {
    test::TempDir dir;
    std::string gz = Shell("printf 'some content to compress' | gzip -c");
    // A gzip stream ends with a 4-byte checksum and a 4-byte length. Cutting 4 bytes leaves the
    // data and checksum whole and removes just the length, which must still count as an error.
    test::WriteFile(dir / "cut.gz", gz.substr(0, gz.size() - 4));
    test::WriteFile(dir / "text.gz", "not gzip");
    test::WriteFile(dir / "empty.gz", "");
    test::WriteFile(dir / "out.txt", "keep me");
    test::ConsoleCapture log;
    for (const char* src : {"cut.gz", "text.gz", "empty.gz", "missing.gz"}) {
        // Cleared for each source, so the count of one line holds for every failure by itself.
        log.Clear();
        EXPECT_FALSE(GZipCompress::Decompress(dir / src, dir / "out.txt")) << src;
        ASSERT_EQ(log.Lines().size(), 1u) << src;
        EXPECT_THAT(log.Lines()[0], HasSubstr("GZipCompress Decompress Error:"));
    }
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "keep me");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"cut.gz", "text.gz", "empty.gz", "out.txt"}));
}

// ---- first entry of a zip archive ----

class ZipArchiveTest : public ::testing::Test {
protected:
    // An archive built with libzip, for entry names no tool would write.
    void MakeArchive(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
        // The helper returns nothing because the ASSERT macros leave a function by a plain return.
        // A failed one marks the test as failed but ends only this helper, not the calling test.
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(z);
        for (const auto& [name, data] : entries) {
            // The final 0 tells libzip not to free the buffer. libzip does not copy it either and
            // reads it when the archive is closed, so the entries must live until zip_close.
            zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
            ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    test::TempDir dir;
};

TEST_F(ZipArchiveTest, ExtractsOnlyTheFirstEntry) {
    test::WriteFile(dir / "first.txt", RandomText(50000, 9));
    test::WriteFile(dir / "second.txt", "the second file");
    // The order of the arguments sets the order of the entries, and so which file is extracted.
    Shell("cd " + Quote(dir.Path()) + " && zip -q -X archive.zip first.txt second.txt");
    test::WriteFile(dir / "out.txt", std::string(100000, 'x'));
    ASSERT_TRUE(ZipCompress::Decompress(dir / "archive.zip", dir / "out.txt"));
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), test::ReadFile(dir / "first.txt"));
}

TEST_F(ZipArchiveTest, AnArchiveWithoutEntriesGivesAnEmptyFile) {
    // The smallest valid archive is the closing record alone: a 4-byte signature and 18 zero
    // bytes, 22 in all. It counts as a success with nothing to write, not as a broken file.
    test::WriteFile(dir / "empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    test::WriteFile(dir / "out.txt", "old content");
    ASSERT_TRUE(ZipCompress::Decompress(dir / "empty.zip", dir / "out.txt"));
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "");
}

TEST_F(ZipArchiveTest, EntryNamesAreNeverUsedAsPaths) {
    fs::create_directories(dir / "a/b");
    // Seen from a/b, the first name would lead up to escape.txt in the test folder. The data must
    // go to the path the caller gave, and the folder listings below show that nothing else was
    // created.
    MakeArchive(dir / "evil.zip", {{"../../escape.txt", "payload"}, {"/abs/other.txt", "other"}});
    ASSERT_TRUE(ZipCompress::Decompress(dir / "evil.zip", dir / "a/b/out.txt"));
    EXPECT_EQ(test::ReadFile(dir / "a/b/out.txt"), "payload");
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_EQ(Names(dir / "a/b"), std::set<std::string>{"out.txt"});
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"a", "evil.zip"}));
}

TEST_F(ZipArchiveTest, TheBoundedFormStopsAnEntryPastTheLimit) {
    // 65536 bytes of zeros: far above the limit of 1000, and exactly at the second limit, which
    // must still pass.
    MakeArchive(dir / "big.zip", {{"zeros", std::string(1 << 16, '\0')}});
    test::WriteFile(dir / "out", "old");
    test::ConsoleCapture log;
    EXPECT_FALSE(ZipCompress::Decompress(dir / "big.zip", dir / "out", 1000));
    EXPECT_THAT(log.Text(), HasSubstr("ZipCompress Decompress Error:The zip data decompresses to more"));
    // The old content survives although the first 1000 bytes were within the limit, so no partial
    // result reaches the destination.
    EXPECT_EQ(test::ReadFile(dir / "out"), "old");
    EXPECT_TRUE(ZipCompress::Decompress(dir / "big.zip", dir / "out", 1 << 16));
}

TEST_F(ZipArchiveTest, BadArchivesLogAndLeaveTheDestinationAlone) {
    // A stored entry whose bytes no longer match its checksum.
    test::WriteFile(dir / "f.txt", "hello hello hello hello hello");
    // -0 stores the file uncompressed, so its text can be found and changed inside the archive.
    Shell("cd " + Quote(dir.Path()) + " && zip -q -0 -X stored.zip f.txt");
    std::string stored = test::ReadFile(dir / "stored.zip");
    auto at = stored.find("hello hello");
    ASSERT_NE(at, std::string::npos);
    // Replaces the first "h". The data keeps its length and the archive its structure, so only the
    // entry's checksum can reveal the change.
    stored[at] = 'J';
    test::WriteFile(dir / "crc.zip", stored);
    std::string bz = Shell("printf 'x' | bzip2 -c");
    test::WriteFile(dir / "bzip2.zip", bz);  // the file form reads zip archives, not bzip2
    test::WriteFile(dir / "text.zip", "not an archive");
    // A zip archive has its directory at the end, so this half has lost it.
    test::WriteFile(dir / "cut.zip", stored.substr(0, stored.size() / 2));
    test::WriteFile(dir / "out.txt", "keep me");
    test::ConsoleCapture log;
    for (const char* src : {"crc.zip", "bzip2.zip", "text.zip", "cut.zip", "missing.zip"}) {
        log.Clear();
        EXPECT_FALSE(ZipCompress::Decompress(dir / src, dir / "out.txt")) << src;
        ASSERT_EQ(log.Lines().size(), 1u) << src;
        EXPECT_THAT(log.Lines()[0], HasSubstr("ZipCompress Decompress Error:"));
    }
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "keep me");
    // Here the archive is sound and the destination is what fails, as its folder does not exist.
    EXPECT_FALSE(ZipCompress::Decompress(dir / "stored.zip", dir / "no-such-folder/out.txt"));
}

}  // namespace

TEST(GZipCompressBounded, StopsAtTheLimitAndKeepsTheExactSize) {
    // A megabyte of zeros packs into about a kilobyte: the bomb shape the bound exists for.
    auto packed = GZipCompress::Compress(std::span<const std::uint8_t>(std::vector<std::uint8_t>(1 << 20)));
    // The limit is inclusive: a result of exactly 1 MiB passes, and one byte less, 1048575, is
    // refused below.
    EXPECT_EQ(GZipCompress::Decompress(std::span(*packed), std::size_t{1} << 20)->size(),
              std::size_t{1} << 20);
    try {
        GZipCompress::Decompress(std::span(*packed), (std::size_t{1} << 20) - 1);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "no error past the limit";
    } catch (const PModule::CodecError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("more than 1048575 bytes"));
    }
}

TEST(ZipCompressBounded, StopsAtTheLimitInBytesAndFiles) {
    auto packed = ZipCompress::Compress(std::span<const std::uint8_t>(std::vector<std::uint8_t>(1 << 20)));
    EXPECT_EQ(ZipCompress::Decompress(std::span(*packed), std::size_t{1} << 20)->size(),
              std::size_t{1} << 20);
    try {
        ZipCompress::Decompress(std::span(*packed), (std::size_t{1} << 20) - 1);
        FAIL() << "no error past the limit";
    } catch (const PModule::CodecError& e) {
        // The byte form names bzip2 in its message, while the file form speaks of zip data.
        EXPECT_THAT(e.what(), testing::HasSubstr("bzip2 data decompresses to more than 1048575 bytes"));
    }
}

TEST(GZipCompressBounded, TheFileFormFailsThroughItsErrorPathAndLeavesTheDestination) {
    test::TempDir dir;
    const std::string src = dir / "zeros", gz = dir / "zeros.gz", out = dir / "out";
    test::WriteFile(src, std::string(1 << 16, '\0'));
    test::WriteFile(out, "old");
    ASSERT_TRUE(GZipCompress::Compress(src, gz));
    test::ConsoleCapture log;
    // The same overrun that throws in the byte form turns into false and a log line here.
    EXPECT_FALSE(GZipCompress::Decompress(gz, out, 1000));
    EXPECT_THAT(log.Text(),
                testing::HasSubstr("GZipCompress Decompress Error:The gzip data decompresses to more"));
    EXPECT_EQ(test::ReadFile(out), "old");
    EXPECT_TRUE(GZipCompress::Decompress(gz, out, 1 << 16));
    EXPECT_EQ(test::ReadFile(out).size(), std::size_t{1} << 16);
}

// The forms scripts reach name no bound: the limits table's applies to every one of them.
TEST(CompressLimits, EveryFormWithoutABoundOfItsOwnTakesTheLimitsTable) {
    test::TempDir dir;
    const std::string zeros(1 << 16, '\0');
    test::WriteFile(dir / "zeros", zeros);
    ASSERT_TRUE(GZipCompress::Compress(dir / "zeros", dir / "zeros.gz"));
    int err = 0;
    zip_t* z = zip_open((dir / "zeros.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    // As the buffer is not copied, the string must stay alive until the archive is closed on the
    // next line.
    ASSERT_GE(zip_file_add(z, "zeros", zip_source_buffer(z, zeros.data(), zeros.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    // The three decompressing forms of one codec, each with its own packed input. The file form
    // needs a separate file because ZipCompress reads an archive there.
    struct Case {
        std::string name, format, packedFile;
        base::BytesPtr packed;
        std::string packedText;
        base::BytesPtr (*bytes)(const base::BytesPtr&);
        std::string (*text)(const std::string&);
        bool (*file)(const std::string&, const std::string&);
    };
    // The type of each member picks the matching overload. All inputs are packed before any limit
    // is lowered, so just the decompression is put to the test.
    const Case cases[] = {
        {"GZipCompress", "gzip", "zeros.gz", GZipCompress::Compress(BytesOf(zeros)),
         GZipCompress::Compress(zeros), &GZipCompress::Decompress, &GZipCompress::Decompress,
         &GZipCompress::Decompress},
        {"ZipCompress", "zip", "zeros.zip", ZipCompress::Compress(BytesOf(zeros)),
         ZipCompress::Compress(zeros), &ZipCompress::Decompress, &ZipCompress::Decompress,
         &ZipCompress::Decompress},
    };
    test::WriteFile(dir / "out", "old");
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so the table is lowered anew for each codec and back to
        // normal afterwards.
        test::ScopedLimits limits({{"decompressedSize", std::int64_t{1000}}});
        EXPECT_THROW(c.bytes(c.packed), CodecError) << c.name;
        EXPECT_THROW(c.text(c.packedText), CodecError) << c.name;
        test::ConsoleCapture log;
        EXPECT_FALSE(c.file(dir / c.packedFile, dir / "out")) << c.name;
        EXPECT_THAT(log.Text(), HasSubstr(c.name + " Decompress Error:The " + c.format +
                                          " data decompresses to more than 1000"));
        EXPECT_EQ(test::ReadFile(dir / "out"), "old") << c.name;
    }
    // The same inputs now pass under the ordinary limits, which shows that the errors above came
    // from the lowered table and not from the data.
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes(c.packed)->size(), zeros.size()) << c.name;
        EXPECT_EQ(c.text(c.packedText), zeros) << c.name;
        EXPECT_TRUE(c.file(dir / c.packedFile, dir / "out")) << c.name;
        EXPECT_EQ(test::ReadFile(dir / "out"), zeros) << c.name;
    }
}
