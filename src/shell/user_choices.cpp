/*
 * Defines the namespace-wide selection, printer choice and special places records.
 */
#include "shell/user_choices.h"

namespace shell {

selection::Selection selection;
selection::PrinterChoice printer_choice;
places::SpecialPlaces special_places;

}  // namespace shell
