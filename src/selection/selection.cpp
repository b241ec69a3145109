/*
 * Defines the month names, indexed by the 0-based month: 11 gives December.
 */
#include "selection/selection.h"

namespace selection {

const std::array<const char*, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace selection
