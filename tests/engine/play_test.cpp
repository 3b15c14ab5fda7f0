// Games in which each line waits for the one before it: piped to the console, or in batch mode.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

const std::string kXboard = "xboard\nbatch on\nsd 3\n";
const std::string kMateInThree = "setboard r5rk/5p1p/5R2/4B3/8/8/7P/7K w\n";
const std::string kFoolsMate = "force\nf3\ne5\ng4\nQh4\n";
const std::string kHopeless = "setboard 6k1/5ppp/8/8/8/qrr5/6PP/5BRK w\n";
const std::string kBareKings = "setboard 4k3/8/8/8/8/8/8/4K3 b\n";
// These four plies lead back to the position they began from, so n rounds bring it up n + 1 times.
const std::string kKnightsOutAndBack = "Nf3\nNf6\nNg1\nNg8\n";

// The recursion stops at zero, so the count must not be negative. Its depth is the count, 250 at
// most here.
std::string Repeated(const std::string& text, int times) {
  return times == 0 ? "" : text + Repeated(text, times - 1);
}

TEST(Console, PlaysAGameToMate) {
  ExpectTranscripts({{"sd 6\n" + kMateInThree + "go\nf6\nRg7\nnew",
                      {"mate in 3 moves.", "White(1): Ra6+", "White(3): Rxa8#",
                       "1-0 {White mates}\n", "White(1): "},
                      {"pondering"}}});
}

TEST(Console, EndsTheSearchThreadsAfterTheSearchOnlyWhereThereAreAny) {
  const std::string nice = "ponder off\nsmpnice 1\nsd 3\n";
  ExpectTranscripts({{nice + "mt 1\ngo", {"White(1): "}, {"terminating"}},
                     {nice + "mt 2\ngo", {"terminating SMP processes.", "White(1): "}}});
}

TEST(GameOver, LeavesTheLoserToMove) {
  // The result must come twice running with no move, though a draw offer and two "go" commands
  // follow the mate, and the saved position must still have White to move. In both stalemates the
  // queen on g6 takes g7, g8 and h7 from the king on h8.
  ExpectTranscripts({
      {kXboard + kFoolsMate + "draw\ngo\ngo\nsavepos",
       {"0-1 {Black mates}\n0-1 {Black mates}\n", "RNBQKBNR w "},
       {"move ", "1/2"}},
      {kXboard + "setboard 7k/8/6Q1/8/8/8/8/K7 b\ngo", {"1/2-1/2 {stalemate}\n"}, {"move "}},
      {"setboard 7k/8/8/6Q1/8/8/8/K7 w\nQg6", {"stalemate\nBlack(1): "}},
  });
}

TEST(Claims, FollowTheMoveThatEarnsThem) {
  // 24 rounds of four plies and three more make 99 without a capture or a pawn move, so White's
  // next move is the hundredth. "playother" then leaves the engine with Black.
  const std::string nearly_fifty = "force\nsetboard 7k/8/6K1/8/8/8/8/R7 b\n" +
                                   Repeated("Kg8\nRb1\nKh8\nRa1\n", 24) +
                                   "Kg8\nRb1\nKh8\nplayother\nping 1\n";
  // After these seven plies the start position has come up twice, and Ng8 brings it up a third
  // time.
  const std::string nearly_thrice = "force\n" + kKnightsOutAndBack + "Nf3\nNf6\nNg1\n";
  // From the 99-ply position Rc1 earns the 50-move claim and not one for repetition, since the
  // rook has stood on a1 and b1 alone. Rb8 is mate on that same ply, and mate goes before the
  // claim. "search" holds the engine to one move, so that claims are tried on its own moves as
  // well as on the opponent's.
  ExpectTranscripts({
      {kXboard + nearly_thrice + "ping 1\nNg8", {"pong 1\n1/2-1/2 {Drawn by 3-fold repetition}\n"}},
      {kXboard + nearly_thrice + "search Ng8\ngo",
       {"move Ng8\n1/2-1/2 {Drawn by 3-fold repetition}\n"}},
      {kXboard + nearly_fifty + "Rc1", {"pong 1\n1/2-1/2 {Drawn by 50-move rule}\n", "move Kg8\n"}},
      {kXboard + nearly_fifty + "search Rc1\ngo", {"move Rc1\n1/2-1/2 {Drawn by 50-move rule}\n"}},
      {kXboard + nearly_fifty + "display general\nsearch Rc1\ngo",
       {"I claim a draw by the 50 move rule after my move.\nmove Rc1\n"}},
      {"sd 3\n" + kBareKings + "Kd7",
       {"I claim a draw due to insufficient material.\n", "White(2): K"},
       {"1/2"}},
      {kXboard + nearly_fifty + "Rb8", {"1-0 {White mates}\n"}, {"50-move"}},
      {kXboard + nearly_fifty + "go", {"move Rb8#\n1-0 {White mates}\n"}, {"50-move"}},
  });
}

