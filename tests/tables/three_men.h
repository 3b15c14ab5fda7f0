// The five tables of three men, solved from the rules by working backwards from the mates.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tablebases/catalogue.h"

namespace plovix::test {

// The bytes of the raw files, by TbSide. `name` is one of kpk, knk, kbk, krk and kqk.
std::array<std::string, 2> SolveTable(std::string_view name);

enum class TableFormat { kRaw, kCompressed };

// Writes all ten files into a directory that exists. False if one could not be written.
bool WriteThreeManTables(const std::string& directory, TableFormat format);

}  // namespace plovix::test
