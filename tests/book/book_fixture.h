// A test that works in an empty directory, where it can build books.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "book/builder.h"
#include "support/books.h"
#include "support/scratch.h"

namespace plovix::test {

class BookTest : public testing::Test {
 protected:
  BookTest() { std::filesystem::current_path(directory_.path()); }

  // Returns what the builder printed.
  std::string Build(const std::string& pgn, BuildOrder order = {.max_ply = 60}) {
    order.pgn_path = directory_.Put("games.pgn", pgn);
    return OutputOf([&] { BuildBook(order); });
  }

  StoredMove Stored(const std::string& line, const std::string& book = "book.bin") {
    return ReadBook(directory_.Get(book))[KeyOfLine(line)];
  }

  ScratchDirectory directory_;
};

}  // namespace plovix::test
