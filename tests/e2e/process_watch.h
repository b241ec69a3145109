// What the process measure reads of the program it runs, from /proc and
// its CPU clock: the processor time it has used, its memory, and whether it
// waits for input with no time limit (the one wait of a program that has
// shown all it had to show; its timed waits, such as the pause before the
// chart is drawn, have a limit).
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace bench {

// From the text of /proc/<pid>/syscall: whether the process is blocked in
// poll with no time limit (poll's timeout -1, or ppoll's without a
// timespec). Nothing when the text tells no blocked system call
// ("running", or empty when the process is gone).
inline std::optional<bool> waits_without_limit(std::string_view syscall_text) {
  std::istringstream in{std::string(syscall_text)};
  long nr = 0;
  if (!(in >> nr)) return std::nullopt;
  std::string args[3];
  for (std::string& a : args)
    if (!(in >> a)) return false;
  const unsigned long long timeout = std::strtoull(args[2].c_str(), nullptr, 16);
#ifdef SYS_poll
  if (nr == SYS_poll) return static_cast<int>(timeout) == -1;
#endif
#ifdef SYS_ppoll
  if (nr == SYS_ppoll) return timeout == 0;
#endif
  return false;
}

// A field of /proc/<pid>/status given in kB ("VmHWM:   13312 kB"); -1
// where it is missing.
inline long status_kb(std::string_view status_text, std::string_view field) {
  std::istringstream in{std::string(status_text)};
  for (std::string line; std::getline(in, line);) {
    if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == ':')
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

inline std::string proc_file(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Processor time of the whole process (every thread, user and system), in
// nanoseconds; -1 when it cannot be read.
inline long long cpu_ns(pid_t pid) {
  clockid_t clock;
  timespec ts{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace bench
