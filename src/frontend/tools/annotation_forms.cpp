/*
 * Supplies the wording of annotated games in PGN, HTML and LaTeX as three constant tables of
 * strings and functions, so that a caller can make one sequence of calls and let the table decide
 * the output. Game openings read the pgn_ tags, and the LaTeX closing also reads the board of the
 * root record, so both have to run while the game they describe is still loaded. Tag values and
 * player names pass through the table's tag_value or escape, while layout strings go out as they
 * stand. The verdict symbols are chosen from the same table by value.
 */
#include "frontend/tools/annotation_forms.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "console/format.h"
#include "game/pgn_tags.h"
#include "game/pgn_writer.h"
#include "plovix/game_state.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// By piece code, from the black king to the white.
constexpr std::string_view kManLetters = "kqrbnp PNBRQK";

// With files and ranks counted from 0, a1 has the sum 0 and is dark, while h1 has the sum 7 and is
// light.
bool IsLight(Square square) { return (FileOf(square) + RankOf(square)) % 2 == 1; }

// Goes through the text once, so what a replacement brings in is not replaced again. Separate
// passes for each character could turn < into &lt; and then into &amp;lt;, or escape the braces of
// \textbackslash{} a second time. A character without an entry is copied unchanged.
std::string Replaced(std::string_view text,
                     std::initializer_list<std::pair<char, const char*>> replacements) {
  std::string result;
  for (const char c : text) {
    const auto* const found =
        std::ranges::find(replacements, c, &std::pair<char, const char*>::first);
    result += found != replacements.end() ? found->second : std::string(1, c);
  }
  return result;
}

// The ranks as White sees them, from the far one down.
template <typename SquareText>
std::string Ranks(const char* before_rank, SquareText square_text, const char* after_rank) {
  std::string text;
  for (int rank = kRank8; rank >= kRank1; --rank) {
    text += before_rank;
    for (int file = kFileA; file <= kFileH; ++file) text += square_text(SquareAt(file, rank));
    text += after_rank;
  }
  return text;
}

// Gives the lines without braces or line ends, since PGN and HTML wrap each in a comment and LaTeX
// sets them as small print. Only the player's name can hold special characters, so only that is
// escaped here, and callers must not escape the lines again.
std::vector<std::string> TermsInWords(const AnnotationForm& form, const AnnotationTerms& terms) {
  std::vector<std::string> lines;
  if (terms.NamesPlayer()) {
    lines.push_back("annotating for player " + form.escape(terms.players));
  } else if (terms.players == "bw" || terms.players == "wb") {
    lines.emplace_back("annotating both black and white moves.");
  } else if (Mentions(terms.players, "b")) {
    lines.emplace_back("annotating only black moves.");
  } else if (Mentions(terms.players, "w")) {
    lines.emplace_back("annotating only white moves.");
  }
  lines.push_back("using a scoring margin of " + DisplayEvaluationKibitz(terms.margin, kWhite) +
                  " pawns.");
  lines.push_back("search time limit is " + DisplayTimeKibitz(terms.time));
  return lines;
}

// PGN.

std::string TagsAndTerms(const AnnotationForm& form, const AnnotationTerms& terms) {
  // Shared by PGN and HTML, which differ here only in how a tag value is escaped and in the line
  // end: PGN adds nothing before the line feed, HTML adds <br>.
  std::string text;
  const auto add_tag = [&](const char* name, const std::string& value) {
    text += Format("[%s \"%s\"]%s\n", name, form.tag_value(value).c_str(), form.line_end);
  };
  add_tag("Event", pgn_event);
  add_tag("Site", pgn_site);
  add_tag("Date", pgn_date);
  add_tag("Round", pgn_round);
  add_tag("White", pgn_white);
  add_tag("WhiteElo", pgn_white_elo);
  add_tag("Black", pgn_black);
  add_tag("BlackElo", pgn_black_elo);
  add_tag("Result", pgn_result);
  add_tag("Annotator", Format("Plovix v%s", version));
  // PGN requires this pair of tags when a game does not begin from the normal starting position,
  // as a reader could not replay the moves without it.
  if (!initial_fen.empty()) {
    add_tag("SetUp", "1");
    add_tag("FEN", initial_fen);
  }
  for (const std::string& line : TermsInWords(form, terms)) {
    text += Format("{%s}%s\n", line.c_str(), form.line_end);
  }
  // The empty line separates the tags and terms from the moves.
  return text + form.line_end + "\n";
}

// HTML.

std::string EscapeHTML(std::string_view text) {
  return Replaced(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}});
}

// The value is first turned from its PGN spelling into plain text and then escaped. In the other
// order the HTML entities would be taken for part of the PGN value.
std::string TagValueHTML(std::string_view value) { return EscapeHTML(TagValueText(value)); }

