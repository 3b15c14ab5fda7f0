// Files held by their owners, files that replace another only once they are complete, and the locks
// that keep two copies of the engine from writing into one file at the same time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plovix {

// What a file is, under whatever name it was opened.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The longest line that the readers of text take whole.
inline constexpr size_t kMaxLineLength = 65535;

class File {
 public:
  File() = default;

  // `mode` is that of fopen. The result is false when the file cannot be opened or is a directory.
  static File Open(const std::string& path, const char* mode);

  // Makes a file that was not there, never through a link. `taken` tells that something of that
  // name, be it a dangling link, is there already.
  static File CreateNew(const std::string& path, const char* mode, bool& taken);

  // Opens nothing but a regular file that holds what its size says, and never waits for a pipe's
  // writer. `not_regular` tells that failure from the others.
  static File OpenRegular(const std::string& path, const char* mode, bool& not_regular);

  // As OpenRegular, but only a file that no symbolic link leads to and that has no other name: to
  // update in place a file whose name the engine makes up.
  static File OpenPlain(const std::string& path, const char* mode);

  explicit operator bool() const { return stream_ != nullptr; }
  std::FILE* get() const { return stream_.get(); }
  FileIdentity Identity() const;

  // Takes a line without its line feed, with blanks for its control characters. A line longer
  // than kMaxLineLength is cut there, and the rest of it skipped, so that no file can fill the
  // memory. Given a `seam`, a longer line comes in pieces instead, each ending with the seam where
  // it can. False at the end of the file.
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
  friend class OutputFile;

  struct Closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };
  explicit File(std::FILE* stream) : stream_(stream) {}

  // Takes over what the system's open returned, be it a failure.
  static File Adopt(int descriptor, const char* mode);

  std::unique_ptr<std::FILE, Closer> stream_;
};

// Holds a file against everybody else who locks it so, in another process or through another
// opening, until it goes. Those wait for it, and it waits for them as long as its patience lasts:
// false when it did not get the lock.
class ExclusiveFileLock {
 public:
  ExclusiveFileLock(const File& file, std::chrono::milliseconds patience);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  explicit operator bool() const { return descriptor_ >= 0; }

  // Why the lock was not had, when nobody else held it: some file systems give no locks at all.
  // Empty when it was had, or when another held it past the patience.
  const std::string& refusal() const { return refusal_; }

 private:
  int descriptor_ = -1;  // its own, so that the lock outlives a close of the file
  std::string refusal_;
};

// Who chose the name of a file that is written. A name that the user typed whole is written where
// it leads, through a symbolic link too. One that the engine made up or completed is written as a
// new file of that name, and never through a link, hard or symbolic, nor into a pipe or a device:
// an archive unpacked beside the engine's files may have planted one that leads to somebody else's.
enum class Naming : bool { kTyped, kMadeUp };

enum class Writing {
  kWhole,     // to a temporary name, which Commit turns into the real one
  kAsItGoes,  // made empty at once; a made-up name is read back as well
  kAppend,    // at the end of what is there
  kClaimed,   // as it goes, and claimed against another copy of the engine until it is closed
};

// A file opened to write. Whole, the file of that name stays as it was unless Commit succeeds. A
// typed name that leads to a device or a pipe is written directly, and a pipe that nobody reads is
// a failure.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const std::string& path, Naming naming, Writing writing);
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;

  explicit operator bool() const { return static_cast<bool>(file_); }
  File& file() { return file_; }

  // Closes the file, and reports whether all of it was written.
  [[nodiscard]] bool Commit();

 private:
  void OpenWhole(Naming naming);

  std::string path_;
  std::string temporary_path_;
  File file_;
};

// An empty directory is the working directory.
std::string JoinPath(std::string_view directory, std::string_view name);

bool FileExists(const std::string& path);

// Whether the open that has just failed did so because the process, or the system, has no more
// files to give: the file may well be there.
bool NoFilesLeftToOpen();

// Whether anything has that name, a dangling link included.
bool NameIsTaken(const std::string& path);

// What standard input reads, when it is a file.
FileIdentity StandardInputIdentity();

// Whether standard output or standard error goes to this file, which the engine then writes as it
// goes.
bool IsStandardOutputFile(const FileIdentity& identity);

// What the name leads to, or nothing when it leads nowhere.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The names in a directory, an empty one being the working directory. Nothing when it cannot be
// listed: it is not there, not a directory, or not to be read.
std::optional<std::vector<std::string>> NamesIn(const std::string& directory);

// Turns each control character but the tab into a blank: text from files is shown on terminals,
// and must not drive them. That takes in the C1 controls, as UTF-8 and as bytes of their own; other
// UTF-8 stays as it is.
void BlankControlCharacters(std::string& line);

}  // namespace plovix
