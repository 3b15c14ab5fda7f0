// Waiting without sleeping, for the short waits of the search.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace plovix {

inline constexpr size_t kCacheLine = 64;

// Spins until `done` holds. A wait that lasts gives the processor away, since with more threads
// than cores the thread waited for may not be running at all.
template <typename Condition>
void SpinUntil(Condition done) {
  constexpr int kSpinsBeforeYielding = 256;
  int spins = 0;
  while (!done()) {
    if (spins == kSpinsBeforeYielding) {
      std::this_thread::yield();
      continue;
    }
    ++spins;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm("yield");
#endif
  }
}

// For use with std::lock_guard.
class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire)) {
      SpinUntil([this] { return !held_.load(std::memory_order_relaxed); });
    }
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_ = false;
};

}  // namespace plovix
