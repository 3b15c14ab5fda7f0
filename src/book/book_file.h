// The book files in use.
#pragma once

namespace plovix {

inline void OpenBookFiles() {}

enum class StarterBook { kNormal, kComputer };
inline void ChooseStarterBook(StarterBook /*book*/) {}

// Closes book.bin and the current starter book, for a test suite.
inline void CloseBookFiles() {}

// While one of these lives, no book is used.
struct SuspendedBooks {};

}  // namespace plovix
