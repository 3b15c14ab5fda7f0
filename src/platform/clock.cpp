/*
 * Reads the system's monotonic, processor and calendar clocks.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace plovix {

ClockStamp ReadClock() {
  using Centiseconds = std::chrono::duration<int64_t, std::centi>;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The count wraps at 32 bits, and unsigned subtraction still gives the gap: from 4294967290 to 5
  // is 11.
  return static_cast<ClockStamp>(std::chrono::duration_cast<Centiseconds>(now).count());
}

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

DateTime LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The system counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace plovix
