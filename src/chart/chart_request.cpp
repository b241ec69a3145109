/*
 * Builds the engine's question from a request, its month still counted from 0.
 */
#include "chart/chart_request.h"

namespace chart {

astro::EventRequest event_request_of(const ChartRequest& r) {
  return astro::EventRequest{r.year, r.month, r.day, r.latitude, r.longitude, r.time_zone, r.clock};
}

}  // namespace chart
