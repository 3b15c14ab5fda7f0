/*
 * Sorts more records than fit in memory. Add fills a buffer, and each full buffer is sorted and
 * written out as one run; StartMerge writes the remainder, frees the buffer and loads the first
 * record of each run into a heap, from which BookUpNextPosition takes the smallest. With a run
 * length of 1000, 2500 records make runs of 1000, 1000 and 500. After a failure the calls do
 * nothing more, so a caller must ask failed() to tell it from the end.
 */
#include "book/sorted_runs.h"

#include <algorithm>
#include <cstdio>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"

namespace plovix {
namespace {

constexpr int kMaxRuns = 103;

constexpr auto BookUpCompare = [](const BookSortRecord& a, const BookSortRecord& b) {
  return a.key() < b.key();
};

// The heap functions of the standard library keep the greatest element in front, so the comparison
// is turned round to bring up the smallest key.
constexpr auto kComesLater = [](const auto& a, const auto& b) {
  return BookUpCompare(b.record, a.record);
};

}  // namespace

SortedRuns::SortedRuns(size_t run_length, const FileIdentity& games)
    : run_length_(run_length),
      games_(games),
      memory_(WinMalloc(run_length * sizeof(BookSortRecord), 0)),
      buffer_(reinterpret_cast<BookSortRecord*>(memory_.get())) {
  if (!memory_) Fail("Unable to malloc() sort buffer, aborting\n");
}

SortedRuns::~SortedRuns() {
  for (const std::string& name : names_) std::remove(name.c_str());
}

void SortedRuns::Add(const BookSortRecord& record) {
  if (failed_) return;
  buffer_[buffered_++] = record;
  if (buffered_ == run_length_) BookSort();
}

void SortedRuns::BookSort() {
  if (count() == kMaxRuns) {
    // Exactly full runs are no error: StartMerge then comes here with an empty buffer and nothing
    // left to write.
    if (buffered_ > 0) Fail(Format("ERROR!  too many moves for %d sort files.\n", kMaxRuns));
    return;
  }
  // The claim keeps out another build in the same directory.
  const std::string name = NextRunName();
  OutputFile output;
  const OpenResult made = OpenToWrite(name, Naming::kMadeUp, Writing::kClaimed, output);
  if (made == OpenResult::kFailed) Fail("ERROR.  unable to open sort output file\n");
  if (made != OpenResult::kOpened) {
    failed_ = true;  // and said so
    return;
  }
  File& file = output.file();
  std::sort(buffer_, buffer_ + buffered_, BookUpCompare);
  std::fwrite(buffer_, sizeof(BookSortRecord), buffered_, file.get());
  if (!file.Flush()) Fail(kDiskFullMessage);
  files_.push_back(std::move(file));
  names_.push_back(name);
  buffered_ = 0;
}

std::string SortedRuns::NextRunName() {
  std::string name;
  do {
    name = Format("sort.%d", ++last_number_);
  } while (IdentityOf(name) == games_);
  return name;
}

void SortedRuns::StartMerge() {
  if (!failed_) BookSort();
  memory_.reset();
  for (int run = 0; run < count() && !failed_; ++run) {
    // Besides going back to the start, this is the repositioning that C requires between writing a
    // stream and reading it.
    std::rewind(files_[run].get());
    Advance(run);
  }
}

std::optional<BookSortRecord> SortedRuns::BookUpNextPosition() {
  if (heads_.empty() || failed_) return std::nullopt;
  std::pop_heap(heads_.begin(), heads_.end(), kComesLater);
  const Head head = heads_.back();
  heads_.pop_back();
  // Refills from the run that was just taken from, so the heap holds at most one record of each
  // run. Records with equal keys come out in no particular order.
  Advance(head.run);
  return head.record;
}

void SortedRuns::Advance(int run) {
  Head head{{}, run};
  if (std::fread(&head.record, sizeof head.record, 1, files_[run].get()) == 1) {
    heads_.push_back(head);
    std::push_heap(heads_.begin(), heads_.end(), kComesLater);
  } else if (std::ferror(files_[run].get()) != 0) {
    Fail(Format("ERROR!  unable to read %s.\n", names_[run].c_str()));
  }
}

void SortedRuns::Fail(const std::string& message) {
  Print(kAlways, "%s", message.c_str());
  failed_ = true;
}

}  // namespace plovix
