/*
 * Starts the engine with arguments, environment variables and command files, and checks in what
 * order these take effect, what an interface reads first, and how log and game files are numbered.
 * The tests run in scratch directories, so the files found there are those a test has put there or
 * the engine has written. For the handshake, NegotiationOf cuts the output down to its feature and
 * pong lines, so that their order and number can be compared in one step.
 */
#include <signal.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/words.h"
#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

TEST(StartUp, RunsPathsFirstThenArgumentsThenTheRcFile) {
  const ScratchDirectory directory;
  directory.Put("logs/keep", "");
  // The log path at the end of the chain must already hold when the first log is opened, so it is
  // picked out before the rest. The depth shows the order of the others: 3 from the argument, then
  // 7 from this file. "exit" ends the reading, so "sd 8" has no effect, and the first line ends in
  // a carriage return that must not spoil the number.
  directory.Put("plovix.rc",
                "sd 7\r\nlogpath=logs\nnonsense\nsavepos path.fen\nmt 2\nexit\nsd 8\n");
  const Launch launch{.arguments = {"sd=3", "c", "wrong", "savepos=catalog.fen"}};
  ExpectOutput(RunEngine(directory, "", launch),
               {"",
                {"search depth set to 3.", "ERROR \"wrong\" is unknown command-line option\n",
                 "search depth set to 7.", "ERROR \"nonsense\" is unknown rc-file option\n",
                 "\nPlovix v22.0 QV (2 cpus)\n\nWhite(1): "},
                {"\"c\"", "set to 8", "command line only"}});
  EXPECT_TRUE(directory.Has("logs/log.001") && directory.Has("logs/game.001"));
  EXPECT_FALSE(directory.Has("log.001"));
  // Lines that only mention a path or a log wait for the board to exist.
  for (const char* name : {"path.fen", "catalog.fen"}) {
    EXPECT_THAT(directory.Get(name), StartsWith("setboard rnbqkbnr/pppppppp/"));
  }
}

TEST(StartUp, TakesDirectoriesFromTheEnvironment) {
  const ScratchDirectory directory;
  directory.Put("etc/plovix.rc", "sd 7\n");
  // "etc" and 124 slashes make 127 characters, which still name the directory etc. The rc-file is
  // found there only if the rest of the value is dropped. PLOVIX_XBOARD is empty, and being set at
  // all is enough to bring out the first feature line.
  const std::string output =
      RunEngine(directory, "",
                {.environment = {"PLOVIX_RC_PATH=etc" + std::string(124, '/') + "cut off",
                                 "PLOVIX_LOG_PATH=etc", "PLOVIX_XBOARD="}});
  EXPECT_THAT(output, StartsWith("feature done=0\n"));
  EXPECT_THAT(directory.Get("etc/log.001"), HasSubstr("search depth set to 7."));
}

TEST(StartUp, EndsWithoutAHistoryFile) {
  const ScratchDirectory directory;
  // The directory is not there and is not made, so no game file can be opened and the engine gives
  // up.
  Engine engine(directory, {.arguments = {"logpath=missing"}});
  EXPECT_THAT(engine.Finish(1), HasSubstr("ERROR, unable to open game history file, exiting\n"));
}

TEST(StartUp, ShakesHandsWithAnInterface) {
  // No "protover" comes before "new", yet the hold announced by "feature done=0" has to be lifted,
  // and just once.
  const std::string early = RunEngine(ScratchDirectory(), "new", {.arguments = {"xboard"}});
  EXPECT_THAT(early, StartsWith("feature done=0\n"));
  EXPECT_EQ(CountOf(early, "feature done=1\n"), 1);

  const std::string output = RunEngine("xboard\nprotover 4\nprotover 2\nrejected san\nnew\n.");
  ExpectOutput(output, {"",
                        {"\ntellicsnoalias set 1 Plovix v22.0 QV (1 cpus)\n"
                         "tellicsnoalias kibitz Hello from Plovix v22.0 QV! (1 cpus)\n"
                         "ERROR, bogus xboard protocol version received.\n"
                         "feature ping=1 setboard=1 san=1 time=1 draw=1\n"
                         "feature sigint=0 sigterm=0 reuse=1 analyze=1\n"
                         "feature myname=\"Plovix-22.0 QV\" name=1\n"
                         "feature playother=1 colors=0\n"
                         "feature variants=\"normal,nocastle\"\n"
                         "feature done=1\n"
                         "ERROR.  feature san rejected by xboard\n"
                         "tellicsnoalias set 1 Plovix v22.0 QV (1 cpus)\n"
                         "stat01: 0 0 0 0 0\n"}});
  EXPECT_EQ(CountOf(output, "feature done=1\n"), 1);
}

