#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_replace.h"

namespace platform {
namespace {

std::string& device_root() {
  static std::string root = "/dev";
  return root;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_port(std::string_view name, std::string_view prefix, char last) {
  if (name.size() != 4) return false;
  for (int i = 0; i < 3; ++i)
    if (upper(name[i]) != prefix[i]) return false;
  return name[3] >= '1' && name[3] <= last;
}

// A port is a character device: anything else at its path (a named pipe,
// which would hold the program in open(), or a plain file) is passed over.
// It is opened without waiting (a serial line need not raise its carrier,
// and a printer on a serial cable does not), a serial line is made raw and
// told to ignore the modem lines; then writes wait again.
int open_device(std::string_view name) {
  for (const std::string& path : port_device_paths(name)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
      ::close(fd);
      continue;
    }
    if (::isatty(fd)) {
      termios t{};
      if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL;
        ::tcsetattr(fd, TCSANOW, &t);
      }
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
  }
  return -1;
}

}  // namespace

PortKind port_kind(std::string_view name) {
  if (is_port(name, "LPT", '3')) return PortKind::Parallel;
  if (is_port(name, "COM", '4')) return PortKind::Serial;
  if (name.empty() || name == "." || name == "..") return PortKind::Invalid;
  for (unsigned char c : name)
    if (c == '/' || c < 32 || c == 127) return PortKind::Invalid;
  return PortKind::File;
}

int port_number(std::string_view name) {
  PortKind kind = port_kind(name);
  if (kind != PortKind::Parallel && kind != PortKind::Serial) return -1;
  return name[3] - '1';
}

std::vector<std::string> port_device_paths(std::string_view name) {
  int n = port_number(name);
  if (n < 0) return {};
  const std::string& root = device_root();
  if (port_kind(name) == PortKind::Parallel)
    return {root + "/lp" + std::to_string(n), root + "/usb/lp" + std::to_string(n)};
  return {root + "/ttyS" + std::to_string(n)};
}

void set_device_root(std::string root) { device_root() = std::move(root); }

namespace {

// The print file being written, if any: one job at a time.
FileReplacement print_file;

// A print file stays a plain file of the current directory: a link there,
// a pipe or a device is refused.
constexpr ReplaceRules PRINT_FILE_RULES{.follow_links = false, .write_special = false, .new_mode = 0666};

}  // namespace

int output_open(std::string_view name) {
  switch (port_kind(name)) {
    case PortKind::Parallel:
    case PortKind::Serial: return open_device(name);
    case PortKind::File: {
      replace_abandon(print_file);
      std::string error;
      return replace_begin(std::string(name), PRINT_FILE_RULES, print_file, error) ? print_file.fd
                                                                                   : -1;
    }
    case PortKind::Invalid: break;
  }
  return -1;
}

bool output_write(int handle, const std::uint8_t* data, std::size_t size) {
  return write_fully(handle, data, size);
}

bool output_finish(int handle) {
  if (handle < 0) return false;
  if (handle != print_file.fd) return ::close(handle) == 0;
  std::string error;
  return replace_finish(print_file, error);
}

void output_close(int handle) {
  if (handle < 0) return;
  if (handle == print_file.fd) {
    replace_abandon(print_file);
  } else {
    ::close(handle);
  }
}

int bios_status_of_parallel(int raw) {
  // The status port holds acknowledge and error active-low; the BIOS
  // reports them the other way round and keeps bits 1 and 2 clear.
  return (raw ^ 0x48) & 0xF8;
}

int bios_status_of_usb(int raw) {
  constexpr int PAPER_EMPTY = 0x20, SELECTED = 0x10, NO_ERROR = 0x08;
  if ((raw & (PAPER_EMPTY | SELECTED | NO_ERROR)) == (SELECTED | NO_ERROR)) return 0x90;
  return 0x08 | (raw & (PAPER_EMPTY | SELECTED));
}

int parallel_port_status(int port) {
  if (port < 0 || port > 2) return 0;
  std::string name = "LPT" + std::to_string(port + 1);
  const std::vector<std::string> paths = port_device_paths(name);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    int fd = ::open(paths[i].c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT || errno == ENXIO || errno == ENODEV) continue;
      return 0;  // there, but it does not let us in: nothing answers
    }
    int raw = 0;
    int ok = ::ioctl(fd, LPGETSTATUS, &raw);
    ::close(fd);
    if (ok != 0) return 0x90;
    const bool usb = i > 0;  // the paths after the first are the USB printer's
    return usb ? bios_status_of_usb(raw) : bios_status_of_parallel(raw);
  }
  return 0x00;
}

}  // namespace platform
