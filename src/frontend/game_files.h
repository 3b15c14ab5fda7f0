// The log and the game history file: a numbered pair for each game.
#pragma once

#include <string>

namespace plovix {

// Where the pairs are written.
inline std::string log_directory = ".";

// The number for the next pair. When it is set before the first, that number is used as it is.
inline int log_id = 0;

// Of the current log; empty until one has been opened.
inline std::string log_path;

// Closes the current pair and opens the next. Ends the program if there can be no history file.
void OpenGameFiles();

}  // namespace plovix
