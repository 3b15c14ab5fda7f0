// The annotator: replays the games of a PGN file and writes them out again, with analysis wherever
// the engine finds a clearly better move than the one played.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

// "annotate" writes PGN, "annotateh" HTML and "annotatet" LaTeX.
CommandResult Annotate(const CommandLine& line);

}  // namespace plovix