TEST(Claims, LeaveAGameFreeToGoOnForAThousandPlies) {
  ExpectTranscripts({{kXboard + "force\n" + Repeated(kKnightsOutAndBack, 250) + "go\nping 1",
                      {"{Drawn by 50-move rule}\n", "move ", "pong 1\n"},
                      {"Illegal", "ERROR"}}});
}

TEST(Claims, OfInsufficientMaterialAreOffersWhileAMateIsPossible) {
  const auto after_kd2 = [](const std::string& board) {
    return kXboard + "force\nsetboard " + board + " w\nKd2";
  };
  const std::string claim = "1/2-1/2 {Insufficient material}\n";
  // Kd2 takes the rook in the first case and leaves bare kings. A lone knight, or two bishops that
  // both run on light squares (c8 and f1), cannot mate either, so the draw is claimed. Bishops on
  // opposite colours (f8 and f1) or two knights allow a mate but cannot force it, so the draw is
  // offered. Bishop and knight can force it, so nothing is said.
  ExpectTranscripts({
      {after_kd2("4k3/8/8/8/8/8/3r4/4K3"), {claim}},
      {after_kd2("4k3/8/8/8/8/8/8/4K1N1"), {claim}},
      {after_kd2("2b1k3/8/8/8/8/8/8/4KB2"), {claim}},
      {after_kd2("4kb2/8/8/8/8/8/8/4KB2"), {"offer draw\n"}, {"1/2"}},
      {after_kd2("4k3/8/8/8/8/8/8/1N2K1N1"), {"offer draw\n"}, {"1/2"}},
      {after_kd2("4k3/8/8/8/8/8/8/4KBN1"), {}, {"draw", "1/2"}},
  });
}

TEST(Claims, DoNotEndAGameThatGoesOn) {
  // The shuffle passes the third repetition at ply 8 and the fifty-move mark at ply 100, and runs
  // on to ply 600. The pawn move starts both counts afresh, and taking it back must cause no
  // error.
  ExpectTranscripts({{kXboard + "force\n" + Repeated(kKnightsOutAndBack, 150) + "e4\nundo\ngo",
                      {"3-fold", "50-move", "move "},
                      {"ERROR"}}});
}

TEST(DrawOffers, AreAnsweredAfterTheNextSearch) {
  const std::string slightly_worse = "setboard 4k3/pppp4/8/8/8/8/PPP5/4K3 w\n";
  const std::string agreed = "tellics draw\noffer draw\n1/2-1/2 {Draw agreed}\n";
  // The offer waits for the search that "go" starts, and the answer goes out before the move. A
  // lost position accepts, unless the opponent's clock is short: 999 hundredths are 9.99 seconds.
  // One pawn down, the engine declines at move 39 and agrees at move 40, unless "draw decline" is
  // set.
  ExpectTranscripts({
      {kXboard + kHopeless + "draw\ngo", {agreed, "move "}},
      {kXboard + kHopeless + "otim 999\ndraw\ngo", {"tellics decline\nmove "}},
      {kXboard + slightly_worse + "mn 39\ndraw\ngo", {"tellics decline\nmove "}},
      {kXboard + slightly_worse + "mn 40\ndraw\ngo", {agreed}},
      {kXboard + slightly_worse + "mn 40\ndraw decline\ndraw\ngo", {"tellics decline\n"}},
      {"sd 3\ndraw\ngo", {"Draw declined.\n"}},
      {"sd 3\n" + kHopeless + "draw\ngo", {"Draw accepted.\n\a1/2-1/2 {Draw agreed}\n"}},
  });
}

