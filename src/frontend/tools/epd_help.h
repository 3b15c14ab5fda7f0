// The long descriptions of the EPD commands, as "epdmore" shows them.
#pragma once

#include <string>
#include <string_view>

namespace plovix {

// A title line, an empty line and a paragraph. Empty for a word that is no EPD command.
std::string_view EGDescription(const std::string& command);

}  // namespace plovix
