// Runs quillfin-report as a script would, in the test's current directory,
// and collects its exit status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace report_test {

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// file_size_limit: the largest file the program may write, as on a disk
// that is full beyond it. The program starts with SIGXFSZ at its default,
// as a shell would start it: what it does with the signal is its own.
inline Outcome report(std::vector<std::string> args, rlim_t file_size_limit = RLIM_INFINITY) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string stem = "quillfin-report-test-" + std::to_string(getpid());
  const auto out_path = dir / (stem + ".out");
  const auto err_path = dir / (stem + ".err");
  args.insert(args.begin(), QUILLFIN_REPORT);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Outcome run;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  rlimit old_limit{};
  if (file_size_limit != RLIM_INFINITY) {
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const rlimit limit{file_size_limit, old_limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  if (file_size_limit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &old_limit);
  posix_spawnattr_destroy(&attributes);
  if (spawned == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = slurp(out_path);
  run.err = slurp(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return run;
}

// Bad input: exit status 2, nothing on stdout, one line on stderr.
inline void expect_refused(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += a + " ";
  SCOPED_TRACE(shown);
  const Outcome r = report(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(r.err.rfind("quillfin-report: ", 0), 0u) << r.err;
}

}  // namespace report_test