TEST(DrawOffers, AreMadeInALevelGame) {
  // Four moves out of book, and then five level ones.
  const std::string eight_moves = kBareKings + Repeated("go\n", 8);
  // "go" makes the engine move for whichever side is to move, so the ninth one brings the offer
  // and eight bring none. A "draw" sent while the offer stands is agreed to without another
  // search. In the last case Ke8 is the eighth ply and brings the set-up position up for the third
  // time.
  ExpectTranscripts({
      {kXboard + eight_moves + "ping 1\ngo\nping 2\ndraw",
       {"pong 1\noffer draw\nmove ", "pong 2\noffer draw\n1/2-1/2 {Draw agreed}\n"}},
      {kXboard + eight_moves, {}, {"offer"}},
      {kXboard + "draw nooffer\n" + eight_moves + "go", {}, {"offer"}},
      {"sd 3\n" + eight_moves + "go", {"\nI offer a draw.\n\n"}},
      {"ics\nbatch on\nsd 3\n" + eight_moves + "go", {"\n*draw\n"}},
      {kXboard + "force\nsetboard 3nkn2/8/8/8/8/8/8/2B1KB2 "
                 "w\nKd2\nKe7\nKe1\nKe8\nKd2\nKe7\nKe1\nsearch Ke8\ngo",
       {"offer draw\nmove Ke8\n"}},
  });
}

TEST(Resignation, NeedsARunOfHopelessMovesAndAnOpponentWithTime) {
  // The board is set up again before each search, so the run of hopeless moves has to be counted
  // across set-ups.
  const std::string lost = kHopeless + "go\n";
  // An interface reads the result line as it stands, so no alarm goes before it.
  const std::string resigns = "tellics resign\n0-1 {White resigns}\nmove ";
  // Four hopeless moves pass and the fifth resigns. A search of the bare kings in between breaks
  // the run, so four and four do not add up. After "computer" one such move is enough. "resign 9
  // 1" also asks for one, but the opponent has just 29.99 seconds left; a threshold of 0 turns
  // resigning off.
  ExpectTranscripts({
      {kXboard + Repeated(lost, 4) + "ping 1\n" + lost, {"pong 1\n" + resigns}, {"\a"}},
      {kXboard + Repeated(lost, 4) + kBareKings + "go\n" + Repeated(lost, 4), {}, {"resign"}},
      {kXboard + "computer\n" + lost, {resigns}},
      {kXboard + "resign 9 1\notim 2999\n" + lost, {}, {"resign"}},
      {kXboard + "resign 0 1\n" + lost, {}, {"resign"}},
      {"sd 2\ngo\nresign", {"result 1-0\n"}},
  });
}

