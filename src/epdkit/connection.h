// The connection to a referee program. Every message is an EPD record on a line of its own: the
// referee's carry a "refcom" operation and ours a "refreq".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "epdkit/record.h"

namespace plovix {

enum class RefereeCommand { kConclude, kDisconnect, kExecute, kFault, kInform, kRespond, kReset };

// Carries out one command, and may leave a reply. False ends the connection as a failure.
using RefereeHandler = std::function<bool(RefereeCommand command, const EpdRecord& record,
                                          std::optional<EpdRecord>& reply)>;

// Signs on through the pipes of that base name and serves the referee. True only if it was the
// referee's "disconnect" that ended the connection.
bool EPDComm(const RefereeHandler& handler, const std::string& base_name);

}  // namespace plovix
