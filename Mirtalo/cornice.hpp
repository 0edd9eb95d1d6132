// The move counter's frame, shared by its two builds: the command line, the
// move record lent to the counting routine, and the report. Each build links
// its own ContaMosseValide.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common.hpp"

namespace mirtalo {

// The move counter's status for a refused command line, unlike the
// EXIT_COMMANDLINE of the other programs.
inline constexpr int EXIT_COMMANDLINE_MIRTALO = -1;

// A move as four numbers: start column, start row, destination column,
// destination row (A and 1 are 1, H and 8 are 8).
using Mossa = std::array<std::int16_t, 4>;

// The move file's name, the one argument. Any other number of arguments, or
// a name longer than NAME_LENGTH, fails with status -1 and no usage text.
std::string InterpretaLineaComando(std::span<const char* const> argv);

// The report for `risultato` valid moves: two line breaks, a blank, the text
// and the count, with no line break after it.
std::string Resoconto(std::int64_t risultato);

// The number of valid moves in the named file; `M` is scratch space owned by
// the caller. The count is 64-bit: a file of a few tens of gigabytes holds
// more valid moves than an int can count.
std::int64_t ContaMosseValide(Mossa& M, const std::string& NomeFile);

}  // namespace mirtalo