TEST(Passes, CancelAndKeepThePositionSound) {
  const std::string en_passant = "xboard\nforce\ne4\na6\ne5\nd5\n";
  const std::string black_begins = "xboard\nbatch on\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b\nforce\n";
  // A pass hands over the move without counting one, so the move number stays 1. The en passant
  // square on d6 goes while Black is to move and must come back with the second pass. A side in
  // check cannot pass, but setting up a position with Black in check and to move is not a pass.
  ExpectTranscripts({
      {"black\nwhite\nblack", {"White(1): Black(1): White(1): Black(1): "}},
      {"batch on\n" + en_passant + "black\nsavepos\nwhite\nsavepos", {" b KQkq\n", " w KQkq d6\n"}},
      {"batch on\n" + en_passant + "black\nforce\nh6\nundo\nsavepos", {" b KQkq\n"}, {"ERROR"}},
      {"setboard 4k3/8/8/8/8/8/8/r3K3 w\nblack",
       {"ERROR.  White is in check and cannot pass\nWhite(1): "}},
      {"setboard R3k3/8/8/8/8/8/8/4K3 b", {"Black(1): "}, {"ERROR"}},
      {black_begins + "Kd7\nremove\nundo\nundo\nreset 1\nsavepos", {"setboard 4k3/", " b  -\n"}},
      {black_begins + "white\nforce\ne4\nundo\nsavepos", {"/4P3/4K3 w  -\n"}},
  });
}

TEST(TakingBack, RebuildsTheGame) {
  const std::string three_plies = "xboard\nforce\ne4\ne5\nNf3\n";
  const std::string after_e4 = "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b";
  // "remove" takes back one move of each side, so Nf3 and e5 go and e4 stays. "reset 1" keeps
  // Black to move and so stops after e4, and "reset 2" can go forward again. "force" replaces the
  // engine's last move, which stands if the new one is illegal.
  ExpectTranscripts({
      {three_plies + "remove\nsavepos", {"NOTICE: 60 moves to next time control\n" + after_e4}},
      {three_plies + "reset 1\nsavepos\nreset 2\nsavepos", {after_e4, "/5N2/"}},
      {"sd 2\ngo\nforce e4\nsavepos", {after_e4}},
      {"sd 2\nsearch e4\ngo\nforce e5\nsavepos", {"illegal move.\nBlack(1): " + after_e4}},
      {"force e4\nundo\nremove", {"illegal move.\nWhite(1): White(1): White(1): "}},
  });
}

// The protocol's "new" takes away the depth that "sd" set; at the console the depth stays. A search
// of a few thousand nodes goes deeper than two plies.
TEST(NewGame, EndsTheDepthLimitUnderAnInterfaceAlone) {
  // "new" has to follow "sd 2" to show whether it lifts the limit; "sn 4000" then ends a search
  // that has no depth to stop at.
  const std::string depth_two = "noise 0\nsd 2\nnew\nsn 4000\n";
  ExpectTranscripts({
      {"xboard\npost\n" + depth_two + "go", {"\t 2 ", "\t 3 ", "\nmove "}},
      {depth_two + "go", {" 2-> "}, {" 3-> "}},
  });
}

// The protocol sends a time control or a time per move, and the later of the two stands for the
// game; at the console "st" stays until it is changed. Sudden death in a minute gives 2.06 seconds,
// and 4 seconds a move a little less than 3.91, as the move has to be out before they are up.
TEST(TimePerMove, GivesWayToALaterTimeControlUnderAnInterfaceAlone) {
  const std::string xboard = "xboard\ndisplay general\n";
  const std::string search = "sd 1\ngo";
  ExpectTranscripts({
      {xboard + "st 4\nnew\nlevel 0 1 0\n" + search, {"time limit 2.06 "}, {"time limit 4.00 "}},
      {xboard + "st 4\nlevel 0 1 0\n" + search, {"time limit 2.06 "}, {"time limit 4.00 "}},
      {xboard + "level 0 1 0\nst 4\n" + search, {"time limit 3.9", " (+0.00) (3.9"}},
      {xboard + "st 4\nnew\n" + search, {"time limit 30.00 "}, {"time limit 4.00 "}},
      {"st 4\nnew\nlevel 0 1 0\n" + search, {"time limit 3.9", " (+0.00) (3.9"}},
  });
}

