// Printer output: the DOS device names LPT1..LPT3 and COM1..COM4 reach the
// machine's printer and serial devices; any other name is a file in the
// current directory. Also the parallel port status of the BIOS printer
// service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PortKind { Parallel, Serial, File, Invalid };

// What a name is: "LPT1".."LPT3" and "COM1".."COM4" (any letter case) are
// ports; a plain file name is a file in the current directory; a name that
// is empty, holds a "/", a control byte, or is "." or "..", is invalid, so no
// name can reach outside the current directory.
PortKind port_kind(std::string_view name);
// The port number of a port name (LPT1 and COM1 are 0), -1 for other names.
int port_number(std::string_view name);

// The device files a port may be, in the order they are tried: for LPTn the
// parallel printer device /dev/lp(n-1), then the USB printer device
// /dev/usb/lp(n-1); for COMn the serial device /dev/ttyS(n-1).
std::vector<std::string> port_device_paths(std::string_view name);

// Tests point the device folder ("/dev" normally) at a folder of their own.
void set_device_root(std::string root);

// Opens the output: a port's device is opened for writing, never created,
// and only when it is a character device (a serial line is switched to raw
// mode so no byte is translated). A file is written beside the old one and
// takes its place only when the job is finished; a link, a pipe or a device
// at the file's name is refused. Returns a handle, or -1.
int output_open(std::string_view name);
// Writes all of data; false when the output takes fewer bytes.
bool output_write(int handle, const std::uint8_t* data, std::size_t size);
// The job is complete: a file now holds it in place of the old one. False
// when that fails (the old file is then kept).
bool output_finish(int handle);
// The job is given up: a file keeps what it held before.
void output_close(int handle);

// The BIOS printer status byte of parallel port 0..2 (bit 7 not busy, 6
// acknowledge, 5 out of paper, 4 selected, 3 I/O error, 0 time-out), read
// from the printer device. A port without a device reads as 0x00 (nothing
// answers); a device that gives no status reads as ready (0x90).
int parallel_port_status(int port);

// The BIOS status byte for what the printer drivers' status request gives:
// the parallel port's status register (busy and paper-out active high,
// acknowledge and error active low), or the USB printer's port status
// (bit 5 paper empty, bit 4 selected, bit 3 no error; it has no busy or
// acknowledge line, so any fault reads as a busy printer with its error
// line up, as a parallel printer signals it).
int bios_status_of_parallel(int raw);
int bios_status_of_usb(int raw);

}  // namespace platform
