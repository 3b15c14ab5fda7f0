#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace plovix {
namespace {

constexpr mode_t kNewFileMode = 0666;

// The flags of the system's open that give what fopen gives for `mode`.
int OpenFlags(std::string_view mode) {
  const bool update = mode.find('+') != std::string_view::npos;
  switch (mode.front()) {
    case 'w':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_CLOEXEC;
    case 'a':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | O_CLOEXEC;
    default:
      return (update ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  }
}

bool IsDirectory(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// The files of /proc call themselves regular and give their size as 0, however much they hold, and
// some of them never end. A true file has nothing to read past its size.
bool IsTrulyRegular(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  char byte = 0;
  return pread(descriptor, &byte, 1, status.st_size) == 0;
}

// A regular file that has no other name, which nobody else is writing under one.
bool IsPlainFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// Whether the name holds something that a new file may not replace: a directory, or a file that
// its owner has kept from being written.
bool IsProtected(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && access(path.c_str(), W_OK) != 0);
}

// Whatever holds the name gives way to a new, empty file. Only the name goes: a link's target, the
// file of a hard link's other name and a pipe's reader keep what they have. O_EXCL follows no link,
// so one planted in the meantime makes it fail.
int OpenAfresh(const std::string& path) {
  if (IsProtected(path)) return -1;
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
}

// The plain file of that name, or a new one in place of whatever else is there.
int OpenPlainOrAfresh(const std::string& path, int flags) {
  // Opened without waiting, as a pipe would make us wait for a reader, and only then looked at.
  const int descriptor = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor >= 0 && IsPlainFile(descriptor)) {
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
  }
  if (descriptor >= 0) close(descriptor);
  const bool planted = descriptor >= 0 || errno == ELOOP || errno == ENXIO || errno == ENOENT;
  return planted ? OpenAfresh(path) : -1;
}

// Where a typed name leads, made if need be. A pipe that nobody reads is not waited for.
int OpenWhereItLeads(const std::string& path, int flags) {
  const int descriptor = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  if (descriptor >= 0) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

// Holds the file against another copy of the engine that claims it, until it is closed.
int Claimed(int descriptor) {
  if (descriptor < 0) return descriptor;
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ftruncate(descriptor, 0) == 0) return descriptor;
  close(descriptor);
  return -1;
}

}  // namespace

File File::Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), (std::string(mode) + "e").c_str()));
  if (file && IsDirectory(fileno(file.get()))) return {};
  return file;
}

File File::CreateNew(const std::string& path, const char* mode, bool& taken) {
  // With O_EXCL the system follows no link, not even a dangling one.
  const int descriptor = open(path.c_str(), OpenFlags(mode) | O_EXCL, kNewFileMode);
  taken = descriptor < 0 && errno == EEXIST;
  return Adopt(descriptor, mode);
}

File File::OpenRegular(const std::string& path, const char* mode, bool& not_regular) {
  // Opened without waiting, as a pipe would make us wait for a writer, and only then looked at.
  const int descriptor = open(path.c_str(), OpenFlags(mode) | O_NONBLOCK);
  not_regular = descriptor >= 0 && !IsTrulyRegular(descriptor);
  if (descriptor < 0 && errno == ENXIO) not_regular = true;  // a socket, or a pipe to write
  if (not_regular || descriptor < 0 ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    if (descriptor >= 0) close(descriptor);
    return {};
  }
  return Adopt(descriptor, mode);
}

File File::OpenPlain(const std::string& path, const char* mode) {
  const int descriptor = open(path.c_str(), OpenFlags(mode) | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return {};
  if (!IsPlainFile(descriptor) || !IsTrulyRegular(descriptor) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return {};
  }
  return Adopt(descriptor, mode);
}

File File::Adopt(int descriptor, const char* mode) {
  File file(descriptor < 0 ? nullptr : fdopen(descriptor, mode));
  if (!file && descriptor >= 0) close(descriptor);
  return file;
}

FileIdentity File::Identity() const {
  struct stat status {};
  fstat(fileno(get()), &status);
  return {status.st_dev, status.st_ino};
}

bool File::ReadLine(std::string& line, std::string_view seam) {
  // A piece ends with the seam once it is this long, and without it at twice the length.
  constexpr size_t kPieceLength = size_t{1} << 20;
  line.clear();
  int c = 0;
  bool read_any = false;
  while ((c = getc_unlocked(get())) != EOF && c != '\n') {
    read_any = true;
    if (seam.empty() && line.size() == kMaxLineLength) continue;
    line += static_cast<char>(c);
    if (seam.empty() || line.size() <= kPieceLength) continue;
    if (line.ends_with(seam) || line.size() == 2 * kPieceLength) break;
  }
  BlankControlCharacters(line);
  return c != EOF || read_any;
}

std::optional<size_t> File::ReadAt(uint64_t offset, std::span<uint8_t> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        pread(fileno(get()), &bytes[done], bytes.size() - done, static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) done += count;
  }
  return done;
}

std::optional<uint64_t> File::Size() const {
  struct stat status {};
  if (fstat(fileno(get()), &status) != 0) return std::nullopt;
  return status.st_size;
}

void File::Write(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), get());
}

bool File::Flush() { return std::fflush(get()) == 0 && std::ferror(get()) == 0; }

