// Referee mode: the engine plays the games of a referee program, and does nothing else meanwhile.
#pragma once

#include <string>

namespace plovix {

// True if the referee ended the connection in good order. Its last game stays on the board.
bool ServeReferee(const std::string& pipe_base_name);

}  // namespace plovix
