#include "console/print.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "console/format.h"
#include "platform/terminal.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

uint64_t printed_bytes = 0;

// With under a second a move and a minute on the clock, writing the log could lose the game.
bool TimeIsShort() { return shared_data.time_limit < 100 && shared_data.tc_time_remaining <= 6000; }

void LogText(std::string_view text) {
  if (!log_file) return;
  printed_bytes += text.size();
  log_file.Write(text);
  log_file.Flush();
}

}  // namespace

bool Displays(MessageClass message_class) {
  return message_class == kAlways || (shared_data.display_options & message_class) != 0;
}

void Print(MessageClass message_class, const char* format, ...) {
  va_list values;
  va_start(values, format);
  const std::string text = FormatList(format, values);
  va_end(values);
  if (Displays(message_class)) WriteText(text);
  std::fflush(stdout);  // also for what others wrote before
  if (message_class == kAlways || !TimeIsShort()) LogText(text);
}

void Write(const char* format, ...) {
  va_list values;
  va_start(values, format);
  WriteText(FormatList(format, values));
  va_end(values);
}

void WriteText(std::string_view text) {
  if (text.empty()) return;
  printed_bytes += text.size();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Log(const char* format, ...) {
  va_list values;
  va_start(values, format);
  LogText(FormatList(format, values));
  va_end(values);
}

uint64_t PrintedBytes() { return printed_bytes; }

void CountWrittenBytes(uint64_t bytes) { printed_bytes += bytes; }

void Reverse() {
  if (ansi_mode) WriteText(VideoCode(Video::kReverse));
}

void Normal() {
  if (ansi_mode) WriteText(VideoCode(Video::kNormal));
}

void PlovixExit(int code) {
  shared_data.abort_search = true;  // so that no search goes on while the program ends
  std::exit(code);
}

}  // namespace plovix
