// Unbuffered reading of input streams, and the few things a terminal can do beyond them.
#pragma once

#include <cstdio>
#include <string>

namespace plovix {

enum class ReadResult { kData, kEnd, kError };

// Appends what one read of the stream gives, waiting for it if need be.
ReadResult ReadRaw(std::FILE* stream, std::string& text);

// Whether ReadRaw would return at once; it does at the end of the stream too.
bool ReadWouldNotWait(std::FILE* stream);

bool StandardInputIsTerminal();

enum class Video { kNormal, kReverse };

// The escape code that selects a video mode; empty unless standard output is a terminal.
const char* VideoCode(Video video);

}  // namespace plovix
