// The point file's reader: a count N, then N pairs of 32-bit coordinates,
// separated by any whitespace; whatever follows the N-th pair's last token
// is not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common.hpp"
#include "conversioni-in-parti.hpp"
#include "lettore-blocchi.hpp"
#include "punti.hpp"

namespace orvelo {

// The points of the named file, or the failure that the file's first fault
// calls for. `blocco` is the size of the reads. A regular file longer than
// `parte` bytes after the count is read in parts of about that size on up to
// `fili` threads, with the same outcome as one pass; its bytes beyond what
// its size says are read too, in sequence. A coordinate is a whole token.
Punti CaricaPunti(const std::string& NomeFile, unsigned fili, std::size_t blocco = comune::LettoreBlocchi::BLOCCO_FILE,
                  std::size_t parte = comune::PARTE);

// The same from a file already open, `in`, read from its start.
Punti CaricaPunti(comune::LettoreBlocchi& in, unsigned fili, std::size_t blocco = comune::LettoreBlocchi::BLOCCO_FILE,
                  std::size_t parte = comune::PARTE);

namespace messaggi {

inline comune::Failure ConteggioMancante(std::string_view nome) {
  return {comune::EXIT_FILEFORMAT, "Il file " + comune::NomeVisibile(nome) + " non inizia con il numero dei punti!\n"};
}
inline comune::Failure ConteggioFuoriIntervallo(std::string_view nome) {
  return {comune::EXIT_FILEFORMAT,
          "Numero dei punti fuori dall'intervallo a 32 bit nel file " + comune::NomeVisibile(nome) + "!\n"};
}
inline comune::Failure ConteggioMinoreDiUno(std::string_view nome) {
  return {comune::EXIT_FILEFORMAT, "Il numero dei punti nel file " + comune::NomeVisibile(nome) + " è minore di 1!\n"};
}
inline comune::Failure PuntiMancanti(std::string_view nome, std::int32_t Num) {
  return {comune::EXIT_FILEFORMAT, "Il file " + comune::NomeVisibile(nome) + " contiene meno dei " +
                                       std::to_string(Num) + " punti dichiarati!\n"};
}
inline comune::Failure CoordinataNonIntera(std::string_view nome, std::int64_t punto) {
  return {comune::EXIT_FILEFORMAT, "Coordinata non intera al punto " + std::to_string(punto) + " del file " +
                                       comune::NomeVisibile(nome) + "!\n"};
}
inline comune::Failure CoordinataFuoriIntervallo(std::string_view nome, std::int64_t punto) {
  return {comune::EXIT_FILEFORMAT, "Coordinata fuori dall'intervallo a 32 bit al punto " + std::to_string(punto) +
                                       " del file " + comune::NomeVisibile(nome) + "!\n"};
}

}  // namespace messaggi

}  // namespace orvelo
