/*
 * Exercises the asynchronous file calls of PFileCtr on real files: reads, binary and JSON writes,
 * copies and moves. Calls that return a task are mostly driven with Complete or StepUntil on the
 * test thread, after which the task's state, its result and the files on disk are compared.
 * CopyFile and MoveFile, called directly, report their code from a worker thread, so those tests
 * block on a CodeProbe instead of running frames. A copy started through the type registry, as a
 * script would do it, gets its callback on the main thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "base/TypeRegistry.h"
#include "res/FileTestSupport.h"

namespace {

using filetest::Exists;
using filetest::FileFixture;
using filetest::HiddenFiles;
using PModule::PFileCtr;
using PModule::PFileTaskPtr;
namespace fs = std::filesystem;

// Parentheses pick the count-and-value constructor: Bytes(10, 'n') holds ten bytes of 'n', where
// braces would mean a list of two elements.
base::BytesPtr Bytes(std::size_t n, std::uint8_t fill) {
    return base::MakeBytes(base::Bytes(n, fill));
}

// The result code a copy or move callback received, with the thread it ran on.
struct CodeProbe {
    // The promise must stay declared before the future, because members are initialized in
    // declaration order and the future is taken from the promise.
    std::promise<std::pair<int, std::thread::id>> promise;
    std::future<std::pair<int, std::thread::id>> future = promise.get_future();
    // The callback holds a pointer to this probe, so the probe must stay in place until the
    // callback has run. A second call would make set_value throw, so a probe serves one operation.
    PFileCtr::ResultCallback Callback() {
        return [this](int r) { promise.set_value({r, std::this_thread::get_id()}); };
    }
    // Blocks the test thread without running frames, so it suits only callbacks that arrive from
    // another thread.
    std::pair<int, std::thread::id> Get() {
        // A hang guard only; nothing here depends on timing.
        EXPECT_EQ(future.wait_for(std::chrono::minutes(1)), std::future_status::ready);
        // get() moves the pair out and leaves the future invalid, so Get may be called once per
        // probe.
        return future.get();
    }
};

struct FileTaskTest : FileFixture {};

TEST_F(FileTaskTest, ReadBinaryAsyncCompletesOnTheMainThreadInALaterFrame) {
    test::WriteFile(P("r/data.bin"), "payload");
    // With only the owner's read bit set, an open that also asked for write access would be
    // refused to an ordinary user.
    fs::permissions(P("r/data.bin"), fs::perms::owner_read, fs::perm_options::replace);
    PFileTaskPtr t = PFileCtr::ReadBinaryAsync(P("r/data.bin"));
    // The completion is posted to the dispatcher, so nothing completes before a frame runs.
    for (int i = 0; i < 1000000 && PModule::PMTDispatcher::Pending() == 0; ++i) std::this_thread::yield();
    // This thread has run no frame since the call, so the task is still open even if the worker
    // has already posted its completion. The loop above gives the worker time to do so; its bound
    // keeps it from spinning forever.
    EXPECT_FALSE(t->IsCompleted());
    ASSERT_TRUE(Complete(t));
    EXPECT_FALSE(t->HasFailed());
    auto b = t->Result().AsBytes();
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->begin(), b->end()), "payload");
}

// Three outcomes that callers must tell apart: a missing file completes normally with a null
// result, an empty file gives a buffer of length zero, and a file that cannot be opened fails the
// task with its path in the error text.
TEST_F(FileTaskTest, ReadBinaryAsyncOfMissingEmptyAndUnreadableFiles) {
    PFileTaskPtr missing = PFileCtr::ReadBinaryAsync(P("nothing"));
    EXPECT_TRUE(missing->IsCompleted());  // at once
    EXPECT_TRUE(missing->Result().IsNull());
    test::WriteFile(P("empty.bin"), "");
    PFileTaskPtr empty = PFileCtr::ReadBinaryAsync(P("empty.bin"));
    ASSERT_TRUE(Complete(empty));
    // The pointer is checked first because the next line dereferences it; a null here would mean
    // the empty file was treated like a missing one.
    ASSERT_TRUE(empty->Result().AsBytes());
    EXPECT_TRUE(empty->Result().AsBytes()->empty());
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        test::WriteFile(P("secret.bin"), "x");
        fs::permissions(P("secret.bin"), fs::perms::none, fs::perm_options::replace);
        PFileTaskPtr denied = PFileCtr::ReadBinaryAsync(P("secret.bin"));
        ASSERT_TRUE(Complete(denied));
        EXPECT_TRUE(denied->HasFailed());
        EXPECT_NE(denied->Error().find("secret.bin"), std::string::npos);
    }
}

TEST_F(FileTaskTest, WriteBinaryAsyncReplacesTheFileBeforeTheCallback) {
    // The old content is longer than the new on purpose: 100 bytes against 10. Overwriting in
    // place without truncation would leave a size of 100 and trailing 'o' characters, which the
    // checks on seen and on the file size would catch.
    test::WriteFile(P("w/f.bin"), std::string(100, 'o'));
    auto buffer = Bytes(10, 'n');
    int calls = 0;
    std::string seen;
    std::thread::id cbThread;
    // The lambda refers to locals of this test, so the task has to complete before they go out of
    // scope.
    PFileTaskPtr t = PFileCtr::WriteBinaryAsync(P("w/f.bin"), buffer, [&](base::BytesPtr b) {
        ++calls;
        // Compares pointers, not contents: the callback receives the very buffer that was passed
        // in.
        EXPECT_EQ(b, buffer);
        seen = test::ReadFile(P("w/f.bin"));  // the file is complete and closed by now
        cbThread = std::this_thread::get_id();
    });
    ASSERT_TRUE(Complete(t));
    EXPECT_FALSE(t->HasFailed());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::string(10, 'n'));
    // Unlike the direct CopyFile and MoveFile calls below, the write callback runs on the thread
    // that runs the frames.
    EXPECT_EQ(cbThread, std::this_thread::get_id());
    EXPECT_EQ(fs::file_size(P("w/f.bin")), 10u);
    EXPECT_EQ(HiddenFiles(P("w")), 0);
    // Into a folder that does not exist yet.
    PFileTaskPtr t2 = PFileCtr::WriteBinaryAsync(P("new/deeper/g.bin"), buffer);
    ASSERT_TRUE(Complete(t2));
    EXPECT_EQ(fs::file_size(P("new/deeper/g.bin")), 10u);
}

// Failed binary writes are not reported through the task. It completes without the failed flag,
// and the caller learns of the failure from the null passed to the callback and from the logged
// line.
TEST_F(FileTaskTest, WriteBinaryAsyncFailuresCallBackWithNullOnce) {
    test::WriteFile(P("blocker"), "a file where a folder should be");
    struct Case {
        std::string path;
        base::BytesPtr buffer;
    } cases[] = {
        {P("blocker/x.bin"), Bytes(3, 1)},  // the folder cannot be made
        {P("ok/x.bin"), nullptr},           // no buffer
        {"bare.bin", Bytes(3, 1)},          // no folder part
    };
    for (const Case& c : cases) {
        test::ConsoleCapture log;
        int calls = 0;
        // Starts as a non-null buffer, so that the null expected below can only have come from the
        // callback.
        base::BytesPtr got = Bytes(1, 0);
        PFileTaskPtr t = PFileCtr::WriteBinaryAsync(c.path, c.buffer, [&](base::BytesPtr b) {
            ++calls;
            got = b;
        });
        ASSERT_TRUE(Complete(t));
        // Runs what is still queued after completion, so a second callback would be counted before
        // calls is compared with 1.
        Drain();
        EXPECT_FALSE(t->HasFailed()) << c.path;
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(got, nullptr) << c.path;
        EXPECT_NE(log.Text().find("WriteBinaryAsync error:"), std::string::npos) << c.path;
    }
    // This path is relative, so the file would have appeared in the working directory and not
    // under P.
    EXPECT_FALSE(Exists("bare.bin"));
}

// Three saves to one path: the first creates the file, the second has equal text, the third
// changes n from 3 to 4. The callback runs for all of them, including the skipped one, so calls
// goes 1, 2, 3.
TEST_F(FileTaskTest, Save2JsonFileAsyncSkipsAFileThatAlreadyHoldsTheText) {
    auto data = base::Value(base::MakeDict({{"name", "demo"}, {"n", 3}}));
    int calls = 0;
    {
        test::ConsoleCapture log;
        PFileTaskPtr t = PFileCtr::Save2JsonFileAsync(P("s/cfg.json"), data, [&] { ++calls; });
        ASSERT_TRUE(Complete(t));
        EXPECT_FALSE(t->HasFailed());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(test::ReadFile(P("s/cfg.json")), R"({"name":"demo","n":3})");
        // With no earlier file there is nothing to compare against, so the line with the two
        // digests is not logged.
        EXPECT_EQ(log.Text().find("Save2JsonFileAsync datain:"), std::string::npos);
    }
    // Taken between the first and second save; an unchanged time afterwards shows that the file
    // was not rewritten with the same text.
    auto before = fs::last_write_time(P("s/cfg.json"));
    {
        test::ConsoleCapture log;
        PFileTaskPtr t = PFileCtr::Save2JsonFileAsync(P("s/cfg.json"), data, [&] { ++calls; });
        // No frame has run since the call, so both the completion and the callback happened inside
        // Save2JsonFileAsync itself.
        EXPECT_TRUE(t->IsCompleted());  // nothing to write
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(fs::last_write_time(P("s/cfg.json")), before);
    {
        test::ConsoleCapture log;
        auto changed = base::Value(base::MakeDict({{"name", "demo"}, {"n", 4}}));
        PFileTaskPtr t = PFileCtr::Save2JsonFileAsync(P("s/cfg.json"), changed, [&] { ++calls; });
        ASSERT_TRUE(Complete(t));
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(test::ReadFile(P("s/cfg.json")), R"({"name":"demo","n":4})");
        std::string text = log.Text();
        // The digest of the new text comes first, then that of the text already in the file. The
        // flag true makes CreateMD5 hash the string itself and not a file of that name.
        EXPECT_NE(
            text.find("Save2JsonFileAsync datain:" + PFileCtr::CreateMD5(R"({"name":"demo","n":4})", true) +
                      ",datainFile:" + PFileCtr::CreateMD5(R"({"name":"demo","n":3})", true) +
                      ",path:" + P("s/cfg.json")),
            std::string::npos)
            << text;
    }
}

// CreateMD5 counts a character outside ASCII as "?", so both texts have the same digest. Deciding
// by digest alone would skip this write and lose the change.
TEST_F(FileTaskTest, Save2JsonFileAsyncWritesNewTextThatOnlyDiffersOutsideAscii) {
    // The file holds "a?b"; the new text holds "aéb". Their ASCII forms agree, their bytes do not.
    test::WriteFile(P("u/t.json"), "\"a?b\"");
    // The literal is split because a hex escape takes every hex digit that follows: "\xA9b" would
    // be read as one escape and swallow the b.
    PFileTaskPtr t = PFileCtr::Save2JsonFileAsync(P("u/t.json"), std::string("a\xC3\xA9"
                                                                             "b"));
    ASSERT_TRUE(Complete(t));
    EXPECT_NE(test::ReadFile(P("u/t.json")), "\"a?b\"");
    // The expected text comes from the serializer, so the test does not depend on whether it
    // escapes the character or writes it as UTF-8.
    EXPECT_EQ(test::ReadFile(P("u/t.json")), PModule::PDataParse::JSONStringifyLit(std::string("a\xC3\xA9"
                                                                                               "b")));
}

// The opposite contract to WriteBinaryAsync: here the task itself fails and carries the error
// text, and the callback is not run. Code that relies on the callback alone would not notice the
// failure.
TEST_F(FileTaskTest, Save2JsonFileAsyncErrorsFaultTheTaskWithoutCallingBack) {
    test::WriteFile(P("blocker"), "x");
    int calls = 0;
    PFileTaskPtr t = PFileCtr::Save2JsonFileAsync(P("blocker/x.json"), 1, [&] { ++calls; });
    ASSERT_TRUE(Complete(t));
    EXPECT_TRUE(t->HasFailed());
    EXPECT_FALSE(t->Error().empty());
    // Gives a late callback the chance to run before the count is checked.
    Drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(FileTaskTest, CopyFileCallsBackOnAWorkerThread) {
    test::WriteFile(P("c/src.bin"), std::string(10000, 'z'));
    CodeProbe probe;
    PFileCtr::CopyFile(P("c/src.bin"), P("c/dst.bin"), probe.Callback());
    auto [code, thread] = probe.Get();
    EXPECT_EQ(code, 1);
    // The caller's thread only waits here, so the code must have been delivered without a frame
    // being run.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(test::ReadFile(P("c/dst.bin")), std::string(10000, 'z'));
    EXPECT_EQ(test::ReadFile(P("c/src.bin")), std::string(10000, 'z'));
    EXPECT_EQ(HiddenFiles(P("c")), 0);
}

// Each refusal gives code 0 through the callback, still on a worker thread, plus a logged line.
// The checks after the loop show that the existing destination kept its text and that nothing was
// created for the missing source.
TEST_F(FileTaskTest, CopyFileNeverReplacesAnExistingFile) {
    test::WriteFile(P("c/src.bin"), "new");
    test::WriteFile(P("c/dst.bin"), "existing");
    struct Case {
        std::string src, dst;
    } cases[] = {
        {P("c/src.bin"), P("c/dst.bin")},    // the destination exists
        {P("c/missing"), P("c/other.bin")},  // no source
        {P("c/src.bin"), P("nofolder/x")},   // no destination folder
    };
    for (const Case& c : cases) {
        test::ConsoleCapture log;
        // A fresh probe for each case, since its promise can be fulfilled only once.
        CodeProbe probe;
        PFileCtr::CopyFile(c.src, c.dst, probe.Callback());
        auto [code, thread] = probe.Get();
        EXPECT_EQ(code, 0) << c.dst;
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_NE(log.Text().find("CopyFile Error:"), std::string::npos) << c.dst;
    }
    EXPECT_EQ(test::ReadFile(P("c/dst.bin")), "existing");
    EXPECT_FALSE(Exists(P("c/other.bin")));
    EXPECT_EQ(HiddenFiles(P("c")), 0);
}

// A move overwrites an existing destination, where CopyFile refuses to.
TEST_F(FileTaskTest, MoveFileReplacesTheDestination) {
    test::WriteFile(P("m/src.txt"), "moved");
    test::WriteFile(P("m/dst.txt"), "old");
    CodeProbe probe;
    PFileCtr::MoveFile(P("m/src.txt"), P("m/dst.txt"), probe.Callback());
    auto [code, thread] = probe.Get();
    EXPECT_EQ(code, 1);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(test::ReadFile(P("m/dst.txt")), "moved");
    EXPECT_FALSE(Exists(P("m/src.txt")));
    // Onto itself: nothing is lost.
    PFileTaskPtr self = PFileCtr::InternalMoveToAsync(P("m/dst.txt"), P("m/dst.txt"));
    // Checked without running a frame: moving a file onto itself is already complete on return and
    // counts as success with code 1.
    ASSERT_TRUE(self->IsCompleted());
    EXPECT_EQ(self->Result().AsInt(), 1);
    EXPECT_EQ(test::ReadFile(P("m/dst.txt")), "moved");
}

TEST_F(FileTaskTest, AFailedMoveKeepsBothFiles) {
    test::WriteFile(P("m/src.txt"), "source");
    fs::create_directories(P("m/dst/inner"));  // a non-empty folder cannot be replaced by a file
    test::ConsoleCapture log;
    CodeProbe probe;
    PFileCtr::MoveFile(P("m/src.txt"), P("m/dst"), probe.Callback());
    EXPECT_EQ(probe.Get().first, 0);
    EXPECT_NE(log.Text().find("InternalMoveToAsync error:"), std::string::npos);
    // The source must survive a failed move, otherwise its content would exist nowhere.
    EXPECT_EQ(test::ReadFile(P("m/src.txt")), "source");
    EXPECT_TRUE(fs::is_directory(P("m/dst/inner")));
}

TEST_F(FileTaskTest, MoveFileOfAMissingSourceNamesIt) {
    test::WriteFile(P("m/dst.txt"), "kept");
    test::ConsoleCapture log;
    CodeProbe probe;
    // The destination exists, so this also shows that a missing source is noticed before the old
    // file is given up.
    PFileCtr::MoveFile(P("m/nope.txt"), P("m/dst.txt"), probe.Callback());
    EXPECT_EQ(probe.Get().first, 0);
    EXPECT_NE(log.Text().find("InternalMoveToAsync error: " + P("m/nope.txt") + " not exist"),
              std::string::npos);
    EXPECT_EQ(test::ReadFile(P("m/dst.txt")), "kept");
}

TEST_F(FileTaskTest, MoveAcrossFileSystemsCopiesThenRenames) {
    // /dev/shm is a memory file system on most Linux machines; skip where it is the same volume.
    struct stat a {
    }, b{};
    // The device numbers are read only after both stat calls have succeeded. Equal numbers mean
    // one file system, where a plain rename works and the copying path would not be exercised.
    if (::stat("/dev/shm", &b) != 0 || ::stat(dir.Path().c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::string other = "/dev/shm/pmodule-move-" + std::to_string(::getpid());
    fs::create_directories(other);
    test::WriteFile(other + "/src.txt", "across");
    test::WriteFile(P("x/dst.txt"), "old");
    PFileTaskPtr t = PFileCtr::InternalMoveToAsync(other + "/src.txt", P("x/dst.txt"));
    ASSERT_TRUE(StepUntil([&] { return t->IsCompleted(); }));
    EXPECT_EQ(t->Result().AsInt(), 1);
    EXPECT_EQ(test::ReadFile(P("x/dst.txt")), "across");
    // A rename cannot cross file systems, so the source has to be deleted as a separate step after
    // the copy.
    EXPECT_FALSE(Exists(other + "/src.txt"));
    EXPECT_EQ(HiddenFiles(P("x")), 0);
    // This folder lies outside the fixture's own, so the test removes it itself.
    fs::remove_all(other);
}

TEST_F(FileTaskTest, ScriptCallbacksOfCopiesRunOnTheMainThread) {
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PFileCtr");
    ASSERT_NE(t, nullptr);
    auto copy = t->FindMethods("CopyFile", base::Bind::Static | base::Bind::Public);
    // Exactly one overload is expected, which makes the use of copy[0] below unambiguous.
    ASSERT_EQ(copy.size(), 1u);
    auto files = PModule::PSltCtr::Slt<PModule::PFileCtr>();
    const std::string src = files->GetPersistentDataPath("k/src.txt");
    test::WriteFile(src, "k");
    // -1 stands for not called yet and -2 for called without arguments, so the wait below ends in
    // either case and the following check tells them apart.
    int result = -1;
    std::thread::id where;
    auto cb = base::MakeFunction([&](std::span<const base::Value> args) {
        result = args.empty() ? -2 : args[0].AsInt();
        where = std::this_thread::get_id();
    });
    copy[0]->Invoke(base::Value(), std::vector<base::Value>{src, files->GetPersistentDataPath("k/dst.txt"),
                                                            base::Value(cb)});
    // Frames must run here; blocking as CodeProbe does would keep the main-thread callback from
    // arriving.
    ASSERT_TRUE(StepUntil([&] { return result != -1; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
}

}  // namespace
