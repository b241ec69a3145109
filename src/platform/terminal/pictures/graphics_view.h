// Shows the graphics screen in a terminal: real pixels where the terminal
// speaks a pixel protocol, otherwise Unicode symbols, with the texts the
// graphics library drew laid over the picture as terminal characters where
// the picture is too small to show them.
#pragma once

#include <memory>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/probe/terminal_caps.h"

namespace platform::terminal {

class GraphicsView {
 public:
  GraphicsView();
  ~GraphicsView();
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  // Appends to out what shows the screen on the whole terminal; the caller
  // writes it and owns the cursor and colours afterwards (out ends with the
  // colours reset).
  void render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out);
  // Forget what was shown: the next render draws everything again.
  void invalidate();
  // Appends to out what takes the picture away before the text screen
  // returns (images a terminal keeps apart from its cells).
  void leave(std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::terminal
