/*
 * Keeps lists of opponents by name and changes the engine's settings when one of them is
 * announced. Each list pairs fixed slots with a function that adapts the engine; EditOpponentList
 * changes the slots, and NameOpponent looks the name up in the lists and calls the function of
 * those that hold it. Players on the "SP" list can also carry a book and a personality file, which
 * are tried when they are attached and opened again when the player comes. The origin of the line
 * travels with these files, so that a personality from a traded line is loaded under the rules for
 * traded files.
 */
#include "frontend/commands/opponent_commands.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "book/book_file.h"
#include "book/probe.h"
#include "console/print.h"
#include "frontend/commands/evaluation_commands.h"
#include "frontend/commands/option.h"
#include "frontend/commands/protocol_commands.h"
#include "frontend/interrupt.h"
#include "frontend/resign.h"
#include "game/pgn_tags.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "search/kibitz.h"

namespace plovix {
namespace {

using enum CommandResult;

// Every list has this many slots from the start. Names are not moved when one is removed, so
// pointers to slots stay usable and a freed slot can be filled again.
constexpr int kListSize = 128;

struct Opponent {
  std::string name;  // empty in a free slot
  // Only special players have these.
  std::string book_path = {};
  std::string personality_path = {};
  // Of the line that named the files: a traded one stays traded, whoever names the player later.
  Origin origin = Origin::kUser;
};

// The threshold can only go down here, while the other settings are overwritten. For a player on
// both the GM and the IM list, the threshold becomes at most min(6, 9) = 6, but the IM values, run
// last, leave book_width at 4 and resign_count at 5. The kibitz level ends at 0 even if the AK
// list had set it to 4.
void PlayTitled(const char* title, int width, int pawns_behind, int bad_moves) {
  Print(kGeneral, "playing %s!\n", title);
  book_width = width;
  resign_threshold = std::min(resign_threshold, pawns_behind);
  resign_count = bad_moves;
  draw_count = 4;
  accept_draws = true;
  kibitz_level = 0;
}

// The personality is loaded as the line that named the player, or the one that named the file,
// would load it, whichever is traded.
void PlaySpecial(const Opponent& player, Origin origin) {
  Print(kGeneral, "playing a special player!\n");
  if (!player.book_path.empty()) {
    // The current starter book is replaced only once the new one has opened. If that fails, the
    // message is printed, the old book stays in use and the personality is still tried.
    if (const auto book = BookFile::Open(player.book_path, BookFile::Access::kRead)) {
      starter_book_file = book;
    } else {
      Print(kAlways, "Error!  unable to open %s for player %s.\n", player.book_path.c_str(),
            player.name.c_str());
    }
  }
  if (player.personality_path.empty()) return;
  // One traded source is enough to make the load traded: either the line that named the files or
  // the one that names the player now.
  if (player.origin == Origin::kTraded) origin = Origin::kTraded;
  // The load may run later than this call, so the path and origin are captured by value. A
  // reference to the slot could by then show another player or an empty one.
  WhenNoSearchRuns(
      [path = player.personality_path, origin] { Option("personality load " + path, origin); });
}

struct OpponentList {
  const char* name;
  void (*adapt)(const Opponent&, Origin origin);
  std::array<Opponent, kListSize> slots = {};

