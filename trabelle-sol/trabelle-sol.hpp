// The square-pairs program: reads two lists of integers and prints every
// pair (a, b) with a from the first list, b from the second and b = a * a,
// in the order of a nested loop over the first list, then the second.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common.hpp"

// The two list files' names, in command-line order.
struct NomiFile {
  std::string NomeFile1;
  std::string NomeFile2;
};

// The two names, the only arguments; a wrong command line fails with the
// message and the usage text.
NomiFile InterpretaLineaComando(std::span<const char* const> argv);

// The usage text for the invocation name `comando`.
std::string StampaIstruzioni(std::string_view comando);

// The list in the file: the values of repeated decimal conversions from the
// start of the file up to the first one that converts nothing. The file is
// read once, front to back, so a pipe gives the same list as a regular file.
// `blocco` is the size of the reads.
vint CaricaVettoreInteri(const std::string& NomeFile, std::size_t blocco = LettoreBlocchi::BLOCCO);

// Where the pair report goes, in pieces of at most the buffer's size.
using Destinazione = std::function<void(std::string_view)>;

inline constexpr std::size_t BUFFER_SCRITTURA = std::size_t{1} << 20;

// Every pair "(a,b) " with a = V1[i1], b = V2[i2] and b = a * a exactly, i1
// outermost, i2 inside, each followed by one blank and nothing at the end.
// The text is formatted into a buffer of `capacita` bytes (raised to room
// for the longest pair) and handed to `scrivi` in pieces no larger than it.
void StampaTrabelle(const vint& V1, const vint& V2, const Destinazione& scrivi = Scrivi,
                    std::size_t capacita = BUFFER_SCRITTURA);

namespace messaggi {

inline Failure ValoreFuoriIntervallo(std::string_view nome) {
  return {EXIT_FILEFORMAT, "Valore fuori dall'intervallo a 32 bit nel file " + std::string(nome) + "!\n"};
}

}  // namespace messaggi
