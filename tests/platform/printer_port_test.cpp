#include "platform/printer_port.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