std::string AnnotateHeaderHTML(const std::string& file_name) {
  // This text is a format string with the title as its one argument, so a literal percent sign
  // added to it has to be doubled.
  return Format(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN"
          "http://www.w3.org/TR/REC-html40/loose.dtd">
<HTML>
<HEAD><TITLE>%s</TITLE>
<LINK rev="made" href="about:blank"></HEAD>
<BODY BGColor="#ffffff" text="#000000" link="#0000ee" vlink="#551a8b">
)",
                EscapeHTML(file_name).c_str());
}

std::string AnnotatePositionHTML(const Board& board, Side to_move) {
  const auto cell = [&](Square square) {
    const int code = board[square];
    const Piece piece = PieceOfCode(code);
    // Subtracting the piece from kKing stays in the lower-case half of the letters for both
    // colours: a king gives index 0, k, and a knight 6 - 2 = 4, n. The colour comes from the sign
    // of the code, so a white knight is "wn" and a black one "bn".
    const std::string man =
        code == 0 ? "sq" : std::string{code > 0 ? 'w' : 'b', kManLetters[kKing - piece]};
    // The first letter of the picture's name is the colour of the square: a white knight on a dark
    // square is bwn.gif, and an empty light square is wsq.gif. In the alternative text a star
    // marks a black man.
    return Format("<TD><IMG ALT=\"%s%c\" SRC=\"bitmaps/%c%s.gif\"></TD>\n", code < 0 ? "*" : "",
                  san_piece_letters[piece], IsLight(square) ? 'w' : 'b', man.c_str());
  };
  return "<br>\n<TABLE Border=1 CellSpacing=0 CellPadding=0>\n\n" +
         Ranks("<TR>\n", cell, "</TR>\n\n") + "</TABLE>\n<H2>" + SideName(to_move) +
         " to move.</H2>\n<BR>\n";
}

// LaTeX.

std::string EscapeTeX(std::string_view text) {
  return Replaced(text, {{'#', "\\#"},
                         {'$', "\\$"},
                         {'%', "\\%"},
                         {'&', "\\&"},
                         {'_', "\\_"},
                         {'{', "\\{"},
                         {'}', "\\}"},
                         {'~', "\\textasciitilde{}"},
                         {'^', "\\textasciicircum{}"},
                         {'\\', "\\textbackslash{}"}});
}

std::string TagValueTeX(std::string_view value) { return EscapeTeX(TagValueText(value)); }

