// Files held by their owners, and files that replace another only once they are complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plovix {

// What a file is, under whatever name it was opened.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class File {
 public:
  File() = default;

  // `mode` is that of fopen. The result is false when the file cannot be opened or is a directory.
  static File Open(const std::string& path, const char* mode);

  // Opens a file for update and empties it, unless another process has claimed it. The claim lasts
  // until the file is closed. `in_use` tells that failure from the others.
  static File Claim(const std::string& path, bool& in_use);

  explicit operator bool() const { return stream_ != nullptr; }
  std::FILE* get() const { return stream_.get(); }
  FileIdentity Identity() const;

  // Takes a line of any length, without its line feed and with blanks for carriage returns and zero
  // bytes. False at the end of the file. Given a `seam`, a line of megabytes comes in pieces that
  // end with it.
  bool ReadLine(std::string& line, std::string_view seam = {});

  // Both bypass the stream's buffer. Nothing on an error; fewer bytes at the end of the file.
  std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> bytes) const;
  std::optional<uint64_t> Size() const;

  // A failed write is remembered, and reported by Flush and Close.
  void Write(std::string_view text);
  bool Flush();
  bool Close();

 private:
  friend class NamedPipes;
  friend class ReplacementFile;

  struct Closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };
  explicit File(std::FILE* stream) : stream_(stream) {}

  // Takes over what the system's open returned, be it a failure.
  static File Adopt(int descriptor, const char* mode);

  std::unique_ptr<std::FILE, Closer> stream_;
};

// Written under a temporary name, and given its real one by Commit. Without a Commit that succeeds,
// the file of that name stays as it was. Devices and pipes are written directly.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  explicit operator bool() const { return static_cast<bool>(file_); }
  File& file() { return file_; }

  [[nodiscard]] bool Commit();

 private:
  std::string path_;
  std::string temporary_path_;
  File file_;
};

// Writes a file whole, or not at all.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view text);

// An empty directory is the working directory.
std::string JoinPath(std::string_view directory, std::string_view name);

// False unless all of the text has reached the end of the file, which is made if need be.
[[nodiscard]] bool AppendToFile(const std::string& path, std::string_view text);

bool FileExists(const std::string& path);

// Turns the characters that no reader of text lines wants to see into blanks.
void BlankControlCharacters(std::string& line);

}  // namespace plovix
