/*
 * Plays with opening books that the engine has built itself, and checks which moves it takes from
 * them, what it learns into them and what it leaves alone. OpeningBook runs one engine at a time,
 * mostly as a script whose output is compared with transcripts. SharedBook keeps engines running
 * side by side on one book file, so there the waits for output set the order of events. Many tests
 * compare the whole file with an earlier copy, which shows any stray write.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/file.h"
#include "support/books.h"
#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// What a move taken straight from the book prints. Its absence means that the choice was made in
// another way.
constexpr const char* kFromBook = "book   0.0s";

// White has won with three first moves and lost with a fourth.
const std::string kGames = PgnGames(20, "e4 e5 Nf3", "1-0") + PgnGames(9, "e4 c5 Nc3", "0-1") +
                           PgnGames(10, "d4 d5", "1-0") + PgnGames(1, "c4", "1-0") +
                           PgnGames(10, "g4", "0-1");

// The book starts from 50 games: 29 with e4, which is the 58% seen below, 10 each with d4 and g4,
// and one with c4.
class OpeningBook : public testing::Test {
 protected:
  OpeningBook() { Build("book", kGames); }

  // The name is both the command and the file, so "bookc" makes bookc.bin.
  void Build(const std::string& name, const std::string& pgn) {
    directory_.Put("games.pgn", pgn);
    Run(name + " create games.pgn 20");
  }

  // Each call runs a new engine, so settings are lost between calls and only the files in
  // directory_ carry over.
  std::string Run(const std::string& lines, const Launch& launch = {}) {
    return RunEngine(directory_, "sd 2\nponder off\n" + lines, launch);
  }

  void Expect(const std::vector<Transcript>& transcripts) {
    for (const Transcript& transcript : transcripts)
      ExpectOutput(Run(transcript.input), transcript);
  }

  // The book moves of so many first moves.
  std::string FirstMoves(int games, const std::string& settings = "") {
    // Learning is off so that no choice shifts the weights of the next, and undo brings back the
    // start position for another one.
    std::string lines = "learn 0\n" + settings;
    while (games-- > 0) lines += "\ngo\nundo";
    return Run(lines);
  }

  float Learned(const std::string& line) {
    return ReadBook(directory_.Get("book.bin")).at(KeyOfLine(line)).learn_value;
  }

  ScratchDirectory directory_;
};

TEST_F(OpeningBook, ScreensWeighsAndShowsItsMoves) {
  // After e4 Black gets c5, since White lost those games, and after d4 nothing, since White won
  // them all. With random 0, or in a tournament without enough games for a move, a search decides.
  // Trigger 10 lets e4 with its 29 games be played at once.
  Expect({{"bookw eval 0\nbook width 0\nshow book\ngo",
           {"  after screening, the following moves can be played\n"
            "  move     played    %  score    learn    sortv   P%  P\n    e4         29   58",
            "     0.00     967.7   0  Y\n", "    d4         10   20", "    g4?        10   20",
            "     0.00     334.3   0  N\n", "    c4?         1    2",
            "               book moves {e4, d4}\n               moves considered {e4}\n"
            "  move     played    %  score     sortv  P%  P\n    e4         29   58",
            "     968.0   0  Y\n               book   0.0s     58%    e4 e5\n", "White(1): e4"}},
          {"e4", {"book moves {c5}\n", "Black(1): c5"}},
          {"d4", {"Black(1): "}, {"book moves"}},
          {"book random 0\ngo", {"book moves {e4, d4, c4}\n", "depth", "White(1): "}, {kFromBook}},
          {"mode tournament\ngo", {"book moves {e4, d4}\n", "depth"}, {kFromBook}},
          {"mode tournament\nbook trigger 10\nbook width 1\ngo", {"58%    e4\n"}}});
}

TEST_F(OpeningBook, AnnotationsChooseTheTier) {
  Build("book", kGames + PgnGames(1, "a3!") + PgnGames(1, "b3!") + PgnGames(1, "h3!!") +
                    PgnGames(50, "f3??"));
  Expect(
      {{"go", {"book moves {h3}\n", "h3!!\n"}},
       {"bookw eval 0\nbook width 1\nshow book\nbook mask reject !!\ngo", {"considered {b3, a3}"}},
       {"book random 0\ngo", {"book moves {h3}\n", "White(1): h3"}, {kFromBook, "depth   time"}}});
}

TEST_F(OpeningBook, ASearchRefusesABookMoveThatLoses) {
  // The bishop on a6 can simply be taken, which even a search to depth 2 sees.
  Build("book", PgnGames(1, "e4 e5 Ba6", "1-0"));
  Expect({{"book random 0\ngo\ne5", {"book moves {Ba6}", "White(2): "}, {"(2): Ba6"}}});
}

TEST_F(OpeningBook, AStarterBookSteersTheChoice) {
  Build("books", PgnGames(1, "g4 {play 80}") + PgnGames(1, "b3 {play 20}"));
  Build("bookc", PgnGames(1, "h4 {play 100}"));
  Build("special", PgnGames(1, "a4 {play 100}"));
  const std::string moves = FirstMoves(300);
  // A share of 80 in 100 makes 240 of 300, with a standard deviation of about 7, so chance alone
  // practically never exceeds 45.
  EXPECT_NEAR(CountOf(moves, "%    g4!"), 240, 45);
  EXPECT_EQ(CountOf(moves, "%    g4!") + CountOf(moves, "%    b3!"), 300);
  // The command new returns from the computer's or special player's book to the general starter
  // book. Switching the book off and on does not bring the computer's book back, so the last case
  // gets {g4, b3}.
  Expect(
      {{"computer\ngo\nnew\ngo", {"found computer opening", "{h4}", "{g4, b3}"}},
       {"list SP +ann book=special\nname Ann\ngo\nnew\ngo", {"special player", "{a4}", "{g4, b3}"}},
       {"book off\nnew\ncomputer\ngo", {"book file disabled.\n"}, {"book moves"}},
       {"book off\nbook on\nnew\ncomputer\ngo", {"book file enabled.\n", "{g4, b3}"}}});
}

TEST_F(OpeningBook, EveryMoveOfAWideBookGetsItsTurn) {
  std::string pgn;
  for (const std::string file : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    pgn += PgnGames(1, file + "3") + PgnGames(1, file + "4");
  }
  Build("book", pgn);
  // If all 16 moves are equally likely, the chance of missing a given one in 300 tries is
  // (15/16)^300, about 4 in a billion.
  const std::string moves = FirstMoves(300, "book width 99\nbookw eval 0\nbookw freq 100");
  for (const char* move : {" a3\n", " d4\n", " e4\n", " h3\n"}) EXPECT_THAT(moves, HasSubstr(move));
}

TEST_F(OpeningBook, PondersOnTheBookReply) {
  Engine engine(directory_, {.arguments = {"xboard"}});
  engine.Send("display general\nbook width 1\ngo");
  // The waits follow the output: the engine expects e5 and finds its answer in the book, but may
  // play Nf3 only after e5 has really come.
  engine.WaitFor("move e4\n");
  engine.WaitFor("e5 [pondering]");
  engine.WaitFor(kFromBook);
  engine.Send("bk\ne5");
  engine.WaitFor("\te5\n");
  engine.WaitFor("move Nf3\n");
  engine.Finish();
}

TEST_F(OpeningBook, InATournamentPondersOnAMoveThatIsNotInTheBook) {
  Engine engine(directory_, {.arguments = {"xboard"}});
  engine.Send("display general\nmode tournament\nbook width 1\nsd 3\ngo");
  // The book's reply c5 is set aside in favour of other moves. WaitFor returns the text up to its
  // match, so c5 would show there if it were pondered on.
  engine.WaitFor("book moves {c5}\n               moves considered {only non-book moves}\n");
  EXPECT_THAT(engine.WaitFor("[pondering]"), Not(HasSubstr("c5 [")));
  engine.Finish();
}

TEST_F(OpeningBook, LearnsFromAGameAndItsResultUntilThatIsCleared) {
  const std::string fresh = directory_.Get("book.bin");
  const std::string game = "book width 1\ngo\ne5\nh6\na6\n";
  // A move drawn from the book and one that a search picked from it have to teach the same.
  for (const std::string choice : {"", "book random 0\n"}) {
    EXPECT_THAT(Run("learn 2\n" + choice + game + "result 0-1"), HasSubstr("LearnBook() executed"));
    EXPECT_EQ(Learned("e4"), -3);
    EXPECT_EQ(Learned("e4 e5 Nf3"), -3);
    Expect({{"show book\ngo", {"e4?", "-3.00", "book moves {d4}"}}});
    Run("learn clear");
    EXPECT_TRUE(directory_.Get("book.bin") == fresh);
  }
  // The queen on h4 can be taken by the knight on f3, so the scores rise and e4 gains from them
  // without any result.
  Run("book width 1\ngo\ne5\nQh4\na6");
  EXPECT_GT(Learned("e4"), 0.3);

  // The offsets of the old file mean nothing in a new one.
  Run(game + "book create games.pgn 20\nbook mask accept =\nd4\nh3\nresult 1-0");
  // The same games build the same bytes, so a lesson of the old game written here would show.
  EXPECT_TRUE(directory_.Get("book.bin") == fresh);
}

TEST_F(OpeningBook, DamageGivesNoBookMoveAndIsNeverWrittenTo) {
  const std::string sound = directory_.Get("book.bin");
  // The top 15 bits of a key choose its slot, and a slot is a 4-byte offset, so the table takes
  // 2^15 * 4 = 131072 bytes.
  const size_t slot = 4 * (KeyOfLine("e4") >> 49);
  // The first moves share a cluster, whose count is the word before its first record. The lowest
  // offset among them leads to it.
  size_t count = sound.size();
  for (const char* move : {"e4", "d4", "c4", "g4"}) {
    count = std::min(count, ReadBook(sound).at(KeyOfLine(move)).offset - 4);
  }
  const std::string stamp = sound.substr(sound.size() - 4);
  // In turn: an offset back into the table, one past the end, two counts that are too large, an
  // infinite learn value, three files cut short and an old stamp.
  for (const std::string& bytes :
       {WithWord(sound, slot, 8), WithWord(sound, slot, 0x7FFFFFFF), WithWord(sound, count, 8001),
        WithWord(sound, count, 0xFFFFFFFF), WithWord(sound, count + 16, 0x7F800000),
        sound.substr(0, count + 20) + stamp, sound.substr(0, 100) + stamp, stamp.substr(2),
        WithWord(sound, sound.size() - 4, 0x00140010)}) {
    directory_.Put("book.bin", bytes);
    EXPECT_THAT(Run("go\nh6\nresult 1-0\nlearn clear"), Not(HasSubstr("book moves")));
    EXPECT_TRUE(directory_.Get("book.bin") == bytes);
  }
  // The last book of the loop is still in place. Its stamp holds the version in two halves, 0x14
  // and 0x10 for 20.16, and 0x11 makes it 20.17, the first that is accepted.
  Expect({{"", {"\nERROR!  book.bin not made by version 20.17 or later\n"}}});
  directory_.Put("book.bin", WithWord(sound, sound.size() - 4, 0x00140011));
  Expect({{"go", {kFromBook}}});
}

// A book with another name may be somebody else's, and is only played from.
TEST_F(OpeningBook, ABookThatCannotBeWrittenIsNotClearedEither) {
  const std::string fresh = directory_.Get("book.bin");
  std::filesystem::create_hard_link(directory_.PathOf("book.bin"), directory_.PathOf("twin.bin"));
  Expect({{"learn clear\ngo\ne5\nh6\na6\nresult 0-1",
           {"learning is disabled\n",
            "book file [./book.bin] can not be written, learning is disabled.\n", kFromBook},
           {"ERROR", "LearnBook"}}});
  EXPECT_TRUE(directory_.Get("book.bin") == fresh);
}

TEST_F(OpeningBook, ABuildStartsANewGameWithTheNewBook) {
  directory_.Put("other/games.pgn", PgnGames(1, "b4"));
  // The position set up has Black to move, and the old book has no b4, so "White(1): b4" proves
  // both the new game and the new book.
  Expect({{"setboard 4k3/8/8/8/8/8/4P3/4K3 b\ngo\nother/mybook create other/games.pgn 9\ngo",
           {"book contains 1 unique", "book moves {b4}", "White(1): b4"}}});
  EXPECT_EQ(ReadBook(directory_.Get("other/mybook.bin")).at(KeyOfLine("b4")).status, 0xA0000001);
}

TEST_F(OpeningBook, AFullDiskLeavesTheOldBookInUse) {
  const std::string old_bytes = directory_.Get("book.bin");
  directory_.Put("many.pgn", PgnGames(2000, "b4"));
  // 10000 bytes cannot hold the slot table, and 131080 leave just 8 bytes after it, so the two
  // limits stop the build at different points.
  for (const size_t limit : {10000, 131080}) {
    ExpectOutput(
        Run("book create many.pgn 9\ngo", {.file_size_limit = limit}),
        {"", {"ERROR!  write failed, disk probably full.\n", "{e4, d4}"}, {"book contains"}});
    EXPECT_TRUE(directory_.Get("book.bin") == old_bytes);
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
      EXPECT_THAT(entry.path().filename(), Not(testing::ContainsRegex("sort|tmp")));
    }
  }
}

TEST_F(OpeningBook, AKillDuringABuildLeavesTheOldBook) {
  const std::string old_bytes = directory_.Get("book.bin");
  ASSERT_EQ(mkfifo(directory_.PathOf("pipe.pgn").c_str(), S_IRWXU), 0);
  // Opened for reading too, so that this does not wait for a reader. While it stays open the
  // engine sees no end of file, and the build is still under way when the kill comes.
  File pipe = File::Open(directory_.PathOf("pipe.pgn"), "r+");
  pipe.Write("[Site \"?\"]\nb4 b5 Ke3\n");
  pipe.Flush();
  Engine engine(directory_);
  engine.Send("book create pipe.pgn 9");
  engine.WaitFor("Ke3 is illegal");
  engine.Kill();
  EXPECT_TRUE(directory_.Get("book.bin") == old_bytes);
}

// Engines that share a working directory share its book.
class SharedBook : public testing::Test {
 protected:
  SharedBook() {
    directory_.Put("games.pgn", PgnGames(6, "e4 e5 Nf3") + PgnGames(2, "d4 d5"));
    RunEngine(directory_, "book create games.pgn 20");
    fresh_ = directory_.Get("book.bin");
  }

  // Plays the first move from the book, and two more out of it.
  static void LeaveTheBook(Engine& engine, const std::string& first_move = "e4") {
    engine.Send("display general\nsd 2\nponder off\nlearn 2\nbook width 1\ngo");
    engine.WaitFor("move " + first_move + "\n");
    for (const char* move : {"a6", "h6"}) {
      engine.Send(move);
      engine.WaitFor("move ");
    }
  }

  ScratchDirectory directory_;
  std::string fresh_;
};

// One of them wins and one loses with the same first move: +3, averaged with -3 into 0.
TEST_F(SharedBook, TwoEnginesThatLearnAtOnceBothCount) {
  // Repeated because the two results race. Whichever comes first stores +3 or -3, and the other
  // averages it to 0. A lost update would leave one of the two standing.
  for (int round = 0; round < 10; ++round) {
    directory_.Put("book.bin", fresh_);
    Engine winner(directory_, {.arguments = {"xboard"}});
    Engine loser(directory_, {.arguments = {"xboard"}});
    LeaveTheBook(winner);
    LeaveTheBook(loser);
    winner.Send("result 1-0");
    loser.Send("result 0-1");
    for (Engine* engine : {&winner, &loser}) {
      const std::string output = engine->Finish();
      EXPECT_THAT(output, HasSubstr("LearnBook() executed"));
      EXPECT_THAT(output, Not(HasSubstr("skipped")));
    }
    EXPECT_EQ(ReadBook(directory_.Get("book.bin")).at(KeyOfLine("e4")).learn_value, 0) << round;
    EXPECT_TRUE(directory_.Get("book.bin") == fresh_) << round;
  }
}

TEST_F(SharedBook, AnEngineWaitsForAnotherThatWritesButNotForEver) {
  Engine engine(directory_, {.arguments = {"xboard"}});
  LeaveTheBook(engine);
  const File book = File::Open(directory_.PathOf("book.bin"), "r");
  // Held to the end of the test, so both commands must give up. As it is declared after book, it
  // is released before the file closes.
  const ExclusiveFileLock other(book, std::chrono::milliseconds(0));
  ASSERT_TRUE(other);
  engine.Send("result 1-0\nlearn clear");
  engine.WaitFor("book file [./book.bin] is locked by another engine, learning skipped.\n");
  engine.WaitFor("book file [./book.bin] is locked by another engine, learning not cleared.\n");
  EXPECT_TRUE(directory_.Get("book.bin") == fresh_);
  engine.Finish();
}

// Some file systems give no locks at all, and learning must not blame another engine for that.
TEST_F(SharedBook, AnEngineWithoutFileLocksSaysWhyItDoesNotLearn) {
  Engine engine(directory_, {.arguments = {"xboard"}, .without_file_locks = true});
  LeaveTheBook(engine);
  engine.Send("result 1-0\nlearn clear");
  // The text up to the second message holds both of them, each with the system's own reason.
  const std::string output = engine.WaitFor("learning not cleared.\n");
  ExpectOutput(output, {"",
                        {"book file [./book.bin] can not be locked (No locks available), learning "
                         "skipped.\n",
                         "book file [./book.bin] can not be locked (No locks available), learning "
                         "not cleared.\n"},
                        {"another engine"}});
  EXPECT_TRUE(directory_.Get("book.bin") == fresh_);
  engine.Finish();
}

// What went into the old book would be lost, and its offsets mean nothing in the new one.
TEST_F(SharedBook, AnEngineWhoseBookWasRebuiltLearnsOnlyIntoTheNewOne) {
  directory_.Put("other.pgn", PgnGames(3, "c4 c5") + PgnGames(2, "Nf3 Nf6"));
  // Clearing first must not open the way for the old game into the new file.
  for (const std::string clear : {"", "learn clear\n"}) {
    directory_.Put("book.bin", fresh_);
    Engine engine(directory_, {.arguments = {"xboard"}});
    LeaveTheBook(engine);
    // Another engine puts a new file under the name while this one still has the old one open.
    RunEngine(directory_, "book create other.pgn 60 1");
    const std::string rebuilt = directory_.Get("book.bin");
    engine.Send(clear + "result 1-0");
    engine.WaitFor("book file [./book.bin] has been replaced, learning skipped.\n");
    EXPECT_TRUE(directory_.Get("book.bin") == rebuilt);
    // A new game takes up the new book, so the engine now opens with c4 and its loss is stored
    // there.
    engine.Send("new");
    LeaveTheBook(engine, "c4");
    engine.Send("result 0-1\nping 1");
    EXPECT_THAT(engine.WaitFor("pong 1"), Not(HasSubstr("skipped")));
    const std::string learned = directory_.Get("book.bin");
    EXPECT_EQ(ReadBook(learned).at(KeyOfLine("c4")).learn_value, -3);
    EXPECT_EQ(ReadBook(learned).at(KeyOfLine("Nf3")).learn_value, 0);
    // Clearing it clears what is there now, and this game has taught all it had.
    std::filesystem::rename(directory_.Put("copy.bin", learned), directory_.PathOf("book.bin"));
    // The rename has put the same bytes there as a different file, so the engine again faces a
    // book that was replaced.
    engine.Send("learn clear");
    EXPECT_THAT(engine.Finish(), Not(HasSubstr("replaced")));
    EXPECT_TRUE(directory_.Get("book.bin") == rebuilt);
  }
}

TEST(BookCommands, Answer) {
  // There is no book here, so these are the answers to settings alone. Without maxply create gives
  // its usage, and with it goes on to look for the file.
  ExpectTranscripts({
      {"book\nbook mask x\nbook random 2\nbook trigger 7\nbook width\nx create y\nx create y 9",
       {"unable to open book file [./book.bin].\nbook is disabled\n",
        "unable to open book file [./books.bin].\n", "usage:  book [option]", "usage:  book mask",
        "valid options are 0-1.\n", "was not played\nat least 7 times.\n",
        "usage:  book width <n>\n",
        "usage:  <binfile> create <pgn-filename> maxply [minplay] [win/lose %]\n",
        "file y does not exist.\n"}},
      {"bookw freq 0.5\nbookw\nlearn 2\nlearn cl\nshow b\nshow book",
       {"(freq)..............0.50\n", "book learning disabled\nresult learning enabled\n",
        ": show book statistics\n", "don't show book statistics\n"},
       {"ERROR"}},
  });
}

TEST(OpponentLists, AreEditedAndActOnAName) {
  std::string crowd = "list B";
  // 0 to 128 makes 129 names: p127 fills the list, and p128 is refused.
  for (int i = 0; i <= 128; ++i) crowd += " +p" + std::to_string(i);
  // The warning does not keep the second a out: the list is a, b, a, and -a removes one, which
  // leaves b and a. Names match in either case, a tournament passes over the IM list, and a
  // missing personality file ends the command before bob is added.
  ExpectTranscripts({
      {"list\nlist C +a +b +a book -a -x\nlist C\nlist C clear\nname a",
       {"usage:  list AK|", "Warning: a is already in C list.\na added", "must be preceeded",
        "a removed from C list.\n", "C List:\nb\na\n"},
       {"playing"}},
      {"list GM +ann\nlist C +ann\nname ANN\nnew\nmode tournament\nlist IM +bob\nname bob",
       {"Plovix 22.0 QV vs ANN\nplaying a computer!\nplaying a GM!\ntellicsnoalias kibitz Hello"},
       {"an IM"}},
      {"list IM +bob\nname bob", {"playing an IM!\n"}},
      {"list SP +ann personality=x +bob\nlist SP",
       {"ERROR  personality file ./x.cpf can not be opened\n", "SP List:\nann\n"},
       {"bob"}},
      {crowd, {"p127 added to B list.\nERROR!  B list is full at 128 entries\n"}},
  });
}

}  // namespace
}  // namespace plovix::test
