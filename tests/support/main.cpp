/*
 * Runs the tests once the global tables are ready; a threadsafe death test starts the program anew
 * and repeats this setup.
 */
#include <gmock/gmock.h>

#include "platform/process.h"
#include "position/setboard.h"
#include "position/tables.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plovix::SurviveFailedWrites();
  plovix::InitializePositionTables();
  plovix::InitializeChessBoard();
  return RUN_ALL_TESTS();
}
