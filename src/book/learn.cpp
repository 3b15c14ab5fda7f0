#include "book/learn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "book/book_file.h"
#include "console/print.h"
#include "console/words.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

constexpr size_t kMaxLearnEntries = 63;
constexpr int kSamples = 10;
constexpr float kSmallestLesson = 0.0001F;  // a learn value below this counts as not set

struct LearnEntry {
  int32_t cluster_offset;
  uint64_t key;
  int alternatives;

  bool HadChoice() const { return alternatives > 1; }
};

struct Sample {
  int value;
  int depth;
};

std::vector<LearnEntry> book_learn_list;
std::array<Sample, kSamples> learn_samples;

// The lesson, for White, of where the scores were heading: to the best of them or to the worst.
int AmountOfSamples(int depth) {
  const auto samples =
      std::span(learn_samples).first(std::min(shared_data.moves_out_of_book, kSamples));
  const auto best = std::ranges::max_element(samples, {}, &Sample::value);
  const auto worst = std::ranges::min_element(samples, {}, &Sample::value);
  const int value = (best >= worst ? best : worst)->value;
  for (const Sample& sample : samples) {
    if (sample.value == value) depth = std::max(depth, sample.depth);
  }
  return SeenBy(shared_data.engine_side, LearnFunction(value, depth, own_rating - opponent_rating));
}

// The later a choice was made, the more of the amount it answers for. Each cluster is read again
// just before it is written, under the lock, as another engine may have learned into it.
void Spread(int amount, int choices) {
  int choices_made = 0;
  for (const LearnEntry& entry : book_learn_list) {
    if (entry.HadChoice()) ++choices_made;
    const float weight = static_cast<float>(amount) / 100 * static_cast<float>(choices_made) /
                         static_cast<float>(choices);
    std::optional<BookCluster> cluster = book_file->BookClusterIn(entry.cluster_offset);
    BookRecord* record = cluster ? cluster->Find(entry.key) : nullptr;
    if (record == nullptr) return;
    float& value = record->learn_value;
    value = std::abs(value) >= kSmallestLesson ? (value + weight) / 2 : weight;
    if (!book_file->BookClusterOut(*cluster)) return;
  }
}

int Choices() {
  return static_cast<int>(std::ranges::count_if(book_learn_list, &LearnEntry::HadChoice));
}

// Says why the book could not be locked, and what is left undone for it.
void ReportLock(const ExclusiveFileLock& lock, const char* undone) {
  const char* path = book_file->path().c_str();
  if (lock.refusal().empty()) {
    Print(kAlways, "book file [%s] is locked by another engine, %s.\n", path, undone);
  } else {
    Print(kAlways, "book file [%s] can not be locked (%s), %s.\n", path, lock.refusal().c_str(),
          undone);
  }
}

// The game's moves are those of the book that the engine opened. When its name has gone over to
// another file, they mean nothing there, and the engine takes up the new book for its next games.
// Says so when the game had a lesson still to give.
void TakeUpNewBook(bool lesson_lost) {
  if (lesson_lost) {
    Print(kAlways, "book file [%s] has been replaced, learning skipped.\n",
          book_file->path().c_str());
  }
  ClearBookLearnList();
  ReopenMainBook();
}

void Learn(int amount) {
  const int choices = Choices();
  if (choices == 0) return;
  {
    const ExclusiveFileLock lock = book_file->LockForWriting();
    if (!lock) {
      ReportLock(lock, "learning skipped");
      return;
    }
    if (book_file->HasItsName()) Spread(amount, choices);
    // Checked again, for a book that was replaced while this one was written.
    if (book_file->HasItsName()) return;
  }
  TakeUpNewBook(true);
}

void LearnBook(int kind, int amount) {
  if (!book_file || book_file->read_only() || (learning & kind) == 0) return;
  Print(kGeneral, "LearnBook() executed\n");
  learning &= ~kind;
  if (shared_data.moves_out_of_book >= 2) Learn(amount);
}

}  // namespace

void RememberBookMove() {
  if (book_learn_list.size() == kMaxLearnEntries) return;
  book_learn_list.push_back({book_cluster_offset, book_move_key, book_move_count});
}

void ClearBookLearnList() { book_learn_list.clear(); }

void LearnFromSearch(int value, int depth) {
  const int moves = shared_data.moves_out_of_book;
  if (moves >= 1 && moves <= kSamples) learn_samples[moves - 1] = {value, depth};
  if (moves == kSamples + 1) LearnBook(kBookLearning, AmountOfSamples(depth));
}

void LearnFromLeftGame() {
  if (shared_data.moves_out_of_book >= 1) LearnBook(kBookLearning, AmountOfSamples(0));
}

void LearnFromResult(int result) {
  if (shared_data.moves_out_of_book >= 1) LearnBook(kResultLearning, result);
}

int LearnFunction(int score, int depth, int rating_difference) {
  // From much the weaker player to much the stronger, in steps of 200 rating points.
  constexpr int kSteps = 5;
  constexpr float kAhead[] = {0.25, 0.2, 0.15, 0.1, 0.05, 0.025, 0.012, 0.006, 0.003, 0.001, 0};
  constexpr float kBehind[] = {0.00625, 0.0125, 0.025, 0.05, 0.075, 0.1,
                               0.15,    0.2,    0.25,  0.3,  0.35};
  const int step = std::clamp(rating_difference / 200, -kSteps, kSteps) + kSteps;
  const float factor =
      (score < 0 ? kBehind : kAhead)[step] * static_cast<float>(std::clamp(depth, 0, 19));
  return RoundToInt(static_cast<float>(std::clamp(score, -600, 600)) * factor);
}

void ClearLearning() {
  if (book_file && !book_file->HasItsName()) {
    TakeUpNewBook(Choices() > 0 && (learning & (kBookLearning | kResultLearning)) != 0);
  }
  if (!book_file) return;
  if (book_file->read_only()) {
    Print(kAlways, "book file [%s] can not be written, learning is disabled.\n",
          book_file->path().c_str());
    return;
  }
  const ExclusiveFileLock lock = book_file->LockForWriting();
  if (!lock) {
    ReportLock(lock, "learning not cleared");
    return;
  }
  for (int slot = 0; slot < kBookSlots; ++slot) {
    std::optional<BookCluster> cluster = book_file->ReadSlot(slot);
    if (!cluster) continue;
    for (BookRecord& record : cluster->records) record.learn_value = 0;
    if (!book_file->BookClusterOut(*cluster)) {
      Print(kAlways, "ERROR!  book file is damaged or can not be written.\n");
      return;
    }
  }
}

}  // namespace plovix
