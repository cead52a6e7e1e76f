/*
 * Checks the scrambler, the AES texts and encrypted integers, the digests, Base64 and the
 * registration for scripts. Keys come from a settings dictionary given to the engine, so tests
 * swap that dictionary to change or break them. AES, digest and Base64 results are compared with
 * command line tools run on temporary files, which ties the formats to those tools and not just to
 * a round trip. The scrambler has no such tool and is checked by its layout and by undoing it. The
 * tests therefore need a POSIX shell with openssl, xxhsum and the usual core utilities.
 */
#include "res/codec/PEncode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <thread>

#include "base/TypeRegistry.h"
#include "support/World.h"

using PModule::CodecError;
using PModule::PEncode;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Without PM_SOURCE_DIR the fixtures are looked up from the current folder, so the tests must then
// run from the source root.
std::string SourceDir() {
    const char* d = std::getenv("PM_SOURCE_DIR");
    return d ? d : ".";
}

// Top-level string members of a JSON settings file.
base::DictPtr LoadSettings(const std::string& path) {
    // Nested objects, numbers and other members that aren't strings are skipped, so they read as
    // absent in the tests. Text that isn't valid JSON throws from parse and fails the test.
    auto j = nlohmann::ordered_json::parse(test::ReadFile(path));
    auto d = base::MakeDict();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) d->Set(it.key(), it->get<std::string>());
    return d;
}

// Runs a shell command of the test's own making on temp files; its standard output.
std::string Shell(const std::string& cmd) {
    // Only standard output is collected; a tool's error messages go to the test's own error
    // stream.
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen failed: " + cmd);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the command and gives its exit status, so a failing tool stops the test and
    // its partial output is never compared.
    int rc = ::pclose(p);
    if (rc != 0) throw std::runtime_error("command failed: " + cmd);
    return out;
}

// The digest tools print the digest, blanks and the file name, and this keeps the digest. Text
// without a blank is returned whole, since substr takes npos as "to the end".
std::string FirstWord(const std::string& s) {
    return s.substr(0, s.find_first_of(" \t\n"));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Each byte is the
// low eight bits of one draw.
base::BytesPtr RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    auto b = base::MakeBytes(base::Bytes(n));
    for (auto& c : *b) c = static_cast<std::uint8_t>(rng());
    return b;
}

base::BytesPtr BytesOf(std::string_view s) {
    return base::MakeBytes(base::Bytes(s.begin(), s.end()));
}

std::string TextOf(const base::Bytes& b) {
    return std::string(b.begin(), b.end());
}

class PEncodeTest : public ::testing::Test {
protected:
    // The dictionary handed to the engine is also kept in the fixture, as the source of the
    // expected key bytes. Tests that need other keys give the engine a copy and leave this one as
    // loaded.
    void SetUp() override {
        settings = LoadSettings(SourceDir() + "/tests/fixtures/res/codec_settings.json");
        w.Engine().SetSettings(settings);
        scrambleKey = settings->Get("scrambleKey").AsString();
    }

    // The key and vector in hex, as the openssl tool takes them.
    std::string KeyHex() { return ToolHex(settings->Get("aesKey").AsString()); }
    std::string IVHex() { return ToolHex(settings->Get("aesIV").AsString()); }
    static std::string ToolHex(const std::string& base64) {
        // The -v keeps od from shortening repeated lines to a star, and tr joins the byte pairs
        // into the unbroken hex string that openssl takes for -K and -iv.
        return Shell("printf '%s' '" + base64 + "' | base64 -d | od -An -v -tx1 | tr -d ' \\n'");
    }

    test::World w;
    test::TempDir dir;
    base::DictPtr settings;
    std::string scrambleKey;
};

// ---- scrambler ----

