// A game with its Seven Tag Roster, and its text in the export format of PGN.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "epdkit/record.h"

namespace plovix {

inline constexpr std::array<const char*, 7> kRosterNames = {"Event", "Site",  "Date",  "Round",
                                                            "White", "Black", "Result"};

struct EpdGame {
  std::array<std::string, kRosterNames.size()> roster = {"?", "?", "????.??.??", "?",
                                                         "?", "?", "*"};
  std::string termination = "*";
  Setup start = StartPosition();
  int first_move_number = 1;
  std::vector<MoveWord> moves;  // all legal
};

// The place of a tag in the roster.
std::optional<size_t> EPDPGNFetchTagIndex(std::string_view name);

// A result that PGN knows also becomes the game's termination.
void EPDPGNPutSTR(EpdGame& game, size_t tag, const std::string& value);

// Takes over the roster's tags from the names and values of the record's "ptp" operation.
void EPDCopyOutPTP(const EpdRecord& record, EpdGame& game);

// The seven tag lines.
std::string EPDPGNGenSTR(const EpdGame& game);

// The whole game, with the empty line that parts it from the next.
std::string EPDPGNHistory(const EpdGame& game);

// The words in lines of at most 79 characters.
std::string FillLines(const std::vector<std::string>& words);

}  // namespace plovix