// "otim" gives the opponent's clock after its move, increment and all; without one the move and
// its increment are counted on the engine's own record of that clock.
TEST(Clocks, TakeTheOpponentsClockFromTheInterfaceAsItStands) {
  const std::string level = "xboard\ndisplay general\nlevel 0 1 2\nsd 1\ntime 300\n";
  // Both clocks are sent in hundredths of a second, so 300 against 300 is level and brings no
  // notice. The divisor in the notice is three times the figure before it: 16.0 gives 48 and 2.0
  // gives 6.
  ExpectTranscripts({
      {level + "otim 300\ne4", {"time limit 2.00 ", "move "}, {"behind"}},
      {level + "e4", {"plovix is behind 16.0 on time, reducing by 1/48.\n", "move "}},
      {level + "otim 300\ngo\ntime 200\ne5",
       {"move ", "plovix is behind  2.0 on time, reducing by 1/6.\n", "move "}},
  });
}

TEST(Clocks, RunThroughTheTimeControl) {
  // Two moves in 60 minutes, then 7 in 30: the second "go" completes the first control, and the
  // added half hour makes 1:30. In the last case the result is wanted straight after the pong, so
  // "otim 2" must not count as run out while "otim 1" does.
  ExpectTranscripts({
      {"sd 1\ntime 2/60/7/30\ngo\nclock\ngo\nclock",
       {"1 moves to next time control (Plovix)\n", "time control reached\n",
        "1:30 (opponent).\n7 moves to next time control (Plovix)\n"}},
      {"sd 1\nmode tournament\ngo",
       {"59 moves to next time control (Plovix)\nif clocks are wrong, use 'clock' command"}},
      {kXboard + "otim 1\nflag on\notim 2\nping 1\notim 1",
       {"pong 1\n0-1 {White ran out of time}\n"}},
  });
}

TEST(Server, GetsMovesAndKibitzes) {
  const std::string mate = "batch on\nsd 6\nnoise 0\n" + kMateInThree + "go";
  ExpectTranscripts({
      {"ics\nkibitz 3\n" + mate + "\nnew",
       {"*kibitz mate in 3 moves.\n", "*Ra6+\n", "*kibitz ply=", "; eval=Mat03; ", "*kibitz ",
        "Ra6+ f6", "*whisper Hello from Plovix v22.0 QV !\n"}},
      {"ics\neasy\nbatch on\nmt 2\nsd 3\nsearch e4\ngo", {"\n*e4\n"}},
      {"xboard\nwhisper 1\n" + mate, {"whisper mate in 3 moves.\n", "move Ra6+\n"}, {"ply="}},
      {"xboard\nchannel 7 *team\nkibitz 1\n" + mate, {"tell 7 (team)  mate in 3 moves.\n"}},
      {"xboard\npost\n" + mate, {"\t", " 32762 ", "1. Ra6+ f6 2. Bxf6+", "move Ra6+\n"}},
      {"xboard\npost\nnopost\n" + mate, {"move Ra6+\n"}, {"\t"}},
  });
  // Here "ics" comes as an argument and no input is sent: the greeting is due, but no console
  // prompt.
  ExpectOutput(RunEngine(ScratchDirectory(), "", {{"ics"}}),
               {"", {"*whisper Hello from Plovix v22.0 QV! (1 cpus)\n"}, {"White(1)"}});
}

TEST(Speech, PassesEachTextAsOneArgument) {
  const ScratchDirectory directory;
  // The script stands in for the speaker. It must be executable, and it notes how many arguments
  // it was given and the first of them, so a text split at a space would show as a count above 1.
  std::filesystem::permissions(directory.Put("Speak.exe", "#!/bin/sh\necho \"$# $1\" >>said\n"),
                               std::filesystem::perms::owner_all);
  RunEngine(directory,
            "sd 3\nspeech on\nsetboard 7k/P7/6K1/8/8/8/8/8 w\nsearch a8=Q\ngo\ngo\n"
            "speech off\nnew\ngo");
  EXPECT_EQ(directory.Get("said"), "1 a8=Q#\n1 Checkmate\n");
}

}  // namespace
}  // namespace plovix::test