TEST_F(PEncodeTest, EncryptWritesMarkerThenRepeatingKeyAndLeavesInputAlone) {
    // Zeros scramble to the key itself, so the layout is visible: byte 1024 uses key byte 0 again.
    auto zeros = base::MakeBytes(base::Bytes(2100, 0));
    auto enc = PEncode::Encrypt(zeros);
    // The output is the 6-byte marker followed by one byte for each input byte.
    ASSERT_EQ(enc->size(), 2106u);
    EXPECT_EQ(TextOf(base::Bytes(enc->begin(), enc->begin() + 6)), "%d^z%u");
    // Data byte i sits at 6 + i and uses key byte i % 1024, so byte 1024, at index 1030, is
    // scrambled with key byte 0.
    for (std::size_t i = 0; i < 2100; ++i)
        ASSERT_EQ((*enc)[6 + i], static_cast<std::uint8_t>(scrambleKey[i % 1024])) << i;
    EXPECT_EQ(*zeros, base::Bytes(2100, 0));
    EXPECT_NE(enc, zeros);
    EXPECT_TRUE(PEncode::IsEncrypt(enc));
}

TEST_F(PEncodeTest, DecryptUndoesEncryptForEverySize) {
    // The sizes lie around the marker length 6 and the key length 1024, where an index would be
    // off by one. 4097 runs through the key four times and then uses one more byte.
    for (std::size_t n : {1u, 5u, 6u, 7u, 1023u, 1024u, 1025u, 4097u}) {
        auto x = RandomBytes(n, static_cast<unsigned>(n));
        // A copy of the contents, as x only points to the array and would show the same change if
        // Encrypt or Decrypt wrote into it.
        auto copy = *x;
        auto dec = PEncode::Decrypt(PEncode::Encrypt(x));
        EXPECT_EQ(*dec, copy) << n;
        EXPECT_EQ(*x, copy) << n;
    }
}

TEST_F(PEncodeTest, DataNotLongerThanTheMarkerOrUnmarkedIsReturnedItself) {
    auto empty = base::MakeBytes();
    // Empty input becomes the bare marker, which is not longer than the marker and so doesn't
    // count as scrambled. Empty data therefore does not come back empty: Decrypt returns those 6
    // bytes.
    auto markerOnly = PEncode::Encrypt(empty);
    EXPECT_EQ(TextOf(*markerOnly), "%d^z%u");
    EXPECT_FALSE(PEncode::IsEncrypt(markerOnly));
    // This compares the pointers, not the contents: the caller gets the same array back and not a
    // copy, so changing the result changes the input too.
    EXPECT_EQ(PEncode::Decrypt(markerOnly), markerOnly);

    auto plain = BytesOf("print('hello')");
    EXPECT_FALSE(PEncode::IsEncrypt(plain));
    EXPECT_EQ(PEncode::Decrypt(plain), plain);
    // Differs from the marker only in its sixth byte, so a comparison that stopped one byte early
    // would take it for scrambled data.
    auto nearly = BytesOf("%d^z%Xmore");
    EXPECT_EQ(PEncode::Decrypt(nearly), nearly);

    // One data byte after the marker is scrambled data.
    auto one = PEncode::Encrypt(BytesOf("A"));
    EXPECT_TRUE(PEncode::IsEncrypt(one));
    EXPECT_EQ(TextOf(*PEncode::Decrypt(one)), "A");
}

// Encrypt does not look for an existing marker, so each call adds 6 bytes and a layer, and each
// Decrypt takes off just one. Callers that want a single layer have to ask IsEncrypt first.
TEST_F(PEncodeTest, EncryptingTwiceAddsASecondLayer) {
    auto x = BytesOf("layered content");
    auto twice = PEncode::Encrypt(PEncode::Encrypt(x));
    EXPECT_EQ(twice->size(), x->size() + 12);
    EXPECT_EQ(*PEncode::Decrypt(twice), *PEncode::Encrypt(x));
    EXPECT_EQ(*PEncode::Decrypt(PEncode::Decrypt(twice)), *x);
}

TEST_F(PEncodeTest, NullArraysRaise) {
    EXPECT_THROW(PEncode::IsEncrypt(base::BytesPtr()), CodecError);
    EXPECT_THROW(PEncode::Encrypt(base::BytesPtr()), CodecError);
    EXPECT_THROW(PEncode::Decrypt(base::BytesPtr()), CodecError);
}

