// Boards, bitboards, moves and tables of weights, drawn as text.
#pragma once

#include <span>
#include <string>

#include "plovix/move.h"
#include "plovix/position.h"

namespace plovix {

std::string ChessBoardText(const Position& pos);

void DisplayChessBoard(const Position& pos);
void LogChessBoard(const Position& pos);
void DisplayChessMove(const char* title, MoveWord move);
void Display2BitBoards(Bitboard left, Bitboard right);

enum class ArrayShape { kVector, kBoard };

void DisplayArray(std::span<const int> items, ArrayShape shape);

}  // namespace plovix