bool File::Close() {
  if (!stream_) return true;
  const bool intact = std::ferror(get()) == 0;
  return std::fclose(stream_.release()) == 0 && intact;
}

ExclusiveFileLock::ExclusiveFileLock(const File& file, std::chrono::milliseconds patience) {
  constexpr auto kPause = std::chrono::milliseconds(2);
  const auto refused = [this] {
    refusal_ = std::error_code(errno, std::generic_category()).message();
  };
  const int descriptor = fcntl(fileno(file.get()), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) {
    refused();
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK || errno == EINTR;
    if (!held) refused();
    if (!held || std::chrono::steady_clock::now() >= deadline) {
      close(descriptor);
      return;
    }
    std::this_thread::sleep_for(kPause);
  }
  descriptor_ = descriptor;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (descriptor_ < 0) return;
  // The lock belongs to the opening of the file, which the file's own descriptor keeps.
  flock(descriptor_, LOCK_UN);
  close(descriptor_);
}

OutputFile::OutputFile(const std::string& path, Naming naming, Writing writing) : path_(path) {
  const bool made_up = naming == Naming::kMadeUp;
  switch (writing) {
    case Writing::kWhole:
      OpenWhole(naming);
      break;
    case Writing::kAsItGoes:
      file_ = made_up ? File::Adopt(OpenAfresh(path), "w+")
                      : File::Adopt(OpenWhereItLeads(path, O_WRONLY | O_CREAT | O_TRUNC), "w");
      break;
    case Writing::kAppend:
      file_ = made_up ? File::Adopt(OpenPlainOrAfresh(path, O_WRONLY | O_APPEND), "a")
                      : File::Adopt(OpenWhereItLeads(path, O_WRONLY | O_CREAT | O_APPEND), "a");
      break;
    case Writing::kClaimed:
      file_ = File::Adopt(Claimed(OpenPlainOrAfresh(path, O_RDWR)), "r+");
      break;
  }
}

void OutputFile::OpenWhole(Naming naming) {
  struct stat status {};
  const bool exists = (naming == Naming::kTyped ? stat : lstat)(path_.c_str(), &status) == 0;
  if (naming == Naming::kTyped && exists && !S_ISREG(status.st_mode)) {
    file_ = File::Adopt(OpenWhereItLeads(path_, O_WRONLY), "w");
    return;
  }
  if (naming == Naming::kTyped && exists) {
    // The file behind a symbolic link is replaced, not the link.
    std::error_code error;
    path_ = std::filesystem::canonical(path_, error).string();
    if (error) return;
  }
  if (IsProtected(path_)) return;
  const std::string temporary = path_ + "." + std::to_string(getpid()) + ".tmp";
  unlink(temporary.c_str());
  file_ = File::Adopt(open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode),
                      "r+");
  if (!file_) return;
  temporary_path_ = temporary;
  if (exists && S_ISREG(status.st_mode)) fchmod(fileno(file_.get()), status.st_mode & ACCESSPERMS);
}

OutputFile::~OutputFile() {
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_path_(std::exchange(other.temporary_path_, {})),
      file_(std::move(other.file_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
  path_ = std::move(other.path_);
  temporary_path_ = std::exchange(other.temporary_path_, {});
  file_ = std::move(other.file_);
  return *this;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  if (temporary_path_.empty()) return file_.Close();
  if (!file_.Flush() || fsync(fileno(file_.get())) != 0 || !file_.Close()) return false;
  if (std::rename(temporary_path_.c_str(), path_.c_str()) != 0) return false;
  temporary_path_.clear();
  return true;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path.append(name);
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool NoFilesLeftToOpen() { return errno == EMFILE || errno == ENFILE; }

bool NameIsTaken(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<std::vector<std::string>> NamesIn(const std::string& directory) {
  std::error_code error;
  std::filesystem::directory_iterator entry(directory.empty() ? "." : directory, error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  while (!error && entry != std::filesystem::directory_iterator()) {
    names.push_back(entry->path().filename().string());
    entry.increment(error);
  }
  if (error) return std::nullopt;
  return names;
}

FileIdentity StandardInputIdentity() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0) return {};
  return {status.st_dev, status.st_ino};
}

bool IsStandardOutputFile(const FileIdentity& identity) {
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        FileIdentity{status.st_dev, status.st_ino} == identity) {
      return true;
    }
  }
  return false;
}

namespace {

// The length of the well-formed UTF-8 sequence that begins at `at`, or 0.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t next = at + 1; next < at + length; ++next) {
    if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

void BlankControlCharacters(std::string& line) {
  constexpr unsigned char kDelete = 0x7F;
  constexpr unsigned char kFirstC1 = 0x80;
  constexpr unsigned char kLastC1 = 0x9F;
  std::string clean;
  clean.reserve(line.size());
  for (size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    const size_t length = byte >= kFirstC1 ? SequenceLength(line, at) : 1;
    const bool c1 =
        length == 2 && byte == 0xC2 && static_cast<unsigned char>(line[at + 1]) <= kLastC1;
    if ((byte < ' ' && byte != '\t') || byte == kDelete || c1 || (length == 0 && byte <= kLastC1)) {
      clean += ' ';
    } else {
      clean.append(line, at, std::max<size_t>(length, 1));
    }
    at += std::max<size_t>(length, 1);
  }
  line = std::move(clean);
}

}  // namespace plovix
