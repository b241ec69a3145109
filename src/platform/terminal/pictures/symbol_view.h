// The graphics screen in Unicode symbols over the whole terminal: each cell's
// pixels as the dots of one symbol, filled areas as cell colours, and the
// texts the graphics library drew laid over them as characters. Frames are
// sent as the cells that changed.
#pragma once

#include <memory>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/probe/terminal_caps.h"

namespace platform::terminal {

class SymbolView {
 public:
  SymbolView();
  ~SymbolView();
  SymbolView(const SymbolView&) = delete;
  SymbolView& operator=(const SymbolView&) = delete;

  // Appends to out what shows the screen on caps.rows x caps.cols cells
  // (out ends with the colours reset when it is not empty).
  void render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out);
  // Forget what was shown: the next render draws every cell.
  void invalidate();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::terminal
