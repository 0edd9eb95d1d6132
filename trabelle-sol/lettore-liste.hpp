// The integer list file's reader: the values of repeated decimal conversions
// from the start of the file up to the first one that converts nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common.hpp"
#include "conversioni-in-parti.hpp"
#include "lettore-blocchi.hpp"
#include "vint.hpp"

namespace trabelle {

using namespace comune;

// The list in the named file, the same from a pipe, read once front to back,
// as from a regular file, read in parts of `parte` bytes on up to `fili`
// threads and in sequence beyond what its size says. `blocco` is the size of
// the reads.
vint CaricaVettoreInteri(const std::string& NomeFile, unsigned fili, std::size_t blocco = LettoreBlocchi::BLOCCO_FILE,
                         std::size_t parte = PARTE);

// The same from a file already open, `in`, read from its start.
vint CaricaVettoreInteri(LettoreBlocchi& in, unsigned fili, std::size_t blocco = LettoreBlocchi::BLOCCO_FILE,
                         std::size_t parte = PARTE);

namespace messaggi {

inline Failure ValoreFuoriIntervallo(std::string_view nome) {
  return {EXIT_FILEFORMAT, "Valore fuori dall'intervallo a 32 bit nel file " + NomeVisibile(nome) + "!\n"};
}

}  // namespace messaggi

}  // namespace trabelle
