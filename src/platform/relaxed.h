// A value that threads share without ordering anything else by it: flags, hints and settings.
#pragma once

#include <atomic>

namespace plovix {

// Reads and writes like a plain variable and costs as little, but is never torn or cached away.
template <typename T>
class Relaxed {
 public:
  constexpr Relaxed() = default;
  constexpr Relaxed(T value) : value_(value) {}
  Relaxed(const Relaxed& other) : value_(other.get()) {}

  Relaxed& operator=(const Relaxed& other) { return *this = other.get(); }
  Relaxed& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  void operator+=(T amount) { value_.fetch_add(amount, std::memory_order_relaxed); }
  void operator-=(T amount) { value_.fetch_sub(amount, std::memory_order_relaxed); }

  T get() const { return value_.load(std::memory_order_relaxed); }
  operator T() const { return get(); }

 private:
  std::atomic<T> value_{};
};

}  // namespace plovix
