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

}  // namespace

File File::Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), (std::string(mode) + "e").c_str()));
  struct stat status {};
  if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) return {};
  return file;
}

File File::Adopt(int descriptor, const char* mode) {
  File file(descriptor < 0 ? nullptr : fdopen(descriptor, mode));
  if (!file && descriptor >= 0) close(descriptor);
  return file;
}

File File::Claim(const std::string& path, bool& in_use) {
  File file = Adopt(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode), "r+");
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
  constexpr size_t kPieceLength = size_t{1} << 20;
  line.clear();
  int c = 0;
  while ((c = getc_unlocked(get())) != EOF && c != '\n') {
    line += static_cast<char>(c);
    if (line.size() > kPieceLength && !seam.empty() && line.ends_with(seam)) break;
  }
  BlankControlCharacters(line);
  return c != EOF || !line.empty();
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
    file_ = File::Open(path, "w");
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

bool AppendToFile(const std::string& path, std::string_view text) {
  File file = File::Open(path, "a");
  if (!file) return false;
  file.Write(text);
  return file.Close();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void BlankControlCharacters(std::string& line) {
  std::ranges::replace_if(
      line, [](char c) { return c == '\r' || c == '\0'; }, ' ');
}

}  // namespace plovix
