/*
 * Finds the endgame tables, gives them a cache and limits how many pieces they are used for.
 * UseTablebases searches tb_directory until files turn up, and egtb_enabled records that this has
 * happened. Both commands get their cache through AllocateCache, which works on egtb_cache_size.
 */
#include "frontend/commands/tablebase_commands.h"

#include <algorithm>
#include <cinttypes>

#include "console/format.h"
#include "console/print.h"
#include "plovix/game_state.h"
#include "tablebases/cache.h"
#include "tablebases/probe.h"
#include "tablebases/registry.h"

namespace plovix {
namespace {

bool egtb_enabled = false;

// The size is read from egtb_cache_size, so callers set that first. On failure the default
// replaces it, and later reports then show the default.
void AllocateCache(MessageClass message_class, const char* complaint) {
  if (FTbSetCacheSize(egtb_cache_size)) return;
  Print(message_class, "%s\n", complaint);
  egtb_cache_size = kDefaultTbCacheSize;
  FTbSetCacheSize(egtb_cache_size);
}

void EnableTablebases() {
  Print(kGeneral, "EGTB access enabled\n");
  Print(kGeneral, "using tbpath=%s\n", tb_directory.c_str());
  egtb_pieces = IInitializeTb(tb_directory);
  Print(kGeneral, "%d piece tablebase files found\n", egtb_pieces);
  if (tb_memory_used != 0) {
    // Rounds up to whole kilobytes: 1025 bytes are shown as 2.
    Print(kGeneral, "%" PRId64 "kb of RAM used for TB indices and decompression tables\n",
          (tb_memory_used + 1023) / 1024);
  }
  // With no files there is no cache and egtb_enabled stays false, so the next command looks again.
  if (egtb_pieces == 0) return;
  AllocateCache(kGeneral, "ERROR  EGTB cache malloc failed");
  egtb_enabled = true;
}

}  // namespace

CommandResult UseTablebases(const CommandLine& line) {
  constexpr int kHighestLimit = 5;
  if (!egtb_enabled) {
    EnableTablebases();
  } else if (line.size() == 1) {
    EGTBPV(root_tree, wtm);
  } else if (line.size() == 2) {
    // A limit of 6 becomes 5, while 3 stays 3.
    egtb_pieces = std::min(ToInt(line[1]), kHighestLimit);
  }
  return CommandResult::kDone;
}

CommandResult SetCacheSize(const CommandLine& line) {
  const int64_t size = ToSize(line[1]);
  if (!MaySize(line, size)) return CommandResult::kDone;
  egtb_cache_size = size;
  AllocateCache(kCacheErrors, "ERROR:  unable to malloc specified cache size, using default");
  Print(kGeneral, "EGTB cache memory = %s bytes.\n",
        PrintKM(egtb_cache_size, Units::kBinary).c_str());
  return CommandResult::kDone;
}

}  // namespace plovix
