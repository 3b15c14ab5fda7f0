/*
 * Signs on to the referee with a record of the start position, then takes one message at a time:
 * it is decoded, matched to a command and given to the handler, whose reply, if any, goes back
 * before the next is read. The first step that fails ends the session.
 */
#include "epdkit/connection.h"

#include <algorithm>
#include <array>

#include "platform/named_pipes.h"

namespace plovix {
namespace {

constexpr size_t kLongestMessage = 4095;

// In the order of RefereeCommand.
constexpr std::array<std::string_view, 7> kCommandWords = {
    "conclude", "disconnect", "execute", "fault", "inform", "respond", "reset"};

std::optional<RefereeCommand> EPDExtractRefcomIndex(const EpdRecord& record) {
  // A record without the operation is looked up as an empty word, which matches no command.
  const auto found = std::ranges::find(kCommandWords, record.FirstOperand("refcom").value_or(""));
  if (found == kCommandWords.end()) return std::nullopt;
  return static_cast<RefereeCommand>(found - kCommandWords.begin());
}

}  // namespace

bool EPDComm(const RefereeHandler& handler, const std::string& base_name) {
  std::optional<NamedPipes> pipes = NamedPipes::Open(base_name + ".pc0", base_name + ".pc1");
  EpdRecord sign_on = RecordOf(StartPosition());
  sign_on.SetSymbol("refreq", "sign_on");
  if (!pipes || !pipes->Send(EPDEncode(sign_on))) return false;

  for (std::string line; pipes->Receive(line, kLongestMessage);) {
    const std::optional<EpdRecord> record = EPDDecode(line);
    if (!record) return false;
    const std::optional<RefereeCommand> command = EPDExtractRefcomIndex(*record);
    std::optional<EpdRecord> reply;
    if (!command || !handler(*command, *record, reply)) return false;
    // Sent before the test for a disconnect, so that a reply to that command still goes out.
    if (reply && !pipes->Send(EPDEncode(*reply))) return false;
    if (command == RefereeCommand::kDisconnect) return true;
  }
  return false;
}

}  // namespace plovix
