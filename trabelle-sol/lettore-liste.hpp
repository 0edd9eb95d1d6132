// The integer list file's reader: the values of repeated decimal conversions
// from the start of the file up to the first one that converts nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common.hpp"
#include "lettore-blocchi.hpp"
#include "vint.hpp"

// The list in the named file. The file is read once, front to back, so a
// pipe gives the same list as a regular file. `blocco` is the size of the
// reads.
vint CaricaVettoreInteri(const std::string& NomeFile, std::size_t blocco = LettoreBlocchi::BLOCCO);

namespace messaggi {

inline Failure ValoreFuoriIntervallo(std::string_view nome) {
  return {EXIT_FILEFORMAT, "Valore fuori dall'intervallo a 32 bit nel file " + std::string(nome) + "!\n"};
}

}  // namespace messaggi
