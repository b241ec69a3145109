// The graphics screen in a terminal: real pixels where the terminal speaks a
// pixel protocol, otherwise symbols.
#include "platform/terminal/pictures/graphics_view.h"

#include <algorithm>
#include <memory>

#include "platform/terminal/pictures/pixel_view.h"
#include "platform/terminal/pictures/symbol_view.h"

namespace platform::terminal {

struct GraphicsView::State {
  SymbolView symbol_view;
  PixelView pixel_view;
};

GraphicsView::GraphicsView() : state_(std::make_unique<State>()) {}
GraphicsView::~GraphicsView() = default;

void GraphicsView::invalidate() {
  state_->pixel_view.invalidate();
  state_->symbol_view.invalidate();
}

void GraphicsView::leave(std::string& out) { state_->pixel_view.leave(out); }

void GraphicsView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  if (!screen.active || screen.width <= 0 || screen.height <= 0 || caps.rows <= 0 ||
      caps.cols <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height))
    return;
  if (caps.pixels != PixelProtocol::None) {
    // An image covers what symbols showed: they are drawn whole next time.
    state_->symbol_view.invalidate();
    state_->pixel_view.render(screen, caps, out);
    return;
  }
  // Symbols replace an image: one is sent whole next time, clearing them.
  state_->pixel_view.leave(out);
  // More cells than pixels show nothing more and would only cost memory.
  TerminalCaps cells = caps;
  cells.rows = std::min(caps.rows, screen.height);
  cells.cols = std::min(caps.cols, screen.width);
  state_->symbol_view.render(screen, cells, out);
}

}  // namespace platform::terminal
