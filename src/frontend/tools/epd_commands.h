// The EPD commands, "epdapgn" to "epdtest". They are typed in full, their words are separated by
// white space alone, and they write to standard output but not to the log.
#pragma once

#include <string_view>

#include "console/input.h"

namespace plovix {

// The EPD commands are accepted; not so on the command line.
inline bool epd_enabled = false;

void EGInit();

// Whether the first word of the line is an EPD command.
bool EGCommandCheck(std::string_view line);

// Whether a suite or a personality may run the line.
bool EGCommandIsHarmless(std::string_view line);

// Runs the line, which opens files to read as a line of that origin may. A failure is reported,
// and gives false.
bool EGCommand(std::string_view line, Origin origin);

}  // namespace plovix
