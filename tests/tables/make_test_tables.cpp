// Writes the three-man tables into a directory, for long runs of the engine against itself.

#include <filesystem>

#include "console/print.h"
#include "position/tables.h"
#include "tables/three_men.h"

int main(int argc, char** argv) {
  using namespace plovix;
  using test::TableFormat;
  const bool compressed = argc == 3 && std::string_view(argv[2]) == "compressed";
  if (argc != 2 && !compressed) {
    Write("usage:  make_test_tables directory [compressed]\n");
    return 2;
  }
  InitializePositionTables();
  std::error_code ignored;
  std::filesystem::create_directories(argv[1], ignored);
  if (WriteThreeManTables(argv[1], compressed ? TableFormat::kCompressed : TableFormat::kRaw)) {
    return 0;
  }
  Write("cannot write the tables into %s\n", argv[1]);
  return 1;
}
