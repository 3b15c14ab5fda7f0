/*
 * Keeps the help texts of the EPD commands in one constant table and finds a text by the command
 * name in its title. The name is not stored apart from the text: it is whatever stands before the
 * first colon, so the title is both what the user reads and the key of the search. Nothing is
 * built or copied at run time, and a lookup changes no state.
 */
#include "frontend/tools/epd_help.h"

namespace plovix {
namespace {

// Each text must open with the command name directly after the opening parenthesis, since a blank
// or line break there would become part of the key. The literals are raw, so line breaks and
// indentation show up as typed, and a text may hold parentheses but not one followed at once by a
// double quote, which would end it. The array takes its size from the entries, so a new one needs
// no count changed. Some texts describe effects set elsewhere, such as pondering being turned off
// by epdpfga and epdcomm, and must change along with that code.
constexpr std::string_view kDescriptions[] = {
    R"(epdapgn: Append the game to a PGN file

This command takes one parameter, the name of a file.  The
game played so far is added to the end of that file as PGN,
with the tags that epdstpv has set.  A file that does not
exist is created.
)",
    R"(epdbfix: Fix an EPD file for import into Bookup

This command takes two parameters, the names of an input file
and of an output file.  Each record is copied with only its
four position fields and its ce (evaluation) and pv (predicted
variation) operations, which is what Bookup can import.
)",
    R"(epdcert: Try to display a certain evaluation

This command needs no parameters.  An evaluation is certain
after a mate or a stalemate, with insufficient material, with
a mate in one, and where the tablebase files in the TB
subdirectory hold the position; those files are to be had
separately.  At present the command displays nothing.
)",
    R"(epdcics: Slave to an Internet Chess Server

This command takes two parameters, the host name and the port
number of an Internet Chess Server that is to take control of
the engine.  It is not yet implemented.
)",
    R"(epdcomm: Slave to the Pairon referee program

This command takes one parameter, the base name of two named
pipes.  The engine writes to the base name with .pc0 appended
and reads from the base name with .pc1 appended.  Both pipes
are created and removed by Pairon, which is started first,
with two base names (one for each engine) and a game count.
The engine then does nothing but play the referee's games,
until the referee disconnects.  Each finished game is appended
to a PGN file in the working directory, named c followed by a
number taken from the process id.  Pondering is turned off.
)",
    R"(epddpgn: Display the game using PGN

This command takes no parameters.  It displays the game played
so far as PGN: the Seven Tag Roster as epdstpv has set it, the
starting position if that was set up, and the moves.
)",
    R"(epddsml: Display SAN move list

This command takes no parameters.  It displays the number of
legal moves in the current position, and then those moves in
Standard Algebraic Notation, sorted in ASCII order.
)",
    R"(epddstr: Display the PGN Seven Tag Roster

This command takes no parameters.  It displays the tags Event,
Site, Date, Round, White, Black and Result as epddpgn, epdspgn
and epdapgn would write them.  Use epdstpv to change them.
)",
    R"(epddtpv: Display a PGN tag pair value

This command takes one parameter, the name of a tag: Event,
Site, Date, Round, White, Black or Result.  It displays that
tag with its value.  Use epdstpv to change the value.
)",
    R"(epdenum: Enumerate positions in an EPD file

This command takes three parameters: a depth in plies and the
names of an input file and of an output file.  For each record
it counts the legal move sequences of that depth, and writes
the record with the depth (acd), the count (acn) and the
seconds taken (acs).  The grand total is displayed at the end.
)",
    R"(epdhelp: Display available epdglue commands

This command takes no parameters.  It lists the EPD commands,
ten to a page, each with a line on what it does.  It waits for
the return key before every page, the first included.
)",
    R"(epdlink: Slave to the Morvo moderator program

This command takes two parameters, the host name and the port
number of a Morvo tournament moderator that is to take control
of the engine.  It is not yet implemented.
)",
    R"(epdlpgn: Load the game from a PGN file

This command takes one parameter, the name of a PGN file.  It
is not yet implemented; the read command loads the moves of a
game from a file.
)",
    R"(epdlrec: Load a selected EPD record from a file

