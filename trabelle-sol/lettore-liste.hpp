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

// The list in the named file, the same from a pipe, read once front to back,
// as from a regular file, read in parts of `parte` bytes on up to `fili`
// threads and in sequence beyond what its size says. `blocco` is the size of
// the reads.
comune::vint CaricaVettoreInteri(const std::string& NomeFile, unsigned fili,
                                 std::size_t blocco = comune::LettoreBlocchi::BLOCCO_FILE,
                                 std::size_t parte = comune::PARTE);

// The same from a file already open, `in`, read from its start.
comune::vint CaricaVettoreInteri(comune::LettoreBlocchi& in, unsigned fili,
                                 std::size_t blocco = comune::LettoreBlocchi::BLOCCO_FILE,
                                 std::size_t parte = comune::PARTE);

namespace messaggi {

inline comune::Failure ValoreFuoriIntervallo(std::string_view nome) {
  return {comune::EXIT_FILEFORMAT,
          "Valore fuori dall'intervallo a 32 bit nel file " + comune::NomeVisibile(nome) + "!\n"};
}

}  // namespace messaggi

}  // namespace trabelle