std::string AnnotateHeaderTeX(const std::string& /*file_name*/) {
  // Returned directly and not through Format, so the percent signs that begin LaTeX comments or
  // end macro lines stay single.
  return "\\documentclass[12pt,twocolumn]{article}\n"
         "% This is a LaTeX file generated by Plovix \n"
         R"(% You must have the "chess12" package to typeset this file.

\usepackage{times}
\usepackage{a4wide}
\usepackage{chess}
\usepackage{bdfchess}
\usepackage[T1]{fontenc}

\setlength{\columnsep}{7mm}
\setlength{\parindent}{0pt}

% Macros for variations and diagrams:
\newenvironment{mainline}[2]{\bf\newcommand{\result}{#1}%
\newcommand{\commentator}{#2}\begin{chess}}%
{\end{chess}\finito{\result}{\commentator}}
\newenvironment{variation}{[\begingroup\rm\ignorespaces}%
{\endgroup]\ignorespaces\newline}
\newcommand{\finito}[2]{{\bf\hfill#1\hfill[#2]\par}}
\setlength{\parindent}{0pt}
\newenvironment{diagram}{\begin{nochess}}{$$\showboard$$\end{nochess}}


\begin{document}

)";
}

std::string AnnotatePositionTeX(const Board& board, Side to_move) {
  const auto letter = [&](Square square) {
    // Codes run from -6 for the black king to 6 for the white, so adding kKing gives an index from
    // 0 to 12: a black queen is 6 - 5 = 1, q, and a white pawn 6 + 1 = 7, P. An empty square is
    // index 6, a blank, unless it is dark and gets a star.
    return board[square] == 0 && !IsLight(square) ? '*' : kManLetters[kKing + board[square]];
  };
  return "\\begin{diagram}\n\\board\n" + Ranks("   {", letter, "}\n") +
         "\\end{diagram}\n\\begin{center} \\begin{nochess}\n  {\\small " + SideName(to_move) +
         " to move.\n}\n \\end{nochess}\\end{center} \n\n\n";
}

// Leaves the mainline environment open for the moves. Either the closing or game_abandoned has to
// end it, or the document is unbalanced. The result and annotator given here are printed by the
// environment when it ends.
std::string GameOpeningTeX(const AnnotationForm& form, const AnnotationTerms& /*terms*/) {
  const std::string end = std::string(form.line_end) + "\n";
  const std::string players = TagValueTeX(pgn_white) + " " + TagValueTeX(pgn_white_elo) + " -- " +
                              TagValueTeX(pgn_black) + " " + TagValueTeX(pgn_black_elo);
  return "\\textbf{\\sc " + players + "}" + end +  //
         "{\\em " + TagValueTeX(pgn_site) + ", " + TagValueTeX(pgn_date) + "}" + end + "{\\small " +
         TagValueTeX(pgn_event) + ", Round: " + TagValueTeX(pgn_round) + "}" + end +
         Format("\\begin{mainline}{%s}{Plovix v%s}\n", TagValueTeX(pgn_result).c_str(), version);
}

// Draws the position in the root record, so the last move has to be played before this is called.
// The diagram belongs inside the mainline environment, and the terms, which the other forms put at
// the top, follow it.
std::string GameClosingTeX(const AnnotationForm& form, const AnnotationTerms& terms) {
  std::string text = AnnotatePositionTeX(root_tree.pos.board, wtm) +
                     "\\end{mainline}\n\\begin{flushright}{\\small ";
  for (const std::string& line : TermsInWords(form, terms)) text += line + form.line_end + "\n";
  return text + " } \\end{flushright}";
}

}  // namespace

// The value stands in a PGN comment inside a variation, as in ({12:...} moves $16). The verdicts
// are the standard numeric annotation glyphs, odd for Black's advantage and even for White's, with
// $10 for equality in the middle. Diagrams are empty, since PGN has none.
const AnnotationForm kPlainForm = {
    .suffix = ".can",
    .line_end = "",
    .escape = [](std::string_view text) { return std::string(text); },
    .tag_value = EscapedTagValue,
    .header = [](const std::string&) { return std::string(); },
    .footer = "",
    .game_opening = TagsAndTerms,
    .game_closing = [](const AnnotationForm&, const AnnotationTerms&) { return std::string(); },
    .game_abandoned = "",
    .diagram = [](const Board&, Side) { return std::string(); },
    .before_value = "                ({",
    .after_value = "}",
    .after_variation = ")\n",
    .after_analysis = "",
    .before_black_reply = "\n",
    .verdicts = {"$19", "$17", "$15", "$10", "$14", "$16", "$18"},
};

// Keeps the PGN layout of tags and variations but adds <br> wherever a line must end on the page,
// and a table of pictures as the diagram.
const AnnotationForm kHtmlForm = {
    .suffix = ".html",
    .line_end = "<br>",
    .escape = EscapeHTML,
    .tag_value = TagValueHTML,
    .header = AnnotateHeaderHTML,
    .footer = "</BODY>\n</HTML>\n",
    .game_opening = TagsAndTerms,
    .game_closing = [](const AnnotationForm&,
                       const AnnotationTerms&) { return std::string("<br>\n"); },
    .game_abandoned = "",
    .diagram = AnnotatePositionHTML,
    .before_value = "                ({",
    .after_value = "}",
    .after_variation = ")<br>\n",
    .after_analysis = "<br>\n",
    .before_black_reply = "<br>\n",
    .verdicts = {"-+", "-/+", "=+", "=", "+=", "+/-", "+-"},
};

// Each variation opens and closes an environment that the header defines, so these strings and the
// header must change together. The braces around the value are escaped in order to be printed.
const AnnotationForm kTexForm = {
    .suffix = ".tex",
    .line_end = "\\\\",
    .escape = EscapeTeX,
    .tag_value = TagValueTeX,
    .header = AnnotateHeaderTeX,
    .footer = "\n\n\\end{document}\n",
    .game_opening = GameOpeningTeX,
    .game_closing = GameClosingTeX,
    .game_abandoned = "\\end{mainline}\n",
    .diagram = AnnotatePositionTeX,
    .before_value = "   \\begin{variation}\\{",
    .after_value = "\\}",
    .after_variation = "\n   \\end{variation}\n",
    .after_analysis = "",
    .before_black_reply = "",
    .verdicts = {"\\bdecisive", "\\bupperhand", "\\bbetter", "\\equal", "\\wbetter", "\\wupperhand",
                 "\\wdecisive"},
};

const char* AnnotateVtoNAG(int value, Side side, const AnnotationForm& form) {
  constexpr int kEqual = 3;
  constexpr int kSteps[] = {30, 70, 150};
  // Counts the thresholds that the size of the value exceeds: 100 passes 30 and 70 and gives 2,
  // while exactly 30 passes none and still counts as equal.
  const auto steps =
      std::ranges::count_if(kSteps, [&](int step) { return std::abs(value) > step; });
  // The steps lead away from the middle entry, towards the end for White and the start for Black.
  // A value of 100 for White gives index 3 + 2 = 5, +/- in HTML, and the same value for Black
  // gives 3 - 2 = 1, -/+. With three thresholds the index stays within the seven verdicts.
  return form.verdicts[SeenBy(side, value) > 0 ? kEqual + steps : kEqual - steps];
}

}  // namespace plovix
