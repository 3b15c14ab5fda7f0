#include "frontend/announce.h"

#include "console/print.h"
#include "game/pgn_tags.h"
#include "platform/process.h"
#include "plovix/settings.h"

namespace plovix {

// An interface reads every byte that we write as part of a line of its protocol.
void SoundAlarm() {
  if (alarm_char != 0 && !xboard_mode) Write("%c", alarm_char);
}

void Speak(const std::string& text) {
  if (speech) RunProgram("./Speak.exe", text);
}

void AnnounceWin(Side winner, const std::string& reason) {
  pgn_result = ResultOfWin(winner);
  Print(kAlways, "%s {%s}\n", pgn_result.c_str(), reason.c_str());
}

void AnnounceAgreedDraw() {
  // An interface takes a result line without the offer for a false claim.
  if (xboard_mode) Print(kAlways, "offer draw\n");
  Print(kAlways, "1/2-1/2 {Draw agreed}\n");
  pgn_result = "1/2-1/2";
}

}  // namespace plovix