TEST_F(PEncodeTest, FileFormsReadTheFileAndLeaveItUnchanged) {
    std::string plain = dir / "plain.lua.txt";
    test::WriteFile(plain, "return 42");
    EXPECT_FALSE(PEncode::IsEncrypt(plain));
    auto enc = PEncode::Encrypt(plain);
    ASSERT_TRUE(enc);
    EXPECT_EQ(test::ReadFile(plain), "return 42");
    EXPECT_EQ(TextOf(*PEncode::Decrypt(plain)), "return 42");

    std::string scrambled = dir / "scrambled.lua.txt";
    test::WriteFile(scrambled, TextOf(*enc));
    EXPECT_TRUE(PEncode::IsEncrypt(scrambled));
    EXPECT_EQ(TextOf(*PEncode::Decrypt(scrambled)), "return 42");
    // The file form scrambles an already scrambled file again, just as the array form does.
    EXPECT_EQ(*PEncode::Encrypt(scrambled), *PEncode::Encrypt(enc));
}

// The file forms turn a failure into a log line and a null or false result, where the array forms
// throw on null. A caller of IsEncrypt can't tell an unreadable file from an unscrambled one by
// the result alone.
TEST_F(PEncodeTest, UnreadableFilesLogTheirPrefixAndGiveNullOrFalse) {
    test::ConsoleCapture log;
    for (std::string path : {dir / "missing.txt", dir.Path()}) {
        log.Clear();
        EXPECT_FALSE(PEncode::IsEncrypt(path));
        EXPECT_EQ(PEncode::Encrypt(path), nullptr);
        EXPECT_EQ(PEncode::Decrypt(path), nullptr);
        auto lines = log.Lines();
        // One line for each of the three calls, in call order. The line from IsEncrypt carries the
        // Encrypt prefix, so the first two look alike.
        ASSERT_EQ(lines.size(), 3u) << path;
        EXPECT_THAT(lines[0], HasSubstr("PEncode Encrypt FilePathError:"));
        EXPECT_THAT(lines[1], HasSubstr("PEncode Encrypt FilePathError:"));
        EXPECT_THAT(lines[2], HasSubstr("PEncode Decrypt FilePathError:"));
        EXPECT_THAT(lines[2], HasSubstr(path));
    }
}

TEST_F(PEncodeTest, MissingOrMalformedKeysFailWithALineThatNeverShowsAKey) {
    std::string bad1023 = scrambleKey.substr(0, 1023);
    // 1022 characters and the two bytes of é make 1024 bytes again, so the length is right and
    // only the ASCII rule is broken.
    std::string nonAscii = scrambleKey.substr(0, 1022) + "\xC3\xA9";
    // Valid Base64 of 16 bytes, so it decodes well and fails only because the cipher is AES-256,
    // whose key has 32 bytes.
    std::string aes16 = PEncode::EncodeBase64(std::string(16, 'k'));
    // The two flags are separate because a bad scramble key must not stop AES, nor a bad AES key
    // or vector the scrambler.
    struct Case {
        const char* what;
        std::function<void(base::Dict&)> edit;
        bool scrambleFails;
        bool aesFails;
    };
    const Case cases[] = {
        {"no scramble key", [](base::Dict& d) { d.Erase("scrambleKey"); }, true, false},
        {"1023 characters", [&](base::Dict& d) { d.Set("scrambleKey", bad1023); }, true, false},
        {"not ASCII", [&](base::Dict& d) { d.Set("scrambleKey", nonAscii); }, true, false},
        {"scramble key not a text", [](base::Dict& d) { d.Set("scrambleKey", 5); }, true, false},
        {"no AES key", [](base::Dict& d) { d.Erase("aesKey"); }, false, true},
        {"AES key of 16 bytes", [&](base::Dict& d) { d.Set("aesKey", aes16); }, false, true},
        {"IV not Base64", [](base::Dict& d) { d.Set("aesIV", "not base64!"); }, false, true},
    };
    auto data = BytesOf("secret data");
    std::string path = dir / "data.bin";
    test::WriteFile(path, "secret data");
    for (const Case& c : cases) {
        // Edits a copy, so a broken key doesn't carry over into the next case and the good keys
        // remain at hand for the search in the log.
        auto s = std::make_shared<base::Dict>(*settings);
        c.edit(*s);
        w.Engine().SetSettings(s);
        // A new capture for each case, so a line logged by an earlier case can't satisfy the
        // checks.
        test::ConsoleCapture log;
        if (c.scrambleFails) {
            EXPECT_THROW(PEncode::Encrypt(data), CodecError) << c.what;
            // With the file itself readable, the key error is caught inside the file form: it
            // gives null and logs the settings line as well as the usual file line.
            EXPECT_EQ(PEncode::Encrypt(path), nullptr) << c.what;
            EXPECT_THAT(log.Text(), HasSubstr("PEncode Settings Error:")) << c.what;
            EXPECT_THAT(log.Text(), HasSubstr("PEncode Encrypt FilePathError:")) << c.what;
            // Unmarked data needs no key.
            EXPECT_EQ(PEncode::Decrypt(data), data);
        } else {
            EXPECT_NO_THROW(PEncode::Encrypt(data)) << c.what;
        }
        if (c.aesFails) {
            EXPECT_THROW(PEncode::AesEncrypt("1"), CodecError) << c.what;
            EXPECT_THAT(log.Text(), HasSubstr("PEncode Settings Error:")) << c.what;
        } else {
            EXPECT_NO_THROW(PEncode::AesEncrypt("1")) << c.what;
        }
        std::string text = log.Text();
        // Both the good keys and the malformed ones are searched for, since an error message could
        // quote the very value it rejects.
        for (const auto& key : {scrambleKey, bad1023, settings->Get("aesKey").AsString(),
                                settings->Get("aesIV").AsString(), aes16})
            EXPECT_EQ(text.find(key), std::string::npos) << c.what;
    }
}

