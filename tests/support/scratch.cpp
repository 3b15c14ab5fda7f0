/*
 * Gives a test files under a directory of its own, and reads back files and captured standard
 * output. The constructor makes the directory and the destructor removes it, so a path from Put is
 * good while the object lives.
 */
#include "support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace plovix::test {

ScratchDirectory::ScratchDirectory() : path_(testing::TempDir() + "plovix-XXXXXX") {
  // mkdtemp writes the unique name over the X's in path_ itself.
  if (mkdtemp(path_.data()) == nullptr) std::abort();
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all does not throw for a failed removal, here in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Put(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
  std::ofstream(PathOf(name), std::ios::binary) << content;
  return PathOf(name);
}

std::string ScratchDirectory::Get(const std::string& name) const {
  return FileContent(PathOf(name));
}

bool ScratchDirectory::Has(const std::string& name) const {
  return std::filesystem::exists(PathOf(name));
}

std::string FileContent(const std::string& path) {
  std::ostringstream content;
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

std::string OutputOf(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// Matches may overlap: "aa" is found twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace plovix::test
