// What a chart is asked to show, and what one chart keeps while it is up.
// The interactive program builds the request from its selection, the report
// commands from their options; neither hands the chart a global.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "astro/day_events.h"
#include "chart/prediction_model.h"
#include "platform/pc.h"
#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace chart {

struct ChartRequest {
  std::string place_name;  // as the title shows it
  int latitude = 0;        // degrees * 100 + minutes, north
  int longitude = 0;       // degrees * 100 + minutes, west positive
  int time_zone = 0;       // whole hours behind Greenwich
  int year = selection::PREDICTION_YEAR;
  int month = 0;  // 0 = January
  int day = 1;    // the selected date
  // The adapter to draw for; none: the one the machine offers.
  std::optional<platform::Adapter> adapter;
  bool species_shown = true;  // the species table at the start
  selection::PrinterChoice printer;  // what 'P' prints with
};

// The engine's question for the request's place and date.
astro::EventRequest event_request_of(const ChartRequest& request);

// One chart: its request, the instant of column 1, the engine's four days,
// the curve and the cursor read-outs. A 'T' redraw draws from it again.
struct Chart {
  ChartRequest request;
  std::int64_t start = 0;
  ChartDays days{};
  Curve curve{};
  // Entry x - 1 holds column x's clock reading ("0:00" .. "23:54").
  std::array<std::string, CHART_COLUMNS> column_time_labels;
};

}  // namespace chart
