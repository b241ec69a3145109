#include "platform/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "temp_dir_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using FileReplace = TempDirTest;

// Runs job in a child process, as nobody where as_nobody and the tests run
// as root (who may write anything anywhere): whether the job answered true.
bool in_child(const std::function<bool()>& job, bool as_nobody) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (as_nobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(job() ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileReplace, ReplacesTheContentKeepsThePermissionsButNoSetIdBits) {
  const std::string path = at("old.png");
  put(path, "an old content that is longer than the new one");
  ASSERT_EQ(::chmod(path.c_str(), 06751), 0);
  std::string error;
  ASSERT_TRUE(replace_file(path, "new", {}, error)) << error;
  EXPECT_EQ(get(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(entries(), 1u) << "nothing is left beside it";

  // A new file gets the rules' mode less the umask.
  const mode_t old_umask = ::umask(027);
  ASSERT_TRUE(replace_file(at("new.fil"), "x", {.new_mode = 0644}, error)) << error;
  ::umask(old_umask);
  ASSERT_EQ(::stat(at("new.fil").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileReplace, WhatIsAtTheNameDecides) {
  const std::string shared = at("shared.fil");
  put(shared, "shared");
  fs::create_symlink(shared, at("link"));
  fs::create_symlink("shared.fil", at("relative-link"));
  fs::create_symlink(at("nowhere"), at("dangling"));
  fs::create_directory(at("dir"));
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  const ReplaceRules follow{.follow_links = true};
  const ReplaceRules refuse_links{.follow_links = false};
  struct Case {
    const char* name;
    ReplaceRules rules;
    const char* refusal;  // nullptr: written
  };
  const Case cases[] = {
      {"link", follow, nullptr},
      {"relative-link", follow, nullptr},
      {"link", refuse_links, "is a symbolic link, not a regular file"},
      {"dangling", follow, "which does not exist"},
      {"dir", follow, "is a directory"},
      {"fifo", follow, "is a named pipe, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(shared, "shared");
    std::string error;
    const bool written = replace_file(at(c.name), "new", c.rules, error);
    if (!c.refusal) {
      ASSERT_TRUE(written) << error;
      EXPECT_EQ(get(shared), "new") << "the file the link leads to gets the content";
      EXPECT_TRUE(fs::is_symlink(at(c.name))) << "the link stays a link";
    } else {
      EXPECT_FALSE(written);
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_EQ(get(shared), "shared");
    }
  }
  EXPECT_FALSE(fs::exists(at("nowhere"))) << "a link never creates a file elsewhere";
  EXPECT_EQ(entries(), 6u);
}

TEST_F(FileReplace, APipeOrADeviceIsWrittenAndNeverRemoved) {
  const std::string fifo = at("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = get(fifo); });
  std::string error;
  EXPECT_TRUE(replace_file(fifo, "through the pipe", {.write_special = true}, error)) << error;
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // /dev/stdout in a pipeline: its link names the pipe by a text that is
  // no path, yet the pipe is there to write.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string through_fd = "/proc/self/fd/" + std::to_string(ends[1]);
  EXPECT_FALSE(replace_file(through_fd, "x", {}, error));
  EXPECT_NE(error.find("is a named pipe, not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(replace_file(through_fd, "to stdout", {.write_special = true}, error)) << error;
  ::close(ends[1]);
  char got[32] = {};
  EXPECT_EQ(::read(ends[0], got, sizeof got), 9);
  EXPECT_STREQ(got, "to stdout");
  ::close(ends[0]);

  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here to fill";
  fs::create_symlink("/dev/full", at("full"));
  EXPECT_FALSE(replace_file(at("full"), "x", {.write_special = true}, error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(at("full")));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A file system that takes no more than a few bytes, as a full disk does:
// the old file stays whole and nothing is left beside it.
TEST_F(FileReplace, AFailedWriteKeepsTheOldFile) {
  const std::string path = at("old.png");
  const std::string old_text(300, 'o');
  put(path, old_text);
  const bool refused = in_child(
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = replace_file(path, std::string(1000, 'n'), {}, error);
        return !written && error.find("File too large") != std::string::npos;
      },
      false);
  EXPECT_TRUE(refused) << "the failure is reported";
  EXPECT_EQ(get(path), old_text);
  EXPECT_EQ(entries(), 1u);
}

// The name became a directory (holding a file) while the new content was
// written: the rename fails, the write says so, and the new file is gone.
TEST_F(FileReplace, AFailedRenameFailsTheWriteAndLeavesNothingBeside) {
  const std::string path = at("chart.png");
  put(path, "old");
  FileReplacement r;
  std::string error;
  ASSERT_TRUE(replace_begin(path, {}, r, error)) << error;
  ASSERT_TRUE(write_fully(r.fd, "new", 3));
  fs::remove(path);
  fs::create_directory(path);
  put(path + "/inside", "kept");
  EXPECT_FALSE(replace_finish(r, error));
  EXPECT_EQ(error, "cannot be replaced: Is a directory");
  EXPECT_EQ(entries(), 1u) << "the new file is gone";
  EXPECT_EQ(get(path + "/inside"), "kept");
}

// What a failure tells of the name: a file that was there and is gone is
// missing; a name that held nothing and still holds nothing is not.
TEST_F(FileReplace, AFileIsMissingAfterAFailureOnlyWhereThereWasOne) {
  std::string error;
  OldFile left = OldFile::Kept;
  EXPECT_FALSE(replace_file(at("gone/new.fil"), "x", {}, error, &left)) << "its directory does not exist";
  EXPECT_EQ(left, OldFile::Absent) << error;
  EXPECT_FALSE(replace_file(at(std::string(300, 'n').c_str()), "x", {}, error, &left)) << "a name too long";
  EXPECT_EQ(left, OldFile::Absent) << error;

  // The directory removed, with the old file, while the new one is written.
  fs::create_directory(at("sub"));
  const std::string path = at("sub/old.fil");
  put(path, "old");
  for (const bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "finished" : "given up");
    FileReplacement r;
    ASSERT_TRUE(replace_begin(path, {}, r, error)) << error;
    ASSERT_TRUE(write_fully(r.fd, "new", 3));
    fs::remove_all(at("sub"));
    if (finish) EXPECT_FALSE(replace_finish(r, error));
    else replace_abandon(r);
    EXPECT_EQ(r.left, OldFile::Missing);
    fs::create_directory(at("sub"));
    put(path, "old");
  }
}

// The new content is on disk before it takes the old one's name: at the
// sync the whole of it is in the new file and the old file is untouched. A
// sync that fails fails the write and keeps the old file.
struct SyncWatch {
  static inline std::string path, old_text;
  static inline std::size_t new_size = 0;
  static inline int calls = 0, fails_with = 0;
  static inline bool in_order = true;
  static int sync(int fd) {
    ++calls;
    struct stat st {};
    in_order = in_order && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == new_size &&
               std::string(std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {}) == old_text;
    if (fails_with) {
      errno = fails_with;
      return -1;
    }
    return ::fsync(fd);
  }
};

TEST_F(FileReplace, TheNewContentIsSyncedBeforeItIsRenamedIn) {
  SyncWatch::path = at("userpro.fil");
  SyncWatch::old_text = "the old profile";
  const std::string new_text(5000, 'n');
  SyncWatch::new_size = new_text.size();
  put(SyncWatch::path, SyncWatch::old_text);
  int (*const real_sync)(int) = file_sync;
  file_sync = SyncWatch::sync;
  std::string error;
  for (int fails_with : {0, EIO}) {
    SCOPED_TRACE(fails_with);
    SyncWatch::calls = 0;
    SyncWatch::in_order = true;
    SyncWatch::fails_with = fails_with;
    const bool written = replace_file(SyncWatch::path, new_text, {}, error);
    EXPECT_EQ(SyncWatch::calls, 1);
    EXPECT_TRUE(SyncWatch::in_order) << "synced with all of it written, before the rename";
    EXPECT_EQ(entries(), 1u) << "nothing is left beside it";
    if (fails_with) {
      EXPECT_FALSE(written);
      EXPECT_EQ(error, "cannot be written: Input/output error");
      EXPECT_EQ(get(SyncWatch::path), SyncWatch::old_text);
    } else {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ(get(SyncWatch::path), new_text);
      put(SyncWatch::path, SyncWatch::old_text);
    }
  }
  file_sync = real_sync;
}

// What the directory and the file allow decides how a file is written, by
// a writer who is nobody (root may make and write files anywhere).
TEST_F(FileReplace, WhatTheDirectoryAndTheFileAllowDecides) {
  struct Case {
    const char* what;
    mode_t file_mode, dir_mode;
    const char* refusal;  // nullptr: written in place
  };
  const Case cases[] = {
      // A directory that takes no new file: the file is written in place,
      // all that can still be done there.
      {"a locked directory", 0666, 0555, nullptr},
      // The file's owner made it read-only: not replaced by one renamed
      // over it, though its directory would allow that.
      {"a read-only file", 0444, 0777, "cannot be written: Permission denied"},
      // Another user's file in a shared directory with the sticky bit
      // cannot be renamed over: it is written in place. The file and the
      // directory are root's, so this one needs root (and comes last).
      {"another user's file in a sticky directory", 0666, 01777, nullptr},
  };
  const std::string path = at("shared.fil");
  const std::string old_text = "an old content, longer than the new";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dir_mode & S_ISVTX && ::geteuid() != 0) GTEST_SKIP() << "the sticky directory needs root to write as another user";
    put(path, old_text);
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.dir_mode), 0);
    const bool as_told = in_child(
        [&] {
          std::string error;
          const bool written = replace_file(path, "new", {}, error);
          return c.refusal ? !written && error == c.refusal : written;
        },
        true);
    ::chmod(dir_.c_str(), 0700);
    EXPECT_TRUE(as_told) << (c.refusal ? "refused, and the reason told" : "written");
    EXPECT_EQ(get(path), c.refusal ? old_text : "new");
    EXPECT_EQ(entries(), 1u) << "nothing is left beside it";
    ::chmod(path.c_str(), 0600);
  }
}

// Written in place (a directory that takes no new file), a write stopped
// part way by the file size limit: the old content is put back where the
// file can be read, and where it cannot, the failure says the file is
// damaged. A whole content larger than the limit is refused before anything
// is written. Run as nobody, so that the locked directory holds.
TEST_F(FileReplace, AWriteInPlaceThatFailsPartWayPutsTheOldContentBack) {
  struct Case {
    const char* what;
    mode_t file_mode;
    bool streamed;  // written piece by piece, as a print job is
    OldFile left;
    const char* content;
  };
  const std::string old_text = "Pond number 1 44,30 100,15  6\n";
  const Case cases[] = {
      {"a profile too large for the limit", 0666, false, OldFile::Kept, "old"},
      {"a print job past the limit", 0666, true, OldFile::Kept, "old"},
      {"a print job past the limit into a file nobody may read", 0222, true, OldFile::Damaged, "cut"},
  };
  const std::string path = at("shared.fil");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(path, old_text);
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    const bool as_told = in_child(
        [&] {
          ::signal(SIGXFSZ, SIG_IGN);
          const rlimit limit{100, 100};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          const std::string new_text(40, 'n');
          std::string error;
          OldFile left = OldFile::Missing;
          if (!c.streamed) return !replace_file(path, std::string(1000, 'n'), {}, error, &left) && left == c.left;
          FileReplacement r;
          if (!replace_begin(path, {}, r, error) || !r.in_place) return false;
          bool written = true;
          for (int i = 0; i < 5 && written; ++i) written = write_fully(r.fd, new_text.data(), new_text.size());
          if (written) return false;
          replace_abandon(r);
          return r.left == c.left;
        },
        true);
    ::chmod(dir_.c_str(), 0700);
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(as_told) << "the failure is reported, and what it left";
    if (std::string(c.content) == "old") EXPECT_EQ(get(path), old_text);
    else EXPECT_NE(get(path), old_text);
    EXPECT_EQ(entries(), 1u);
  }
}

}  // namespace
}  // namespace platform
