// All output: messages filtered by class and mirrored in the log, plain writes, and the exit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace plovix {

// A message is shown when its class shares a bit with display_options.
enum MessageClass : unsigned {
  kTimeUsed = 1,
  kVariationChanges = 2,
  kVariations = 4,
  kStatistics = 8,
  kExtendedStatistics = 16,
  kRootProgress = 32,
  kMoveNumbers = 64,  // no class of its own: it numbers the moves of variations
  kGeneral = 128,
  kRootNodeCounts = 256,
  kRootScores = 512,
  kAnyVariation = kVariationChanges | kVariations,
  kCacheErrors = 2095,
  kAlways = 4095,  // shown and logged under any setting
};

inline File log_file;
inline bool ansi_mode = true;

bool Displays(MessageClass message_class);

// To standard output if the class is displayed, and to the log unless time is short.
[[gnu::format(printf, 2, 3)]] void Print(MessageClass message_class, const char* format, ...);

// To standard output alone, under any setting: protocol lines, prompts and usage lines.
[[gnu::format(printf, 1, 2)]] void Write(const char* format, ...);
void WriteText(std::string_view text);

// To the log alone.
[[gnu::format(printf, 1, 2)]] void Log(const char* format, ...);

// All that has gone to standard output, to the log and to the game's history file, in bytes.
uint64_t PrintedBytes();

// Counts what a writer of its own has added, as the history file, which is not written here.
void CountWrittenBytes(uint64_t bytes);

// Switch a terminal to reverse video and back.
void Reverse();
void Normal();

// The only way out of the program. Never called from inside a search, so that
// the search threads can end first.
[[noreturn]] void PlovixExit(int code);

}  // namespace plovix
