// The clocks: elapsed time for the game, processor time for the speed tests, and the calendar.
#pragma once

#include <cstdint>

namespace plovix {

// A reading of the monotonic clock in centiseconds. Only differences mean anything.
using ClockStamp = uint32_t;

ClockStamp ReadClock();

inline int CentisecondsBetween(ClockStamp start, ClockStamp end) {
  return static_cast<int>(end - start);
}

inline int CentisecondsSince(ClockStamp start) { return CentisecondsBetween(start, ReadClock()); }

double ProcessorSeconds();

struct DateTime {
  int year, month, day, hour, minute, second;
};

DateTime LocalDateTime();

}  // namespace plovix
