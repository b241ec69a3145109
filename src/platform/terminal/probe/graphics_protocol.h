// Which way of showing pictures the terminal gets: real pixels through the
// kitty graphics protocol, sixel or iTerm2 inline images, or Unicode symbols
// where it has none of them. Found out from the terminal's own answers (and,
// for iTerm2 images, which no query reveals, from its environment), never
// assumed; QUILLFIN_GRAPHICS overrides it for a terminal that answers wrongly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

enum class PixelProtocol { None, Kitty, Sixel, Iterm };  // None: symbols

// The name QUILLFIN_GRAPHICS uses for each: kitty, sixel, iterm, symbols.
std::string_view protocol_name(PixelProtocol p);
std::optional<PixelProtocol> protocol_named(std::string_view name);

struct ProtocolAnswers {
  bool kitty = false;  // the kitty graphics query was answered with OK
  bool sixel = false;  // the device attributes list sixel
  bool iterm = false;  // the environment names a terminal that shows them
  // The terminal's sixel images replace whole cells (a pixel left unpainted
  // shows its background), where its iTerm2 images need no such care.
  bool sixel_replaces_cells = false;
};

// The first of kitty, sixel, iTerm2 the terminal offers (iTerm2 before sixel
// in a terminal whose sixel replaces whole cells), or the one the override
// (QUILLFIN_GRAPHICS, may be null) names. An override that names none of
// them is ignored, with a message for the user in warning.
PixelProtocol choose_protocol(const ProtocolAnswers& answers, const char* override_name,
                              std::string& warning);

}  // namespace platform::terminal