  // Null when no slot holds the name.
  Opponent* Find(std::string_view player) {
    // An empty name matches the first free slot, which is how Add looks for room.
    auto* const slot = std::ranges::find(slots, player, &Opponent::name);
    return slot != slots.end() ? slot : nullptr;
  }
};

// An opponent on several lists gets their settings in this order.
OpponentList opponent_lists[] = {
    {"AK", [](const Opponent&, Origin) { kibitz_level = 4; }},
    {"B", [](const Opponent&, Origin) {}},
    {"C", [](const Opponent&, Origin) { AdaptToComputer(); }},
    {"GM", [](const Opponent&, Origin) { PlayTitled("a GM", 3, 6, 4); }},
    {"IM", [](const Opponent&, Origin) { PlayTitled("an IM", 4, 9, 5); }},
    {"SP", PlaySpecial},
};

void ShowList(const OpponentList& list) {
  Print(kGeneral, "%s List:\n", list.name);
  for (const Opponent& player : list.slots) {
    if (player.name.empty()) continue;
    std::string text = player.name;
    if (!player.book_path.empty()) text += "  book=" + player.book_path;
    if (!player.personality_path.empty()) text += "  personality=" + player.personality_path;
    Print(kGeneral, "%s\n", text.c_str());
  }
}

// Returns the slot so that EditList can attach files to it, or null when no slot is free. The
// origin is stored with the name and later decides how a personality file is opened.
Opponent* Add(OpponentList& list, const std::string& name, Origin origin) {
  if (list.Find(name) != nullptr) {
    Print(kGeneral, "Warning: %s is already in %s list.\n", name.c_str(), list.name);
  }
  Opponent* const slot = list.Find("");
  if (slot == nullptr) {
    Print(kGeneral, "ERROR!  %s list is full at %d entries\n", list.name, kListSize);
  } else {
    *slot = {.name = name, .origin = origin};
    Print(kGeneral, "%s added to %s list.\n", name.c_str(), list.name);
  }
  return slot;
}

void Remove(OpponentList& list, const std::string& name) {
  Opponent* const slot = list.Find(name);
  if (slot == nullptr) return;
  *slot = {};
  Print(kGeneral, "%s removed from %s list.\n", name.c_str(), list.name);
}

// Opened as it will be when the player comes, so that a pipe holds us up neither now nor then.
OpenResult OpenAsLater(const std::string& path, bool is_book, Origin origin) {
  if (is_book) {
    return BookFile::Open(path, BookFile::Access::kRead) ? OpenResult::kOpened
                                                         : OpenResult::kMissing;
  }
  File file;
  return OpenToRead(path, origin, Contents::kCommands, file);
}

// `kind` is "book" or "personality". False when there is no such file, or it may not be read.
bool AttachFile(Opponent& player, const std::string& kind, const std::string& name) {
  const bool is_book = kind == "book";
  const char* const extension = is_book ? ".bin" : ".cpf";
  // An extension already in the name is kept. With pers_directory at ".", the personality "solid"
  // becomes "./solid.cpf", and so does "solid.cpf".
  const std::string path = (is_book ? book_directory : pers_directory) + "/" + name +
                           (Mentions(name, extension) ? "" : extension);
  const OpenResult opened = OpenAsLater(path, is_book, player.origin);
  if (opened == OpenResult::kMissing) {
    Print(kAlways, "ERROR  %s file %s can not be opened\n", kind.c_str(), path.c_str());
  }
  // The path is stored only after a successful opening. A refused file ends here too, without the
  // message for one that cannot be opened.
  if (opened != OpenResult::kOpened) return false;
  (is_book ? player.book_path : player.personality_path) = path;
  return true;
}

void EditList(OpponentList& list, const Words& words, Origin origin) {
  Opponent* special = nullptr;  // the special player just added
  for (int index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    // A lone "+" or "-" must not get through, since it would pass on an empty name, and that marks
    // a free slot.
    if (word.size() > 1 && word[0] == '+') {
      Opponent* const added = Add(list, word.substr(1), origin);
      // On the other lists `special` stays null, so "book" and "personality" are reported there as
      // names without a sign. On the "SP" list the two words belong to the latest added player, as
      // in "+smith book smith personality solid".
      if (list.adapt == PlaySpecial) special = added;
    } else if (word.size() > 1 && word[0] == '-') {
      Remove(list, word.substr(1));
    } else if (word == "clear") {
      list.slots = {};
    } else if (special != nullptr && (word == "book" || word == "personality")) {
      // A file that cannot be attached ends the whole line. Edits made by the words before it
      // remain.
      if (!AttachFile(*special, word, words[++index])) return;
    } else {
      Write("error, name must be preceeded by +/- flag.\n");
    }
  }
}

}  // namespace

CommandResult EditOpponentList(const CommandLine& line) {
  OpponentList* const list = std::ranges::find(opponent_lists, line[1], &OpponentList::name);
  if (list == std::end(opponent_lists)) return Usage("list AK|B|C|GM|IM|P|SP +name1 -name2 etc");
  if (line.size() == 2) ShowList(*list);
  // Fewer separators than usual apply, so that a file name containing other punctuation stays one
  // word. When the line only asks to see the list, no words are left and nothing is edited.
  EditList(*list, line.Whole(2, " \t;=").From(2), line.origin());
  return kDone;
}

CommandResult NameOpponent(const CommandLine& line) {
  if (line.size() < 2) return Usage("name <name>");
  std::string name = line[1];
  (wtm == kWhite ? pgn_white : pgn_black) = name.substr(0, kMaxTagLength);
  (wtm == kWhite ? pgn_black : pgn_white) = EngineName();
  Print(kGeneral, "%s vs %s\n", EngineName().c_str(), name.c_str());
  // The tags above take the name as it was typed; the lists are searched with its lower-case form,
  // so this step must stay between the two.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (OpponentList& list : opponent_lists) {
    const Opponent* const known = list.Find(name);
    // In tournament mode the tags are still set, but no list changes the engine's settings.
    // Otherwise all lists holding the name are applied, not just the first.
    if (known != nullptr && play_mode != PlayMode::kTournament) list.adapt(*known, line.origin());
  }
  // The greeting follows the lists because they may have changed the kibitz level.
  KibitzGreeting();
  return kDone;
}

}  // namespace plovix
