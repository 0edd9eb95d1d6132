// The move counter's solution build: reads a move file token by token and
// counts the tokens that are diagonal moves of 1 to 7 squares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cornice.hpp"
#include "lettore-blocchi.hpp"

namespace mirtalo {

// A column letter as a number: (c - 'A') + 1 in signed 8-bit character
// arithmetic, so that A is 1, H is 8, a lowercase a is 33 and a byte from 128
// upward is negative. Nothing is validated.
int convertiLetChar(signed char c);

// A row digit as a number: (c - '1') + 1, so that 1 is 1, 8 is 8 and 0 is 0.
int convertiNumChar(signed char c);

// 1 when the destination lies the same number of steps, 1 to 7, from the
// start in column and row, and within the board on the sides toward which
// the move goes; 0 otherwise. The start is not bounded.
int ControllaMossa(const Mossa& M);

// How the blocks are scanned. Vettoriale judges whole runs of a block with
// vector instructions where the processor has them, and scans like Scalare
// elsewhere; Scalare walks the block byte by byte.
enum class ScansioneBlocchi { Vettoriale, Scalare };

// The size of the parts that a large regular file is counted in, and of
// the reads: a block small enough to stay in the processor's cache between
// the copy that the read makes and the scan.
inline constexpr std::size_t PARTE_MOSSE = std::size_t{4} << 20;
inline constexpr std::size_t BLOCCO_MOSSE = std::size_t{128} << 10;

// ContaMosseValide with reads of `blocco` bytes; a regular file longer than
// `parte` bytes is counted in parts of that size on up to `fili` threads,
// with the count of one pass. Tokens are maximal runs of bytes that are not
// whitespace in the C locale (a NUL byte is an ordinary character); a token
// is judged by its first five characters whatever its length, and a shorter
// token is not a move.
std::int64_t ContaMosseValide(Mossa& M, const std::string& NomeFile, unsigned fili, std::size_t blocco,
                              std::size_t parte = PARTE_MOSSE,
                              ScansioneBlocchi scansione = ScansioneBlocchi::Vettoriale);

// The same from a file already open, `in`, read from its start. A regular
// file is read beyond what its size says, in sequence.
std::int64_t ContaMosseValide(Mossa& M, comune::LettoreBlocchi& in, unsigned fili, std::size_t blocco,
                              std::size_t parte = PARTE_MOSSE,
                              ScansioneBlocchi scansione = ScansioneBlocchi::Vettoriale);

}  // namespace mirtalo