This command takes two parameters, the name of an EPD file and
a line number, counted from one.  The position of the record
on that line becomes the current position, and the game starts
anew from it.
)",
    R"(epdmore: Display detailed help for a given command

This command takes one parameter, the whole name of an EPD
command, and describes that command's parameters and effect.
Use epdhelp for a list of the names.
)",
    R"(epdnoop: No operation

This command does nothing and always succeeds, whatever
parameters it is given.  It shows, by drawing no complaint,
that the EPD commands are available.
)",
    R"(epdpfdn:  Process file: data normalization

This command takes two parameters, the names of an input file
and of an output file.  Each record is written in canonical
form: single blanks, the operations in ASCII order, and the
moves of am and bm in ASCII order too.
)",
    R"(epdpfdr:  Process file: data repair

This command takes two parameters, the names of an input file
and of an output file.  The moves of the am, bm, pm, pv, sm
and sv operations are rewritten in Standard Algebraic
Notation, a variation being played out move by move.  A move
that cannot be played stops the work.
)",
    R"(epdpfga:  Process file: general analysis

This command takes two parameters, the names of an input file
and of an output file.  Each position is searched as for a
move in a game, under the time or depth limit in force, and
its record is written with the depth reached (acd), the nodes
(acn), the seconds (acs), the evaluation in centipawns (ce)
and the predicted variation (pv).  The output can be given to
epdscor and epdpflc.  The last position stays on the board,
and pondering is turned off.
)",
    R"(epdpflc:  Process file: locate cooks

This command takes one parameter, the name of a file that
epdpfga has written.  It reports every record in which a
forced mate was found that begins with a move other than the
record's best moves (bm).
)",
    R"(epdpfop:  Process file: operation purge

This command takes three parameters: an opcode and the names
of an input file and of an output file.  Each record is copied
without the operation that has this opcode.
)",
    R"(epdscor:  Score EPD analysis file

This command takes one parameter, the name of a file that
epdpfga has written.  A record is solved when the move found
is among its best moves (bm) and not among its moves to avoid
(am).  The numbers of all, solved and unsolved records are
displayed, with the depths, nodes and seconds that they took.
)",
    R"(epdshow:  Show EPD four fields for the current position

This command takes no parameters.  It displays the placement
of the men, the side to move, the castling rights and the en
passant square of the current position.
)",
    R"(epdspgn: Save the game to a PGN file

This command takes one parameter, the name of a file.  The
game played so far is written to that file as PGN, with the
tags that epdstpv has set, in place of what the file held.
)",
    R"(epdstpv: Set a PGN tag pair value

This command takes two parameters, the name of a tag (Event,
Site, Date, Round, White, Black or Result) and its new value,
in which every underscore stands for a blank.  The tags are
those that epddpgn, epdspgn and epdapgn write.
)",
    R"(epdtest:  Developer testing

This command takes no parameters.  It is set aside for
developers, for trying out changes to the EPD commands, and
is not yet implemented.
)",
};

}  // namespace

// Takes the whole name in lower case, as the titles have it: "epdhelp" finds its text, but
// "epdhel" and "EPDHELP" find nothing. The result is a view of a string literal, so it stays valid
// for the whole run and the caller has nothing to free or copy, even after the command string is
// gone.
std::string_view EGDescription(const std::string& command) {
  // The entries stand in alphabetical order, but the search does not rely on it: it goes from the
  // first entry to the last and stops at the first match. If two entries had the same name, the
  // later one would never be shown.
  for (const std::string_view description : kDescriptions) {
    // For "epdpfdn:  Process file: data normalization" the first colon is at index 7, so the seven
    // characters before it are compared; the second colon and the number of blanks after the first
    // play no part. A title without a colon in its text would make the whole text the key, because
    // find then gives npos and substr takes everything, and no command name would match it.
    if (description.substr(0, description.find(':')) == command) return description;
  }
  // Reached for an unknown word and also for an empty one, as no entry has an empty name. The view
  // has length zero and a null data pointer, so a caller should test it with empty() before using
  // its characters.
  return {};
}

}  // namespace plovix
