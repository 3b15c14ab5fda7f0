/*
 * Starts up with the arguments, then loops until the process exits.
 */
#include <string>
#include <vector>

#include "frontend/game_loop.h"
#include "frontend/startup.h"

int main(int argc, char** argv) {
  plovix::StartUp(std::vector<std::string>(argv + 1, argv + argc));
  plovix::RunGameLoop();
}
