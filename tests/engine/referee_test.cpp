/*
 * Takes the referee's part against engines in slave mode. Player starts an engine, makes two named
 * pipes and waits for the sign-on; after that Tell sends a command down one pipe, and Ask also
 * reads the reply from the other. PlayGame passes moves between two players and checks them on a
 * board kept in the test program. The tests then look at the move and game files, whose names come
 * from the engine's process id, and at the console output once the connection has ended.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "console/format.h"
#include "plovix/game_state.h"
#include "position/movegen.h"
#include "position/setboard.h"
#include "support/engine.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const std::string kFailure =
    "Pairon slave mode end\nEG fault: a problem occurred during epdcomm processing\n";

// An engine as its referee sees it.
class Player {
 public:
  Player(const ScratchDirectory& directory, const std::string& name, const std::string& settings,
         const Launch& launch = {})
      : engine(directory, launch) {
    const std::string base = directory.PathOf(name);
    // Both pipes must exist before "epdcomm" is sent, because the engine opens them by name. It
    // writes its replies to .pc0 and reads its commands from .pc1.
    mkfifo((base + ".pc0").c_str(), 0600);
    mkfifo((base + ".pc1").c_str(), 0600);
    // Quiet, because nobody reads the console while we wait for a reply.
    engine.Send("xboard\n" + settings + "\nepdcomm " + name);
    engine.WaitFor("Pairon slave mode begin\n");
    // Opening a pipe waits until the other end is opened too, so the order here has to match the
    // engine's. The other way round, each side would wait for the other for ever.
    replies_.open(base + ".pc0");
    commands_.open(base + ".pc1");
    EXPECT_EQ(Receive(), kStart + " refreq sign_on;");
  }

  void Tell(const std::string& command) {
    // The position sent is the start position, however far the game has gone. std::endl flushes
    // the line; left in the buffer, it would not reach the engine, and a following Receive would
    // not return.
    commands_ << kStart << " refcom " << command << ';' << std::endl;
  }

  std::string Ask(const std::string& supplied_move = "") {
    Tell(supplied_move.empty() ? "respond" : "respond; sm " + supplied_move);
    return Receive();
  }

  void Abandon() {
    replies_.close();
    commands_.close();
  }

  // The id is cut to a short, as in the engine's own file names. 1234 gives h01234.pml, while
  // 40000 wraps round to -25536.
  std::string History() const { return Format("h%05hd.pml", static_cast<short>(engine.pid())); }
  std::string Archive() const { return Format("c%05hd.pgn", static_cast<short>(engine.pid())); }

  // Declared before the streams and so destroyed after them: the pipes are closed by the time the
  // engine is taken down.
  Engine engine;

 private:
  std::string Receive() {
    std::string line;
    std::getline(replies_, line);
    return line;
  }

  std::ifstream replies_;
  std::ofstream commands_;
};

// Relays the moves, and checks them on a board of its own, until a side has none. Returns them.
std::string PlayGame(Player& white, Player& black) {
  constexpr int kLongestGame = 300;
  SetUpFen(kStart);
  std::string moves;
  std::string move;
  for (int ply = 0; ply < kLongestGame; ++ply) {
    // The words of a reply are the four position fields, "refreq" and "reply", and then "sm" at
    // index 6 with the move at 7. A reply without "sm" means that the side has no move, which ends
    // the loop.
    const Words reply = ReadParse((wtm == kWhite ? white : black).Ask(move));
    EXPECT_EQ(reply[0], FenPlacement(root_tree.pos.board));
    if (reply[6] != "sm") break;
    move = reply[7];
    moves += (wtm == kWhite ? Format("%d. ", ply / 2 + 1) : "") + move + " ";
    Play(move);
  }
  return moves;
}

TEST(Referee, TwoEnginesPlayAGameIntoTheirArchives) {
  const ScratchDirectory directory;
  Player white(directory, "a", "sd 5\noutput long");
  Player black(directory, "b", "sd 1");
  for (Player* player : {&white, &black}) player->Tell("reset");
  const std::string moves = PlayGame(white, black);
  ASSERT_TRUE(IsCheckmate(root_tree, 0, wtm)) << moves;
  const std::string result = wtm == kBlack ? "1-0" : "0-1";

  // A second, one-move game follows in the same archive. Its tags must be back to "?", so nothing
  // of the first game's White or Result may carry over.
  for (Player* player : {&white, &black}) {
    player->Tell("inform; ptp White \"The A side\" Result \"" + result + "\"");
    for (const char* command : {"conclude", "reset", "execute; sm d4", "conclude", "disconnect"}) {
      player->Tell(command);
    }
    player->engine.WaitFor("Pairon slave mode end\n");
    std::string archive = directory.Get(player->Archive());
    // The game text is broken into lines, so newlines become spaces before it is compared with the
    // moves on one line.
    std::ranges::replace(archive, '\n', ' ');
    EXPECT_THAT(archive, HasSubstr("[White \"The A side\"] [Black \"?\"] [Result \"" + result +
                                   "\"]  " + moves + result + "  [Event"));
    EXPECT_THAT(archive, EndsWith("[White \"?\"] [Black \"?\"] [Result \"*\"]  1. d4 *  "));
    EXPECT_FALSE(directory.Has(player->History()));
    EXPECT_THAT(player->engine.Finish(), Not(HasSubstr("fault")));
  }
}

// Their names are made up, so whatever an archive planted under them is replaced.
TEST(Referee, WritesItsMovesAndItsGameAsNewFiles) {
  const ScratchDirectory directory;
  const std::string victim = directory.Put("victim", "victim\n");
  Player player(directory, "a", "sd 1");
  // The names hold the process id, so the links can be planted only once the engine is running,
  // and must be there before "reset" starts a game.
  std::filesystem::create_symlink(victim, directory.PathOf(player.History()));
  std::filesystem::create_hard_link(victim, directory.PathOf(player.Archive()));
  player.Tell("reset");
  player.Tell("execute; sm e4");
  player.Ask();
  EXPECT_THAT(directory.Get(player.History()), StartsWith("       e4\n"));
  player.Tell("conclude");
  player.Tell("disconnect");
  player.engine.WaitFor("Pairon slave mode end\n");
  EXPECT_THAT(directory.Get(player.Archive()), HasSubstr("\n1. e4 "));
  EXPECT_EQ(directory.Get("victim"), "victim\n");
  EXPECT_THAT(player.engine.Finish(), Not(HasSubstr("fault")));
}

TEST(Referee, TheEnginesOwnGameStandsAsideAndTheConsoleWaits) {
  const ScratchDirectory directory;
  Player player(directory, "a",
                "sd 5\nforce\nepdstpv Site Home\nsetboard 4k3/8/8/8/8/8/8/R3K3 w\nRa2",
                {.terminal = true});
  // These lines wait at the console until the connection ends. Then "undo" takes back the engine's
  // reply to e4, "epddpgn" prints "1. e4 *", and d5 goes into game.001. The Site tag is the
  // engine's own "Home" again, not the "Away" set for the referee's game.
  player.engine.Send("undo\nepddpgn\nd5");
  for (const char* command : {"reset", "execute", "inform; ptp Site \"Away\""})
    player.Tell(command);
  const std::string reply = player.Ask("e4");
  EXPECT_THAT(reply, StartsWith("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 "
                                "refreq reply; sm "));
  EXPECT_EQ(directory.Get(player.History()),
            Format("       e4\n%9s\n", ReadParse(reply)[7].c_str()));
  EXPECT_EQ(directory.Get("game.001"), "      Ra2\n");
  player.Tell("disconnect");
  ExpectOutput(player.engine.Finish(), {"", {"[Site \"Home\"]", "\n\n1. e4 *\n"}, {"fault"}});
  EXPECT_THAT(directory.Get("game.001"), EndsWith("       d5\n"));
}

TEST(Referee, FaultsEndTheConnectionButNotTheEngine) {
  const struct {
    std::vector<std::string> commands;
    std::string complaint;
  } cases[] = {
      {{"fault"}, "EPDCommHandler: refcom fault\n"},
      {{"reset", "execute; sm e5"}, "Illegal move: e5\n"},
      {{"reset", "respond; sm e5"}, "Illegal move: e5\n"},
      {{"execute; sm e4"}, ""},
      {{"respond"}, ""},
      {{"inform"}, ""},
      {{"reset", "conclude"}, ""},  // into an archive that cannot be written
      {{"conclude"}, ""},
  };
  for (const auto& [commands, complaint] : cases) {
    const ScratchDirectory directory;
    Player player(directory, "a", "");
    // A directory under the archive's name keeps the engine from opening it as a file, which is
    // what makes "conclude" fail after a "reset". The other cases fail before they get that far.
    std::filesystem::create_directory(directory.PathOf(player.Archive()));
    for (const std::string& command : commands) player.Tell(command);
    player.engine.WaitFor(complaint + kFailure);
    EXPECT_FALSE(directory.Has(player.History())) << commands.back();
    player.engine.Finish();
  }

  const ScratchDirectory directory;
  Player player(directory, "a", "sd 4");
  player.Tell("reset");
  player.Tell("respond");
  // With both pipes closed the reply has no reader, which is the first failure. The engine must
  // still take the next command, whose pipes do not exist, and so report a second one.
  player.Abandon();
  player.engine.Send("epdcomm missing");
  EXPECT_EQ(CountOf(player.engine.Finish(), kFailure), 2);
}

}  // namespace
}  // namespace plovix::test
