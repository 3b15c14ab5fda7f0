// The course of the game. Whatever starts it, plays on or goes back does so through these, which
// keep the position, the side to move, the move number and the history in step.
#pragma once

#include <string>
#include <string_view>

#include "plovix/move.h"
#include "position/fen.h"

namespace plovix {

// Plies since the start of the game. A game that begins with Black to move begins with a pass.
int PliesPlayed();

// The ply behind which the game cannot be taken back: 1 after a set-up with Black to move, else 0.
int FirstPly();

// Follows a change of the move number, so it may be below 1 for early plies.
int MoveNumberOfPly(int ply);

// The number under which a ply is listed and saved: the same, but the game never starts below 1.
int ListedMoveNumber(int ply);

constexpr Side SideOfPly(int ply) { return ply % 2 == 0 ? kWhite : kBlack; }

// Renumbers the moves without changing the game.
void SetMoveNumber(int number);

// "White(12): "
std::string TurnLabel();

// The position on the board of the game, also while a search is using the root record.
Setup GamePosition();

// The position that the game began from.
Setup FirstPosition();

// Starts the game from the normal position.
void BeginGame();

// Starts the game from the position that has been set up in the root record.
void BeginGameFromRoot(int move_number = 1);

// Starts the game from the position of a PGN game's FEN tag.
void BeginGameFromTag(const Setup& setup);

// Starts another game from where this one began, unless that was a FEN tag's position, which holds
// for its own game alone.
void BeginGameAgain();

// Plays a legal move of the side to move.
void PlayMove(MoveWord move);

// The part of that which does not touch the board.
void RecordPly(std::string_view text);

// A pass as a ply of the game, such as a PGN game may hold. Not for a side in check.
void PlayPass();

// Gives the move to the other side; a second pass takes the first back. Refused in check.
bool Pass();

// Rebuilds the game from its start up to that many plies, which may include plies that were taken
// back. Stops, and says so, at a move that the history does not hold.
void ReplayGame(int plies);

}  // namespace plovix
