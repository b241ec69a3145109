// The printer choice's output port: the check of a port read from outside,
// and the parallel port's check before printing.
#pragma once

#include <string_view>

namespace print {

// An output port the program may use: "LPT1".."LPT3", "COM1".."COM4", or a
// print file "F%02d%02d.DAT" with month 01..12 and day 01..31. Anything else
// read from outside should become "LPT1".
bool output_port_valid(std::string_view port);

// Null when printing may start on port; otherwise the text of the parallel
// port's problem. Only LPT1..LPT3 are examined.
const char* printer_status_message(std::string_view port);
// The message for a BIOS printer status byte, null for ready.
const char* printer_status_text(int status);

// The BIOS printer status of parallel port 0..2 plus 256, or 0 for another
// port.
int printer_port_status(int port);

}  // namespace print
