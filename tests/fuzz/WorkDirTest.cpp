// The fuzz targets' scratch folder, checked with the other suites (the targets themselves build
// only with clang).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FuzzWorkDir.h"
#include "support/World.h"

namespace {

// The folder a run of its own (a child process) worked in, after writing a file there and ending.
std::string FolderOfARun() {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string& dir = fuzz::WorkDir();
        struct stat st {};
        const bool privateFolder = ::stat(dir.c_str(), &st) == 0 && (st.st_mode & 0777) == 0700;
        if (FILE* f = std::fopen(fuzz::WorkFile("input.bin").c_str(), "wb")) std::fclose(f);
        const std::string report = (privateFolder ? dir : "not private: " + dir);
        if (::write(fds[1], report.data(), report.size()) < 0) std::_Exit(2);
        std::exit(0);  // as libFuzzer ends a run
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "failed run: " + out;
}

TEST(FuzzWorkDir, EachRunWritesInAFreshPrivateFolderThatGoesWithIt) {
    test::TempDir tmp;
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    const std::string first = FolderOfARun(), second = FolderOfARun();
    if (saved)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(first.starts_with(tmp / "pmodule-fuzz-")) << first;
    EXPECT_TRUE(second.starts_with(tmp / "pmodule-fuzz-")) << second;
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "a run leaves nothing behind";
}

}  // namespace
