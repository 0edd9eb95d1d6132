// The move file through the solution build's counter, checked against the
// literal split-and-judge count. The first byte chooses the size of the
// reads (1 to 127 bytes, or 4096 for 0) and, in its top bit, the scalar
// scan instead of the vector one; blocks of 68 bytes or more let the vector
// path run. The length chooses the parts that the file is counted in and
// the threads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ingresso.hpp"
#include "mirtalo-sol.hpp"
#include "oracoli.hpp"

using namespace comune;
using namespace mirtalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const fuzz::Ingresso ingresso = fuzz::Dividi(dati, dimensione);
  const std::size_t blocco = (ingresso.scelta & 0x7F) == 0 ? 4096 : ingresso.scelta & 0x7FU;
  const ScansioneBlocchi scansione =
      (ingresso.scelta & 0x80) != 0 ? ScansioneBlocchi::Scalare : ScansioneBlocchi::Vettoriale;
  const fuzz::File file(ingresso.testo, false);
  Mossa M{};
  // The parts that the file is counted in, and the threads: from the length.
  const std::size_t parte = (ingresso.testo.size() * 7) % 61 + 1;
  const unsigned fili = static_cast<unsigned>(ingresso.testo.size() % 8) + 1;
  const std::int64_t contate = ContaMosseValide(M, file.nome(), fili, blocco, parte, scansione);
  fuzz::Esigi(contate == oracolo::ContaMosseValide(ingresso.testo), "ContaMosseValide diverso dal conteggio letterale");
  return 0;
}
