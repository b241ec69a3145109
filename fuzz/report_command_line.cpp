// The command line of quillfin-report, in-process: the input is the list of
// arguments, separated by NUL bytes. It runs in a directory of its own, with
// the printer ports there too, so the files a job or a picture writes stay in
// it; arguments that name another directory are left out. What the program
// prints is dropped by the fuzzer (-close_fd_mask).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/command_line.h"
#include "platform/printer_port.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/quillfin-report-fuzz-XXXXXX";
  if (!::mkdtemp(dir) || ::chdir(dir) != 0) std::abort();
  platform::set_device_root(dir);
  // A profile with a special place, for --place to find.
  if (FILE* f = std::fopen("userpro.fil", "w")) {
    std::fputs("A A A  46 LPT1        LAT    LON  TimeZone \n"
               "........NAME........ ##,## ###,## ##\n"
               "Deep Hole            43,10  97,00  6\n",
               f);
    std::fclose(f);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"quillfin-report"};
  std::string arg;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      if (arg.find('/') != std::string::npos) return 0;
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (args.size() > 64) return 0;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  report::run_command_line(static_cast<int>(args.size()), argv.data());
  return 0;
}
