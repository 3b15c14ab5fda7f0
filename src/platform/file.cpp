#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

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

}  // namespace

File File::Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), (std::string(mode) + "e").c_str()));
  if (file && IsDirectory(fileno(file.get()))) return {};
  return file;
}

File File::OpenNoLink(const std::string& path, const char* mode) {
  File file = Adopt(open(path.c_str(), OpenFlags(mode) | O_NOFOLLOW, kNewFileMode), mode);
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

File File::Adopt(int descriptor, const char* mode) {
  File file(descriptor < 0 ? nullptr : fdopen(descriptor, mode));
  if (!file && descriptor >= 0) close(descriptor);
  return file;
}

File File::Claim(const std::string& path, bool& in_use) {
  File file =
      Adopt(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kNewFileMode), "r+");
  in_use = file && flock(fileno(file.get()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (!file || in_use || ftruncate(fileno(file.get()), 0) != 0) return {};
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

ReplacementFile::ReplacementFile(const std::string& path) : path_(path) {
  struct stat status {};
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    // A pipe that nobody reads is not waited for.
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    file_ = File::Adopt(descriptor, "w");
    return;
  }
  if (exists) {
    // The file behind a symbolic link is replaced, not the link; a protected one is not.
    std::error_code error;
    path_ = std::filesystem::canonical(path, error).string();
    if (error || access(path_.c_str(), W_OK) != 0) return;
  }
  if (path_.empty()) return;
  const std::string temporary = path_ + "." + std::to_string(getpid()) + ".tmp";
  unlink(temporary.c_str());
  file_ = File::Adopt(open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode),
                      "r+");
  if (!file_) return;
  temporary_path_ = temporary;
  if (exists) fchmod(fileno(file_.get()), status.st_mode & ACCESSPERMS);
}

ReplacementFile::~ReplacementFile() {
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
}

bool ReplacementFile::Commit() {
  if (!file_) return false;
  if (temporary_path_.empty()) return file_.Close();
  if (!file_.Flush() || fsync(fileno(file_.get())) != 0 || !file_.Close()) return false;
  if (std::rename(temporary_path_.c_str(), path_.c_str()) != 0) return false;
  temporary_path_.clear();
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  ReplacementFile replacement(path);
  if (replacement) replacement.file().Write(text);
  return replacement.Commit();
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path.append(name);
}

bool AppendToFile(const std::string& path, std::string_view text, Links links) {
  File file = links == Links::kFollow ? File::Open(path, "a") : File::OpenNoLink(path, "a");
  if (!file) return false;
  file.Write(text);
  return file.Close();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool NameIsTaken(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

FileIdentity StandardInputIdentity() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0) return {};
  return {status.st_dev, status.st_ino};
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
