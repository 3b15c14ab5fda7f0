// Catching a person's attention, and announcing the end of a game.
#pragma once

#include <string>

#include "plovix/chess.h"

namespace plovix {

inline char alarm_char = '\a';  // 0 for none
inline bool speech = false;

void SoundAlarm();

// Has the speech program say it, if speech is on.
void Speak(const std::string& text);

// Prints the result line, "1-0 {White mates}", and sets the game's result.
void AnnounceWin(Side winner, const std::string& reason);
void AnnounceAgreedDraw();

inline const char* ResultOfWin(Side winner) { return winner == kWhite ? "1-0" : "0-1"; }

}  // namespace plovix
