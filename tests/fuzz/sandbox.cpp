/*
 * Defines functions under the C library's own names, so that calls which open, rename or remove
 * paths or start programs land here first. Each wrapper that can let a call through finds the real
 * function with dlsym and hands the arguments on. Path calls ask Permitted and process calls ask
 * Refuse; both go by one atomic flag, set while a Sandbox lives, and both count what they turn
 * down.
 */
#include "sandbox.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace plovix::fuzz {
namespace {

// Atomic, since wrapped calls may come from several threads at once.
std::atomic<bool> closed{false};
std::atomic<int> refused{0};

// Relative, and with no ".." among its parts.
bool StaysInside(const char* path) {
  // Null and empty paths count as outside, so a closed sandbox also turns down freopen with a null
  // path.
  if (path == nullptr || path[0] == '/' || path[0] == '\0') return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    // Without a slash find gives npos, which min cuts to the length, so the last part is checked
    // too. "a/../b" gives "a" and then "..", and fails; "a..b" passes, as a whole part must equal
    // "..".
    const size_t end = std::min(rest.find('/'), rest.size());
    if (rest.substr(0, end) == "..") return false;
    // After the last part end + 1 lies beyond the size, where remove_prefix is undefined; min
    // leaves rest empty and the loop ends.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return true;
}

// While the flag is clear the path is not looked at. A refusal sets errno here, so the wrappers
// need only return their own failure value.
bool Permitted(const char* path) {
  if (!closed.load() || StaysInside(path)) return true;
  refused.fetch_add(1);
  errno = EACCES;
  return false;
}

// True means that the call must fail, the opposite sense to Permitted.
bool Refuse() {
  if (!closed.load()) return false;
  refused.fetch_add(1);
  errno = EPERM;
  return true;
}

// RTLD_NEXT searches on after the object that holds this code, so the wrapper does not find itself
// and recurse. Function must match the real signature, as the cast checks nothing. Callers keep
// the result in a static, so the lookup is done once.
template <typename Function>
Function* Real(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The count is not set back when a sandbox opens or closes.
int RefusedCalls() { return refused.load(); }

// A flag and not a depth: of two sandboxes alive together, the first to go opens both.
Sandbox::Sandbox() { closed.store(true); }
Sandbox::~Sandbox() { closed.store(false); }

}  // namespace plovix::fuzz

using plovix::fuzz::Permitted;
using plovix::fuzz::Real;
using plovix::fuzz::Refuse;

// Reading is kept inside too: a device or a pipe outside could keep a read waiting for ever.
extern "C" {

FILE* fopen(const char* path, const char* mode) {
  static auto* real = Real<FILE*(const char*, const char*)>("fopen");
  return Permitted(path) ? real(path, mode) : nullptr;
}

FILE* fopen64(const char* path, const char* mode) {
  static auto* real = Real<FILE*(const char*, const char*)>("fopen64");
  return Permitted(path) ? real(path, mode) : nullptr;
}

FILE* freopen(const char* path, const char* mode, FILE* stream) {
  static auto* real = Real<FILE*(const char*, const char*, FILE*)>("freopen");
  return Permitted(path) ? real(path, mode, stream) : nullptr;
}

int open(const char* path, int flags, ...) {
  static auto* real = Real<int(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  // The mode is passed along with O_CREAT; reading an argument that was not passed is undefined.
  const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return Permitted(path) ? real(path, flags, mode) : -1;
}

int open64(const char* path, int flags, ...) {
  static auto* real = Real<int(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return Permitted(path) ? real(path, flags, mode) : -1;
}

// An absolute path would make openat ignore the directory, so the path must be relative here too.
int openat(int directory, const char* path, int flags, ...) {
  static auto* real = Real<int(int, const char*, int, ...)>("openat");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return Permitted(path) ? real(directory, path, flags, mode) : -1;
}

int creat(const char* path, mode_t mode) {
  static auto* real = Real<int(const char*, mode_t)>("creat");
  return Permitted(path) ? real(path, mode) : -1;
}

int rename(const char* from, const char* to) {
  static auto* real = Real<int(const char*, const char*)>("rename");
  // The first refusal ends the test, so one rename adds at most one to the count.
  return Permitted(from) && Permitted(to) ? real(from, to) : -1;
}

int unlink(const char* path) {
  static auto* real = Real<int(const char*)>("unlink");
  return Permitted(path) ? real(path) : -1;
}

int remove(const char* path) {
  static auto* real = Real<int(const char*)>("remove");
  return Permitted(path) ? real(path) : -1;
}

int mkdir(const char* path, mode_t mode) {
  static auto* real = Real<int(const char*, mode_t)>("mkdir");
  return Permitted(path) ? real(path, mode) : -1;
}

int rmdir(const char* path) {
  static auto* real = Real<int(const char*)>("rmdir");
  return Permitted(path) ? real(path) : -1;
}

int truncate(const char* path, off_t length) {
  static auto* real = Real<int(const char*, off_t)>("truncate");
  return Permitted(path) ? real(path, length) : -1;
}

// Fails whether the sandbox is open or closed and is not counted, like symlink and link below.
int mkfifo(const char*, mode_t) {
  errno = EPERM;
  return -1;
}

int symlink(const char*, const char*) {
  errno = EPERM;
  return -1;
}

int link(const char*, const char*) {
  errno = EPERM;
  return -1;
}

// No program is ever started from here, and the shell least of all.
int system(const char* command) {
  static auto* real = Real<int(const char*)>("system");
  return Refuse() ? -1 : real(command);
}

FILE* popen(const char* command, const char* mode) {
  static auto* real = Real<FILE*(const char*, const char*)>("popen");
  return Refuse() ? nullptr : real(command, mode);
}

int posix_spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const arguments[],
                char* const environment[]) {
  static auto* real =
      Real<int(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
               char* const[], char* const[])>("posix_spawn");
  // posix_spawn returns the error number itself, not -1 with errno.
  return Refuse() ? EPERM : real(child, path, actions, attributes, arguments, environment);
}

int posix_spawnp(pid_t* child, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const arguments[],
                 char* const environment[]) {
  static auto* real =
      Real<int(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
               char* const[], char* const[])>("posix_spawnp");
  return Refuse() ? EPERM : real(child, file, actions, attributes, arguments, environment);
}

int execve(const char* path, char* const arguments[], char* const environment[]) {
  static auto* real = Real<int(const char*, char* const[], char* const[])>("execve");
  return Refuse() ? -1 : real(path, arguments, environment);
}

int execvp(const char* file, char* const arguments[]) {
  static auto* real = Real<int(const char*, char* const[])>("execvp");
  return Refuse() ? -1 : real(file, arguments);
}

pid_t fork() {
  static auto* real = Real<pid_t()>("fork");
  return Refuse() ? -1 : real();
}

}  // extern "C"