// The feature lines and the answers to "ping", in order, as an interface reads them.
std::vector<std::string> NegotiationOf(const std::string& output) {
  std::vector<std::string> lines;
  for (const std::string& line : ReadParse(output, "\n")) {
    // At the console the prompt comes first.
    const size_t start = std::min(line.find("feature "), line.find("pong "));
    if (start != std::string::npos) lines.push_back(line.substr(start));
  }
  return lines;
}

TEST(StartUp, EndsTheFeaturesOnceAfterAllOfThem) {
  using Lines = std::vector<std::string>;
  const Lines hold = {"feature done=0"};
  const Lines done = {"feature done=1"};
  const Lines pong = {"pong 1"};
  // The list ends in "feature done=1" itself, so the cases add the separate line only where the
  // features were not asked for.
  const Lines features = {"feature ping=1 setboard=1 san=1 time=1 draw=1",
                          "feature sigint=0 sigterm=0 reuse=1 analyze=1",
                          "feature myname=\"Plovix-22.0 QV\" name=1",
                          "feature playother=1 colors=0",
                          "feature variants=\"normal,nocastle\"",
                          "feature done=1"};
  const auto join = [](std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Launch started = {.arguments = {"xboard"}};
  const Launch told = {.environment = {"PLOVIX_XBOARD="}};
  // "feature done=0" is due when the engine is started for an interface, by argument or by
  // environment, and not when "xboard" first comes as input. The hold ends with the full list if
  // "protover" 2 or 3 is the next real command, blank lines and comments aside, and otherwise with
  // a bare "feature done=1" before the next answer.
  const struct {
    Launch launch;
    const char* input;
    Lines negotiation;
  } kCases[] = {
      {started, "xboard\nprotover 2\nping 1", join({hold, features, pong})},
      {{}, "xboard\nprotover 2\nping 1", join({features, pong})},
      {told, "xboard\nprotover 2\nping 1", join({hold, features, pong})},
      {started, "\n# from the interface\nwinboard\n\nprotover 3\nping 1",
       join({hold, features, pong})},
      // No request for the features comes.
      {started, "xboard\nping 1", join({hold, done, pong})},
      {started, "xboard\nprotover 1\n\nping 1", join({hold, done, pong})},
      {told, "ping 1", join({hold, done, pong})},
      {{}, "xboard\nping 1", join({done, pong})},
      {{}, "# at the console\nprotover 1\nping 1\nnew", pong},
      // A request that comes late is still answered in full.
      {started, "ping 1\nprotover 2", join({hold, done, pong, features})},
  };
  for (const auto& [launch, input, negotiation] : kCases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(NegotiationOf(RunEngine(ScratchDirectory(), input, launch)), negotiation);
  }
}

// Files of commands run before the interface has said a word, and what they hold says nothing of
// whether it will ask for the features.
TEST(StartUp, EndsTheFeaturesOnceAfterTheCommandFilesOfTheStart) {
  const std::vector<std::string> features = {"feature done=0",
                                             "feature ping=1 setboard=1 san=1 time=1 draw=1",
                                             "feature sigint=0 sigterm=0 reuse=1 analyze=1",
                                             "feature myname=\"Plovix-22.0 QV\" name=1",
                                             "feature playother=1 colors=0",
                                             "feature variants=\"normal,nocastle\"",
                                             "feature done=1",
                                             "pong 1"};
  const std::vector<std::string> first_protocol = {"feature done=0", "feature done=1", "pong 1"};
  const struct {
    const char* file;  // holds "input y.txt"
    std::vector<std::string> arguments;
  } kStarts[] = {
      {"", {"xboard", "input y.txt"}},
      {"plovix.cpf", {"xboard"}},
      {"plovix.rc", {"xboard"}},
      {"z.txt", {"xboard", "input z.txt"}},  // two deep
  };
  for (const auto& [file, arguments] : kStarts) {
    SCOPED_TRACE(arguments.back() + " " + file);
    const ScratchDirectory directory;
    // If these commands were taken for the interface's first words, the hold would end here, and a
    // bare "feature done=1" would come before the list.
    directory.Put("y.txt", "mt 1\nsd 5\n# from a file\n");
    if (*file != '\0') directory.Put(file, "input y.txt\n");
    const Launch launch = {.arguments = arguments};
    EXPECT_EQ(NegotiationOf(RunEngine(directory, "xboard\nprotover 2\nping 1", launch)), features);
    // An interface of the first protocol asks for nothing, and is not kept waiting.
    EXPECT_EQ(NegotiationOf(RunEngine(directory, "xboard\nnew\nping 1", launch)), first_protocol);
    // A file that asks for the features itself has them once, as the interface does.
    directory.Put("y.txt", "protover 2\n");
    EXPECT_EQ(NegotiationOf(RunEngine(directory, "xboard\nprotover 2\nping 1", launch)), features);
  }
}

TEST(StartUp, EndsTheFeaturesWhilePondering) {
  // With Black to move the engine ponders before the interface has said anything.
  const ScratchDirectory directory;
  Engine engine(directory,
                {.arguments = {"xboard", "post", "st=2",
                               "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b"}});
  // The hint shows that pondering has begun, so the commands that follow reach the engine in the
  // middle of a search.
  engine.WaitFor("Hint: ");
  engine.Send("xboard\nping 1");
  EXPECT_THAT(engine.WaitFor("pong 1\n"), EndsWith("\nfeature done=1\npong 1\n"));
  // The earlier output has been read by now, so this looks at what came after the pong.
  EXPECT_EQ(CountOf(engine.Finish(), "feature"), 0);
}

// An interface that takes us to be thinking interrupts us from the moment that it has started us.
TEST(StartUp, UnderAnInterfaceOutlivesAnInterruptAtOnce) {
  for (const Launch& launch :
       {Launch{.arguments = {"xboard"}}, Launch{.environment = {"PLOVIX_XBOARD=1"}}}) {
    const ScratchDirectory directory;
    Engine engine(directory, launch);
    engine.WaitFor("feature done=0\n");
    // An interrupt ends a process by default, and then the ping would go unanswered. It is sent
    // right after the first line of output, which leaves the engine no time for further
    // preparation.
    kill(engine.pid(), SIGINT);
    engine.Send("ping 1");
    engine.WaitFor("pong 1\n");
    engine.Finish();
  }
}

TEST(GameFiles, TakeTheNextFreeNumberForEachGamePlayed) {
  const ScratchDirectory directory;
  for (const char* name : {"log.001", "log.002", "log.004"}) directory.Put(name, "old");
  // Logs 1 and 2 are taken, so the first game gets number 3; 4 is taken as well, so the next gets
  // 5. The second of the two "new" commands in a row follows a game without moves and uses up no
  // number, which is why log.006 must not exist.
  RunEngine(directory, "xboard\nnew\nforce\ne4\ne5\ng1f3\nnew\nnew\nforce\nd4\nd5\nundo\nNf6");
  EXPECT_EQ(directory.Get("game.003"), "       e4\n       e5\n      Nf3\n");
  // Nf6 takes the place of d5, which was taken back, and is not added after it.
  EXPECT_EQ(directory.Get("game.005"), "       d4\n      Nf6\n");
  EXPECT_THAT(directory.Get("log.003"), HasSubstr("Black(1): e5\n"));
  EXPECT_EQ(directory.Get("log.004"), "old");
  EXPECT_FALSE(directory.Has("log.006"));

  // A number given before the start is where the search for a free one begins.
  RunEngine(directory, "sd 7", {.arguments = {"log=4"}});
  EXPECT_EQ(directory.Get("log.004"), "old");
  EXPECT_THAT(directory.Get("log.006"), HasSubstr("search depth set to 7."));
}

TEST(GameFiles, AreNotSharedByTwoCopies) {
  const ScratchDirectory directory;
  // Without a log the game file alone shows that number 1 is taken, and the second copy has to
  // notice that.
  Engine first(directory, {.arguments = {"log=off"}});
  first.Send("xboard\nforce\ne4\nping 1");
  first.WaitFor("pong 1\n");
  // This copy runs from start to end while the first is still in its game. With e4 in file 1, d4
  // and c4 go to 2 and 3, and the first copy's next game has to go to 4.
  RunEngine(directory, "xboard\nforce\nd4\nnew\nforce\nc4");
  first.Send("new\nforce\nb4");
  first.Finish();
  EXPECT_FALSE(directory.Has("log.001"));
  EXPECT_EQ(directory.Get("game.001") + directory.Get("game.002") + directory.Get("game.003") +
                directory.Get("game.004"),
            "       e4\n       d4\n       c4\n       b4\n");
}

TEST(NewGame, GoesBackToTheSettingsOfStartUp) {
  // The argument sets a threshold of 7 and a run of 6 moves. "resign 3 2" changes both and "new"
  // brings them back, so "resign 4", which gives a threshold alone, must report 6 moves and not 2.
  ExpectOutput(RunEngine(ScratchDirectory(), "resign 3 2\nnew\nresign 4", {{"resign 7 6"}}),
               {"", {"after 2 consecutive moves with score < -3", "after 6 consecutive"}});
  // One move completes the first control and leads to sudden death; after "new" there must be one
  // move to go again. In the second run "new" also drops the draw offer, so the search that
  // follows gives no answer to it.
  ExpectTranscripts({
      {"sd 2\ntime 1/5/sd/10\ngo\nclock\nnew\nclock",
       {"time control reached\n", "Sudden-death", "1 moves to next time control (Plovix)"}},
      {"sd 2\ndraw\nnew\ngo", {"time used"}, {"Draw "}},
  });
}

}  // namespace
}  // namespace plovix::test
