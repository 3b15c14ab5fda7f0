// What every fuzz target defines. Built with libFuzzer the targets are driven by coverage; in the
// ordinary test builds replay.cpp runs them over the corpus that the project keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace plovix::fuzz {

inline std::string_view TextOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise is a crash, for the fuzzer to keep the input that caused it.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace plovix::fuzz