// Eight threads make 200 round trips each over one shared input. Mismatches are counted in an
// atomic and checked after the joins, so the expectation runs once on the main thread.
TEST_F(PEncodeTest, ScramblerIsSafeFromManyThreads) {
    auto x = RandomBytes(3000, 7);
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (*PEncode::Decrypt(PEncode::Encrypt(x)) != *x) ++bad;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad, 0);
}

// The arguments are an array and offset, a second array and offset, then a count. From offset 2
// both arrays hold "cde", so three bytes match, and the fourth pair, f against X, does not.
TEST_F(PEncodeTest, CompareBypeArr) {
    auto a = BytesOf("abcdef");
    auto b = BytesOf("xxcdeX");
    EXPECT_TRUE(PEncode::CompareBypeArr(a, 2, b, 2, 3));
    EXPECT_FALSE(PEncode::CompareBypeArr(a, 2, b, 2, 4));
    EXPECT_TRUE(PEncode::CompareBypeArr(a, 0, a, 0, 6));
    EXPECT_TRUE(PEncode::CompareBypeArr(a, 0, b, 0, 0));
    // A count of zero or less is true before the arrays are looked at, so even null passes.
    EXPECT_TRUE(PEncode::CompareBypeArr(nullptr, 0, nullptr, 0, -3));
    // A difference before the end of an array decides; running out of an array raises.
    EXPECT_FALSE(PEncode::CompareBypeArr(a, 0, b, 0, 100));
    // Four equal bytes, c to f, are left from offset 2, so the fifth step runs off the end and
    // raises.
    EXPECT_THROW(PEncode::CompareBypeArr(a, 2, a, 2, 5), CodecError);
    EXPECT_THROW(PEncode::CompareBypeArr(a, -1, b, 0, 1), CodecError);
    // Offset plus one would not fit in an int here, and the call still has to raise instead of
    // reading at a wrapped index.
    EXPECT_THROW(PEncode::CompareBypeArr(a, INT_MAX, b, INT_MAX, 2), CodecError);
    EXPECT_THROW(PEncode::CompareBypeArr(nullptr, 0, b, 0, 1), CodecError);
}

// ---- AES ----

