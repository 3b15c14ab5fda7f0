/*
 * Plays the referee against EPDComm, which runs on a thread of its own and talks through two named
 * pipes. Each message is one EPD line, and the loop's result tells whether the referee ended the
 * talk by a proper disconnect.
 */
#include "epdkit/connection.h"

#include <sys/stat.h>

#include <fstream>
#include <future>

#include <gmock/gmock.h>

#include "support/scratch.h"

namespace plovix::test {
namespace {

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Answers "respond" with the record itself.
bool Echo(RefereeCommand command, const EpdRecord& record, std::optional<EpdRecord>& reply) {
  if (command == RefereeCommand::kRespond) reply = record;
  return command != RefereeCommand::kFault;
}

// The test is the referee, and the loop runs beside it.
struct Connection {
  Connection() {
    // The pipes must exist before the loop starts, since it makes none itself.
    mkfifo(directory.PathOf("p.pc0").c_str(), 0600);
    mkfifo(directory.PathOf("p.pc1").c_str(), 0600);
    result = std::async(std::launch::async, EPDComm, Echo, directory.PathOf("p"));
  }
  void Listen() { from_engine.open(directory.PathOf("p.pc0")); }
  void Speak() { to_engine.open(directory.PathOf("p.pc1")); }
  void Send(const std::string& line) { to_engine << line << std::endl; }
  std::string Receive() {
    std::string line;
    std::getline(from_engine, line);
    return line;
  }

  // Members are destroyed from the last to the first: the streams close before the future, whose
  // destructor waits for the loop, and the directory goes last.
  ScratchDirectory directory;
  std::future<bool> result;
  std::ifstream from_engine;
  std::ofstream to_engine;
};

TEST(Connection, TheRefereeMayOpenItsEndsInEitherOrder) {
  for (const bool speaks_first : {true, false}) {
    Connection referee;
    if (speaks_first) referee.Speak();
    referee.Listen();
    EXPECT_EQ(referee.Receive(), kStart + " refreq sign_on;");
    if (!speaks_first) referee.Speak();
    // Both commands go out in one write, so the loop must keep the second while it handles the
    // first. The reset brings no reply.
    referee.Send(kStart + " refcom reset;\n" + kStart + " refcom respond;");
    EXPECT_EQ(referee.Receive(), kStart + " refcom respond;");
    referee.Send(kStart + " refcom disconnect;");
    EXPECT_TRUE(referee.result.get());
  }
}

TEST(Connection, ABadMessageEndsIt) {
  // The last line holds a valid disconnect, so only its length can make the result false.
  for (const std::string& line :
       {std::string("hello"), kStart, kStart + " refcom dance;", kStart + " refcom fault;",
        kStart + " refcom disconnect; c0 " + std::string(4096, 'x') + ";"}) {
    Connection referee;
    referee.Listen();
    referee.Speak();
    referee.Send(line);
    EXPECT_FALSE(referee.result.get()) << line;
  }
}

TEST(Connection, SoDoesARefereeThatLeavesAtAnyPoint) {
  Connection deaf, mute, gone, gone_before_reply;
  deaf.Speak();
  deaf.to_engine.close();
  for (Connection* referee : {&mute, &gone, &gone_before_reply}) {
    referee->Listen();
    if (referee != &mute) referee->Speak();
    referee->Receive();
    referee->from_engine.close();
  }
  gone.to_engine.close();
  // The reply now goes to a pipe that has no reader, and the signal this raises must not end the
  // process.
  gone_before_reply.Send(kStart + " refcom respond;");
  for (Connection* referee : {&deaf, &mute, &gone, &gone_before_reply}) {
    EXPECT_FALSE(referee->result.get());
  }
}

TEST(Connection, MissingPipesAreNotMade) {
  const ScratchDirectory directory;
  EXPECT_FALSE(EPDComm(Echo, directory.PathOf("p")));
  EXPECT_FALSE(directory.Has("p.pc0") || directory.Has("p.pc1"));
  // With one pipe there, opening the other for writing must not create it as a plain file.
  mkfifo(directory.PathOf("p.pc1").c_str(), 0600);
  EXPECT_FALSE(EPDComm(Echo, directory.PathOf("p")));
  EXPECT_FALSE(directory.Has("p.pc0"));
}

}  // namespace
}  // namespace plovix::test
