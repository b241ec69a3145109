#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

TEST(PrinterPort, NamesAreDevicesFilesOrRefused) {
  struct Case {
    const char* name;
    PortKind kind;
    int number;
  };
  const Case cases[] = {
      {"LPT1", PortKind::Parallel, 0}, {"LPT3", PortKind::Parallel, 2},
      {"lpt2", PortKind::Parallel, 1}, {"COM1", PortKind::Serial, 0},
      {"COM4", PortKind::Serial, 3},   {"Com2", PortKind::Serial, 1},
      {"LPT4", PortKind::File, -1},    {"COM5", PortKind::File, -1},
      {"LPT0", PortKind::File, -1},    {"LPT11", PortKind::File, -1},
      {"F0615.DAT", PortKind::File, -1}, {"..DAT", PortKind::File, -1},
      {"", PortKind::Invalid, -1},     {".", PortKind::Invalid, -1},
      {"..", PortKind::Invalid, -1},   {"../F0615.DAT", PortKind::Invalid, -1},
      {"/dev/lp0", PortKind::Invalid, -1}, {"a/b", PortKind::Invalid, -1},
      {"F\n.DAT", PortKind::Invalid, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(port_kind(c.name), c.kind) << c.name;
    EXPECT_EQ(port_number(c.name), c.number) << c.name;
  }
}

TEST(PrinterPort, DevicePaths) {
  set_device_root("/dev");
  EXPECT_EQ(port_device_paths("LPT2"), (std::vector<std::string>{"/dev/lp1", "/dev/usb/lp1"}));
  EXPECT_EQ(port_device_paths("COM3"), (std::vector<std::string>{"/dev/ttyS2"}));
  EXPECT_TRUE(port_device_paths("F0615.DAT").empty());
}

// A pseudo terminal stands in for the serial device.
TEST(PrinterPort, ASerialLineIsOpenedRawWithoutWaitingForItsCarrier) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  char pattern[] = "/tmp/quillfin-port-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  std::filesystem::create_symlink(::ptsname(master), dir / "ttyS1");
  set_device_root(dir.string());

  const int fd = output_open("COM2");
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_TRUE(t.c_cflag & CLOCAL);  // the modem lines are ignored
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // writes wait for the line
  const std::uint8_t job[] = {27, '*', '\n', 0, 255, '\r'};
  EXPECT_TRUE(output_write(fd, job, sizeof job));
  std::uint8_t got[16] = {};
  EXPECT_EQ(::read(master, got, sizeof got), static_cast<ssize_t>(sizeof job));
  EXPECT_EQ(std::string(got, got + sizeof job), std::string(job, job + sizeof job));  // untranslated
  output_close(fd);

  ::close(master);
  set_device_root("/dev");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
