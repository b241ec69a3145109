#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_replace.h"
#include "temp_dir_fixture.h"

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

// Print files are written in the current directory.
class PrintFile : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    TempDirTest::TearDown();
  }
  static bool write(int fd, const std::string& text) {
    return output_write(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  std::filesystem::path old_dir_;
};

TEST_F(PrintFile, AJobTakesThePlaceOfTheOldFileOnlyWhenFinished) {
  put("F0615.DAT", "the last job");
  int fd = output_open("F0615.DAT");
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write(fd, "half a j"));
  EXPECT_EQ(get("F0615.DAT"), "the last job") << "kept while the job runs";
  output_close(fd);  // given up
  EXPECT_EQ(get("F0615.DAT"), "the last job");

  fd = output_open("F0615.DAT");
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write(fd, "a new job"));
  EXPECT_TRUE(output_finish(fd));
  EXPECT_EQ(get("F0615.DAT"), "a new job");
  fd = output_open("NEW.PRN");
  ASSERT_GE(fd, 0);
  output_close(fd);
  EXPECT_FALSE(std::filesystem::exists("NEW.PRN")) << "a job given up leaves no file";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// Under a file size limit (ulimit -f), as on a full disk, a print job and a
// profile past it fail and say so, and the old files stay whole; the
// process is not ended by SIGXFSZ, left at its default here as a program
// that has not set up its signals has it.
TEST_F(PrintFile, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
  const std::string old_job = "the last job", old_profile = "A U A  46 LPT1\n";
  put("F0615.DAT", old_job);
  put("userpro.fil", old_profile);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    const std::string piece(40, 'n');
    const int fd = output_open("F0615.DAT");
    if (fd < 0) ::_exit(3);
    bool written = true;
    for (int i = 0; i < 5 && written; ++i) written = write(fd, piece);
    if (written || errno != EFBIG) ::_exit(4);
    output_close(fd);
    std::string error;
    if (replace_file("userpro.fil", std::string(1000, 'p'), {}, error)) ::_exit(5);
    if (error != std::string("cannot be written: ") + std::strerror(EFBIG)) ::_exit(6);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that went wrong (see the child's exits)";
  EXPECT_EQ(get("F0615.DAT"), old_job);
  EXPECT_EQ(get("userpro.fil"), old_profile);
  EXPECT_EQ(entries(), 2u) << "nothing is left beside them";
}

// The name of a print file stays a file of this directory: a link to
// elsewhere, a pipe (which would hold the program in open() until a reader
// comes) or a directory is refused.
TEST_F(PrintFile, ALinkAPipeOrADirectoryIsRefused) {
  const std::filesystem::path elsewhere = dir_ / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  put((elsewhere / "victim").string(), "not a print file");
  std::filesystem::create_symlink(elsewhere / "victim", "F1224.DAT");
  ASSERT_EQ(::mkfifo("FIFO.PRN", 0600), 0);
  // A reader holds the pipe open, so that a writer that opens it at all
  // gets through instead of waiting for ever.
  const int reader = ::open("FIFO.PRN", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory("DIR.PRN");
  for (const char* name : {"F1224.DAT", "FIFO.PRN", "DIR.PRN"}) {
    SCOPED_TRACE(name);
    const int fd = output_open(name);
    EXPECT_EQ(fd, -1);
    if (fd >= 0) {
      write(fd, "job");
      output_finish(fd);
    }
  }
  ::close(reader);
  EXPECT_EQ(get((elsewhere / "victim").string()), "not a print file");
  EXPECT_TRUE(std::filesystem::is_symlink("F1224.DAT"));
  EXPECT_TRUE(std::filesystem::is_fifo("FIFO.PRN"));
}

// A port's device path that holds no device (a named pipe there would
// hold the program in open() until a reader comes) is not written.
TEST_F(PrintFile, APortIsOnlyEverADevice) {
  ASSERT_EQ(::mkfifo(at("lp0").c_str(), 0600), 0);
  const int reader = ::open(at("lp0").c_str(), O_RDONLY | O_NONBLOCK);  // so that no open waits
  ASSERT_GE(reader, 0);
  put(at("ttyS0"), "");
  set_device_root(dir_.string());
  for (const char* port : {"LPT1", "COM1"}) {
    SCOPED_TRACE(port);
    const int fd = output_open(port);
    EXPECT_EQ(fd, -1);
    output_close(fd);
  }
  set_device_root("/dev");
  ::close(reader);
  EXPECT_EQ(get(at("ttyS0")), "");
}

}  // namespace
}  // namespace platform
