/*
 * Turns one search event into text for a chess server and, in post mode, into a line of thinking
 * output. Kibitz is the way in: it drops everything while puzzling, then runs the server path and
 * the interface path independently. The server path words each type of event and leaves Tell to
 * check the level and choose the command.
 */
#include "search/kibitz.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "console/format.h"
#include "console/print.h"
#include "console/words.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

// Shorter searches are not worth a line.
constexpr uint64_t kFewestNodesToTell = 5000;

void Tell(KibitzType type, const std::string& text) {
  // The low four bits are the level and kWhisper is a flag beside them. A kibitz_level of 20 is 16
  // + 4: it whispers, lets types 1 to 4 through and drops kIteration, which is 5.
  if ((kibitz_level & (kWhisper - 1)) < static_cast<int>(type)) return;
  std::string prefix = (kibitz_level & kWhisper) != 0 ? "whisper" : "kibitz";
  if (ics_channel != 0) prefix = Format("tell %d", ics_channel);
  if (ics_channel != 0 && !channel_title.empty()) prefix += " (" + channel_title + ") ";
  Write("%s%s %s\n", ics_mode ? "*" : "", prefix.c_str(), text.c_str());
}

void TellServer(KibitzType type, const SearchSummary& s, const std::string& text) {
  // Times are in hundredths of a second, so 50000 nodes in 250 give 20000 per second. At time zero
  // the node count itself stands in, which avoids a division by zero.
  const std::string speed = DisplayKM(s.time > 0 ? s.nodes * 100 / s.time : s.nodes);
  const std::string time = DisplayTimeKibitz(s.time);
  const std::string score = DisplayEvaluationKibitz(s.value, s.side);
  const bool worth_telling = s.nodes > kFewestNodesToTell;
  switch (type) {
    case KibitzType::kMateFound:
      if (s.value == 0) break;
      Tell(type, Format("%s in %d moves.\n", s.value > 0 ? "mate" : "mated", std::abs(s.value)));
      break;
    case KibitzType::kMoveSummary:
      Tell(type, Format("ply=%d; eval=%s; nps=%s; time=%s; egtb=%" PRIu64, s.depth, score.c_str(),
                        speed.c_str(), time.c_str(), s.egtb_hits));
      // This calls Tell directly, so the variation skips the node threshold but still needs level
      // 3.
      Tell(KibitzType::kMoveVariation, text);
      break;
    case KibitzType::kMoveVariation:
      if (worth_telling) Tell(type, text);
      break;
    case KibitzType::kBookMove:
      Tell(type, text);
      break;
    case KibitzType::kIteration:
      if (!worth_telling) break;
      Tell(type, Format("d%d-> %s/s %s %s %s ", s.depth, speed.c_str(), time.c_str(), score.c_str(),
                        text.c_str()) +
                     (s.egtb_hits != 0 ? Format("egtb=%" PRIu64, s.egtb_hits) : ""));
      break;
    case KibitzType::kNewBestMove:
      if (!worth_telling) break;
      Tell(type, Format("d%d+ %s/s %s %c(%s) %s <re-searching>", s.depth, speed.c_str(),
                        time.c_str(), s.side == kWhite ? '>' : '<', score.c_str(), text.c_str()));
      break;
  }
}

void Post(const SearchSummary& s, const std::string& text) {
  constexpr size_t kBookHeading = std::string_view("book moves").size();
  // Book text loses its first 10 characters, and the min keeps the start inside a shorter text.
  const size_t start = Mentions(text, "book") ? std::min(kBookHeading, text.size()) : 0;
  Write("\t%2d  %5d %7d %6" PRIu64 " %s\n", s.depth, SeenBy(s.side, s.value), s.time, s.nodes,
        text.c_str() + start);
}

}  // namespace

void Kibitz(KibitzType type, const SearchSummary& summary, const std::string& text) {
  if (shared_data.puzzling) return;
  TellServer(type, summary, text);
  // Interface output ignores kibitz_level and the node threshold. A mate is left out because its
  // value counts moves and would be read as a score.
  if (post_mode && type != KibitzType::kMateFound) Post(summary, text);
}

}  // namespace plovix
