#include "window_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/window/window_module.h"

namespace app {

namespace {

int call_program(void* program) { return (*static_cast<const std::function<int()>*>(program))(); }

}  // namespace

int run_in_window(const std::function<int()>& program) {
  std::string error;
  if (!platform::window::display_available(error)) {
    std::fprintf(stderr, "quillfin: %s\n", error.c_str());
    return 2;
  }
  // The library is found from the program's own file, whatever directory
  // or name it was started by, never along a search path that the
  // environment could change (LD_LIBRARY_PATH comes before a RUNPATH).
  // QUILLFIN_WINDOW_LIBRARY is its path from the program's folder, the same
  // in the build tree and where make install puts both.
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    std::fprintf(stderr, "quillfin: cannot open a window: the program's own file is not known (%s)\n",
                 failed.message().c_str());
    return 2;
  }
  const std::string library = (self.parent_path() / QUILLFIN_WINDOW_LIBRARY).lexically_normal().string();
  // Not unloaded: the program ends soon after its window closes.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = handle ? ::dlsym(handle, platform::window::WINDOW_ENTRY_NAME) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "quillfin: cannot open a window: %s\n", ::dlerror());
    return 2;
  }
  const auto run = reinterpret_cast<decltype(&quillfin_window_run)>(entry);
  return run(call_program, const_cast<void*>(static_cast<const void*>(&program)));
}

}  // namespace app