TEST_F(PEncodeTest, AesTextsMatchTheOpensslTool) {
    // The lengths exercise the padding: 16 bytes fill a block exactly and so get a whole extra
    // block, and the empty text becomes one block of padding. The Japanese text and the emoji show
    // that the UTF-8 bytes are what is encrypted.
    const std::string texts[] = {
        "", "1", "hello world", "exactly 16 bytes", "日本語のテキスト 🎮", std::string(1000, 'z')};
    for (const std::string& text : texts) {
        std::string in = dir / "plain.txt";
        test::WriteFile(in, text);
        std::string tool = FirstWord(Shell("openssl enc -aes-256-cbc -K " + KeyHex() + " -iv " + IVHex() +
                                           " -base64 -A -in '" + in + "'"));
        EXPECT_EQ(PEncode::AesEncrypt(text), tool) << text;
        if (!text.empty()) {
            EXPECT_EQ(PEncode::AesDecrypt(tool), text);
        }
        std::string back = dir / "cipher.txt";
        test::WriteFile(back, PEncode::AesEncrypt(text) + "\n");
        // The other direction: the tool, given the same key and vector, reads what AesEncrypt
        // wrote.
        EXPECT_EQ(Shell("openssl enc -d -aes-256-cbc -K " + KeyHex() + " -iv " + IVHex() +
                        " -base64 -A -in '" + back + "'"),
                  text);
    }
}

TEST_F(PEncodeTest, AesDecryptOfEmptyLogsAndBadCipherTextRaises) {
    test::ConsoleCapture log;
    EXPECT_EQ(PEncode::AesDecrypt(""), "");
    EXPECT_THAT(log.Text(), HasSubstr("PEncode AesDecrypt Error"));
    // The empty text that AesDecrypt gives back is not a number, so it counts as 0. Empty input
    // thus looks like an encrypted zero, while damaged cipher text raises.
    EXPECT_EQ(PEncode::AesDecryptNum(""), 0);
    EXPECT_THROW(PEncode::AesDecrypt("not base64"), CodecError);
    // 16 bytes make one whole block, so this gets as far as decrypting and fails on the padding.
    // The 5 bytes of "short" fail earlier, not being a multiple of 16.
    EXPECT_THROW(PEncode::AesDecrypt(PEncode::EncodeBase64("0123456789abcdef")), CodecError);  // padding
    EXPECT_THROW(PEncode::AesDecrypt(PEncode::EncodeBase64("short")), CodecError);             // not a block
    EXPECT_THROW(PEncode::AesAdd("not base64", 1), CodecError);
}

TEST_F(PEncodeTest, GeneratedKeysAreFreshAndUsable) {
    std::string k1, v1, k2, v2;
    PEncode::GenerateAESKeyAndIV(k1, v1);
    PEncode::GenerateAESKeyAndIV(k2, v2);
    EXPECT_EQ(k1.size(), 44u);  // Base64 of 32 bytes
    EXPECT_EQ(v1.size(), 24u);  // of 16 bytes
    EXPECT_NE(k1, k2);
    EXPECT_NE(v1, v2);
    auto s = std::make_shared<base::Dict>(*settings);
    s->Set("aesKey", k1);
    s->Set("aesIV", v1);
    // Must be encrypted before the new settings go in, as it stands for the old key and vector.
    std::string before = PEncode::AesEncrypt("7");
    w.Engine().SetSettings(s);
    EXPECT_NE(PEncode::AesEncrypt("7"), before);
    EXPECT_EQ(PEncode::AesDecryptNum(PEncode::AesEncrypt("7")), 7);
}

