/*
 * Checks output port names and turns a parallel port's status into the text shown to the user. For
 * a name, printer_status_message works out the port number, printer_port_status reads that port
 * and printer_status_text picks the message. COM ports and print files get null without a port
 * being read, just as a ready printer does.
 */
#include "print/output_port.h"

#include "platform/printer_port.h"

namespace print {

namespace {

constexpr const char* MSG_OFF = "Printer is off or not connected to designated port.";
constexpr const char* MSG_OFF_LINE = "Printer is not on line.";
constexpr const char* MSG_PAPER = "Printer is out of paper or warming up.";
constexpr const char* MSG_IO = "I/O ERROR";

}  // namespace

bool output_port_valid(std::string_view port) {
  if (port.size() == 4 && port.substr(0, 3) == "LPT") return port[3] >= '1' && port[3] <= '3';
  if (port.size() == 4 && port.substr(0, 3) == "COM") return port[3] >= '1' && port[3] <= '4';
  if (port.size() != 9 || port[0] != 'F' || port.substr(5) != ".DAT") return false;
  for (int i = 1; i < 5; ++i)
    if (port[i] < '0' || port[i] > '9') return false;
  const int month = (port[1] - '0') * 10 + (port[2] - '0');
  const int day = (port[3] - '0') * 10 + (port[4] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

const char* printer_status_text(int status) {
  // The mask also drops the 256 that printer_port_status adds: 0x190 becomes 0x90, ready. The 0 it
  // returns for an unknown port ends as MSG_OFF.
  const int s = status & 0xF9;  // busy-timeout bits 1 and 2 mean nothing
  if (s == 0x90) return nullptr;
  if (!(s & 0x09) || (s & 0x80)) return MSG_OFF;
  if (!(s & 0x60)) return MSG_OFF_LINE;
  if (s & 0x20) return MSG_PAPER;
  return MSG_IO;
}

const char* printer_status_message(std::string_view port) {
  if (port.size() != 4 || !port.starts_with("LPT")) return nullptr;
  const int n = port[3] - '1';
  if (n < 0 || n > 2) return nullptr;
  return printer_status_text(printer_port_status(n));
}

int printer_port_status(int port) {
  if (port < 0 || port > 2) return 0;
  return platform::parallel_port_status(port) + 256;
}

}  // namespace print
