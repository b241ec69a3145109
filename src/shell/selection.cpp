/*
 * Holds the single definitions of the two records declared extern in the header.
 */
#include "shell/selection.h"

namespace shell {

selection::Selection selection;
selection::PrinterChoice printer_choice;

}  // namespace shell