// The operations take and return cipher text; only D turns a result back into a number. Which
// operand is encrypted follows from the argument types, so AesDiv(7, E(2)) is 7 / 2 and
// AesDiv(E(9), 4) is 9 / 4.
TEST_F(PEncodeTest, EncryptedArithmeticWrapsAndTruncates) {
    auto E = [](int v) { return PEncode::AesEncryptNum(v); };
    auto D = [](const std::string& c) { return PEncode::AesDecryptNum(c); };
    struct Case {
        const char* what;
        std::string result;
        int expected;
    };
    // Results keep the low 32 bits: 65536 * 65536 is 2 to the 32nd and leaves 0. Division
    // truncates as in C++, so -7 by 2 gives -3 with remainder -1. Dividing by zero gives 0 and its
    // remainder is the dividend, with no error raised. INT_MIN by -1 has no int result and is
    // undefined in plain C++, so it needs its own answer: INT_MIN, remainder 0.
    const Case cases[] = {
        {"add", PEncode::AesAdd(E(40), 2), 42},
        {"add wraps", PEncode::AesAdd(E(INT_MAX), 1), INT_MIN},
        {"sub", PEncode::AesSub(5, E(9)), -4},
        {"sub wraps", PEncode::AesSub(INT_MIN, E(1)), INT_MAX},
        {"mul", PEncode::AesMul(E(-6), 7), -42},
        {"mul wraps", PEncode::AesMul(E(65536), 65536), 0},
        {"div num by value", PEncode::AesDiv(7, E(2)), 3},
        {"div truncates toward zero", PEncode::AesDiv(-7, E(2)), -3},
        {"div by zero", PEncode::AesDiv(7, E(0)), 0},
        {"div value by num", PEncode::AesDiv(E(9), 4), 2},
        {"div value by zero", PEncode::AesDiv(E(9), 0), 0},
        {"smallest by -1", PEncode::AesDiv(E(INT_MIN), -1), INT_MIN},
        {"remainder", PEncode::AesDivRemainder(7, E(3)), 1},
        {"remainder of negative", PEncode::AesDivRemainder(-7, E(2)), -1},
        {"remainder by zero", PEncode::AesDivRemainder(7, E(0)), 7},
        {"value remainder", PEncode::AesDivRemainder(E(10), 4), 2},
        {"value remainder by zero", PEncode::AesDivRemainder(E(10), 0), 10},
        {"smallest remainder -1", PEncode::AesDivRemainder(E(INT_MIN), -1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(D(c.result), c.expected) << c.what;

    EXPECT_EQ(PEncode::AesCompare(E(9), 5), 1);
    EXPECT_EQ(PEncode::AesCompare(E(5), 9), -1);
    EXPECT_EQ(PEncode::AesCompare(E(5), 5), 0);
    EXPECT_EQ(PEncode::AesCompare(E(-1), E(3)), -1);
    EXPECT_EQ(PEncode::AesCompare(E(3), E(-1)), 1);
    EXPECT_EQ(PEncode::AesCompare(E(3), E(3)), 0);
}

// Blanks around the number and a sign are accepted; anything else that isn't a whole int gives 0.
// 2147483648, one above INT_MAX, also gives 0 and does not wrap as the arithmetic does. A result
// of 0 therefore doesn't prove that a zero was stored.
TEST_F(PEncodeTest, DecryptNumReadsDecimalIntsOnly) {
    const std::pair<const char*, int> cases[] = {
        {"123", 123},
        {" -45 ", -45},
        {"+7", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"12a", 0},
        {"1.5", 0},
        {"abc", 0},
        {" ", 0},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(PEncode::AesDecryptNum(PEncode::AesEncrypt(text)), expected) << text;
    EXPECT_EQ(PEncode::AesDecryptNum(PEncode::AesEncryptNum(-12345)), -12345);
}

// ---- digests ----

TEST_F(PEncodeTest, DigestsMatchTheStandardTools) {
    // Four bytes more than 1 MiB, so a file read in pieces has to carry the digest's state over to
    // a short last piece.
    std::string chunkPlus = std::string(1 << 20, 'q') + "tail";
    auto big = RandomBytes((5u << 19) + 7, 3);  // 2.5 MB and a bit: several read chunks
    const std::string contents[] = {"", "abc", "héllo wörld\n", chunkPlus, TextOf(*big)};
    for (const std::string& c : contents) {
        std::string path = dir / "data.bin";
        test::WriteFile(path, c);
        std::string md5 = FirstWord(Shell("md5sum '" + path + "'"));
        std::string sha1 = FirstWord(Shell("sha1sum '" + path + "'"));
        // -H0 selects the 32-bit xxHash, which the tool prints as eight hex digits.
        std::string xxh = FirstWord(Shell("xxhsum -H0 '" + path + "'"));
        char hex[9];
        auto bytes = BytesOf(c);
        EXPECT_EQ(PEncode::MD5File(path), md5);
        EXPECT_EQ(PEncode::MD5Byte(bytes), md5);
        EXPECT_EQ(PEncode::MD5Str(c), md5);
        EXPECT_EQ(PEncode::SHA1File(path), sha1);
        EXPECT_EQ(PEncode::SHA1Str(c), sha1);
        // %08x keeps leading zeros as the tool does, and the buffer of 9 holds the eight digits
        // and the terminator.
        std::snprintf(hex, sizeof hex, "%08x", PEncode::XXHashFile(path));
        EXPECT_EQ(hex, xxh);
        std::snprintf(hex, sizeof hex, "%08x", PEncode::XXHashByte(bytes));
        EXPECT_EQ(hex, xxh);
        EXPECT_EQ(PEncode::XXHashStr(c), PEncode::XXHashByte(bytes));
    }
    // The 32-bit xxHash of no data with seed 0, which pins the seed without the help of the tool.
    EXPECT_EQ(PEncode::XXHashStr(""), 0x02CC5D05u);
}

// A digest byte below 16 printed without padding would lose a digit, giving 31 characters for MD5
// in place of 32.
TEST_F(PEncodeTest, DigestTextsKeepLeadingZeros) {
    const std::regex md5Form("[0-9a-f]{32}"), sha1Form("[0-9a-f]{40}");
    int leadingZeros = 0;
    for (int i = 0; i < 64; ++i) {
        std::string s = "n" + std::to_string(i);
        std::string md5 = PEncode::MD5Str(s), sha1 = PEncode::SHA1Str(s);
        EXPECT_TRUE(std::regex_match(md5, md5Form)) << md5;
        EXPECT_TRUE(std::regex_match(sha1, sha1Form)) << sha1;
        if (md5[0] == '0') {
            ++leadingZeros;
            std::string path = dir / "z.txt";
            test::WriteFile(path, s);
            EXPECT_EQ(md5, FirstWord(Shell("md5sum '" + path + "'")));
        }
    }
    // Shows that the 64 inputs really include a digest starting with 0; otherwise the comparison
    // with the tool would never have run.
    EXPECT_GT(leadingZeros, 0);
}

TEST_F(PEncodeTest, DigestFailuresRaiseWithTheirMessages) {
    // The message has to be longer than the prefix, so the cause must follow it. Unlike the
    // scrambler's file forms, the digest functions throw on a bad path and do not return an empty
    // digest.
    auto expectRaise = [](auto f, const std::string& prefix) {
        try {
            f();
            ADD_FAILURE() << "no error for " << prefix;
        } catch (const CodecError& e) {
            EXPECT_THAT(e.what(), StartsWith(prefix));
            EXPECT_GT(std::string(e.what()).size(), prefix.size());
        }
    };
    // A missing file and a folder are different failures: Linux lets a folder be opened for
    // reading and refuses only the read.
    for (std::string path : {dir / "missing.bin", dir.Path()}) {
        expectRaise([&] { PEncode::MD5File(path); }, "MD5File() fail, error:");
        expectRaise([&] { PEncode::SHA1File(path); }, "SHA1File() fail, error:");
        expectRaise([&] { PEncode::XXHashFile(path); }, "XXHashFile() fail, error:");
    }
    expectRaise([] { PEncode::XXHashByte(base::BytesPtr()); }, "XXHashByte() fail, error:");
    EXPECT_THROW(PEncode::MD5Byte(base::BytesPtr()), CodecError);
}

TEST_F(PEncodeTest, Base64OfUtf8Text) {
    // One, two and three bytes cover the endings with two, one and no padding signs. é is a single
    // character but two UTF-8 bytes, hence one sign.
    const std::pair<const char*, const char*> known[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"é", "w6k="},
    };
    for (auto [plain, coded] : known) {
        EXPECT_EQ(PEncode::EncodeBase64(plain), coded);
        EXPECT_EQ(PEncode::DecodeBase64(coded), plain);
    }
    std::string path = dir / "t.txt";
    std::string text = "日本語 and more text that is long enough to wrap in the tool's output ............";
    test::WriteFile(path, text);
    std::string tool = Shell("base64 -w0 '" + path + "'");
    EXPECT_EQ(PEncode::EncodeBase64(text), tool);
    // Without -w0 the tool breaks its output into lines of 76 characters, and decoding has to skip
    // those breaks.
    EXPECT_EQ(PEncode::DecodeBase64(Shell("base64 '" + path + "'")), text);  // with line breaks
    EXPECT_EQ(PEncode::DecodeBase64(" Zm9v\r\nYmFy\t"), "foobar");
    // The result is text, so bytes that aren't UTF-8 are replaced and can't be recovered; this
    // form does not suit binary data.
    EXPECT_EQ(PEncode::DecodeBase64("/w=="), "\xEF\xBF\xBD");  // a lone 0xFF byte reads as U+FFFD
    // In turn: a length that is no multiple of four, padding inside a group, surplus padding
    // twice, and characters outside the alphabet twice. Only white space is skipped.
    for (const char* bad : {"Zm9", "Zm=v", "Zm9v=", "Zg===", "@@@@", "Zm9v!A=="})
        EXPECT_THROW(PEncode::DecodeBase64(bad), CodecError) << bad;
}

// ---- registration and deployment settings ----

TEST_F(PEncodeTest, RegisteredForScripts) {
    PModule::RegisterCodecTypes();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* t = reg.FindByFullName("PModule.PEncode");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, base::TypeKind::Static);
    // Picks the overload from the argument values, as a script call would. The arguments are
    // returned beside the result because Invoke writes out parameters back into them.
    auto call = [&](const char* name, std::vector<base::Value> args) {
        auto m = base::SelectOverload(t->FindMethods(name, base::Bind::Static | base::Bind::Public), args);
        if (!m) throw std::runtime_error(std::string("no overload of ") + name);
        base::Value r = m->Invoke(base::Value(), std::span<base::Value>(args));
        return std::make_pair(r, args);
    };
    EXPECT_EQ(call("MD5Str", {"abc"}).first.AsString(), "900150983cd24fb0d6963f7d28e17f72");
    auto enc = call("Encrypt", {BytesOf("x")}).first;
    ASSERT_TRUE(enc.IsBytes());
    EXPECT_TRUE(call("IsEncrypt", {enc}).first.AsBool());
    // The file forms take files of the data folders only.
    EXPECT_THROW(call("IsEncrypt", {dir / "missing"}), std::runtime_error);
    // Both orders of AesDiv give 9 / 2 = 4 whichever operand is encrypted. A text and a number in
    // the wrong overload would not.
    EXPECT_EQ(call("AesDecryptNum", {call("AesDiv", {PEncode::AesEncryptNum(9), 2}).first}).first.AsInt(), 4);
    EXPECT_EQ(call("AesDecryptNum", {call("AesDiv", {9, PEncode::AesEncryptNum(2)}).first}).first.AsInt(), 4);
    // The two empty texts are placeholders for the out parameters, and the key and vector are read
    // from the returned arguments.
    auto [none, out] = call("GenerateAESKeyAndIV", {"", ""});
    EXPECT_EQ(out[0].AsString().size(), 44u);
    EXPECT_EQ(out[1].AsString().size(), 24u);
    // Read as 64 bits because the hash is unsigned and its upper half would not fit in an int.
    EXPECT_EQ(call("XXHashStr", {""}).first.AsInt64(), 0x02CC5D05);
    for (const char* name : {"PModule.ZipCompress", "PModule.GZipCompress"}) {
        const base::TypeInfo* c = reg.FindByFullName(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->kind, base::TypeKind::Static);
        EXPECT_EQ(c->FindMethods("Compress", base::Bind::Static | base::Bind::Public).size(), 3u);
        EXPECT_EQ(c->FindMethods("Decompress", base::Bind::Static | base::Bind::Public).size(), 3u);
    }
}

// Only round trips are checked, not fixed cipher texts, so the demo keys may be replaced as long
// as they keep the required lengths and forms.
TEST_F(PEncodeTest, DemoDeploymentCarriesUsableKeys) {
    auto demo = LoadSettings(SourceDir() + "/content/demo/settings.json");
    EXPECT_EQ(demo->Get("productName").AsString(), "PModule Demo");
    w.Engine().SetSettings(demo);
    auto x = BytesOf("demo");
    EXPECT_EQ(*PEncode::Decrypt(PEncode::Encrypt(x)), *x);
    EXPECT_EQ(PEncode::AesDecrypt(PEncode::AesEncrypt("demo")), "demo");
}

}  // namespace
