// An empty directory for one test, and the capture of what a function prints.
#pragma once

#include <functional>
#include <string>

namespace plovix::test {

// Removed, with all that is in it, when the test ends.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  // Makes the directories on the way, and returns the file's path.
  std::string Put(const std::string& name, const std::string& content) const;
  std::string Get(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::string path_;
};

// Empty when the file cannot be read.
std::string FileContent(const std::string& path);

std::string OutputOf(const std::function<void()>& action);

int CountOf(const std::string& text, const std::string& part);

}  // namespace plovix::test
