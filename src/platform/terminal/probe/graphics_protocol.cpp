/*
 * Turns the override and the terminal's answers into one protocol: a name found in the table
 * decides alone, else the answers are tried in a fixed order. The same table serves both
 * directions of naming.
 */
#include "platform/terminal/probe/graphics_protocol.h"

#include <array>
#include <utility>

namespace platform::terminal {
namespace {

constexpr std::array<std::pair<PixelProtocol, std::string_view>, 4> NAMES = {{
    {PixelProtocol::Kitty, "kitty"},
    {PixelProtocol::Sixel, "sixel"},
    {PixelProtocol::Iterm, "iterm"},
    {PixelProtocol::None, "symbols"},
}};

}  // namespace

std::string_view protocol_name(PixelProtocol p) {
  for (const auto& [protocol, name] : NAMES)
    if (protocol == p) return name;
  return "symbols";
}

std::optional<PixelProtocol> protocol_named(std::string_view name) {
  // The match is exact, so "Kitty" or an empty name gives nullopt.
  for (const auto& [protocol, n] : NAMES)
    if (n == name) return protocol;
  return std::nullopt;
}

PixelProtocol choose_protocol(const ProtocolAnswers& answers, const char* override_name,
                              std::string& warning) {
  if (override_name && *override_name) {
    // "symbols" gives None, a found value, so it wins even over a kitty answer.
    if (auto p = protocol_named(override_name)) return *p;
    warning = std::string("QUILLFIN_GRAPHICS=") + override_name +
              " is not one of kitty, sixel, iterm, symbols: the terminal's own answers decided";
  }
  if (answers.kitty) return PixelProtocol::Kitty;
  // Must precede the plain sixel test: with iterm and sixel both true, this flag alone turns Sixel
  // into Iterm.
  if (answers.iterm && answers.sixel_replaces_cells) return PixelProtocol::Iterm;
  if (answers.sixel) return PixelProtocol::Sixel;
  if (answers.iterm) return PixelProtocol::Iterm;
  return PixelProtocol::None;
}

}  // namespace platform::terminal
