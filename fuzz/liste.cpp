// Two list files through the reader and the pair report. Each list is
// checked against repeated C library conversions, the report against the
// literal nested loop. The first byte chooses the size of the reads (1 to
// 32 bytes, or 4096) and the report's blocks (from none, raised to the
// longest pair, to the program's own); the length, the size of the parts
// that the lists are read in and the number of threads. The first '|' ends
// the first file and starts the second, which runs to the end of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "coppie.hpp"
#include "ingresso.hpp"
#include "lettore-liste.hpp"
#include "oracoli.hpp"

namespace {

using namespace comune;
using namespace trabelle;

constexpr char SEPARATORE = '|';

// The list that the reader must give, or its failure for a value outside
// 32 bits, which is thrown on.
vint Carica(std::string_view testo, unsigned fili, std::size_t blocco, std::size_t parte) {
  const fuzz::File file(testo, false);
  const oracolo::Interi letti = oracolo::LeggiInteri(testo);
  vint V;
  try {
    V = CaricaVettoreInteri(file.nome(), fili, blocco, parte);
  } catch (const Failure& f) {
    fuzz::Esigi(letti.fine == Conversione::FuoriIntervallo, "CaricaVettoreInteri ha rifiutato: " + f.message());
    const Failure atteso = trabelle::messaggi::ValoreFuoriIntervallo(file.nome());
    fuzz::Esigi(f.status() == atteso.status() && f.message() == atteso.message(),
                "CaricaVettoreInteri: " + f.message());
    throw;
  }
  fuzz::Esigi(letti.fine != Conversione::FuoriIntervallo, "CaricaVettoreInteri ha accettato un valore oltre 32 bit");
  vint atteso;
  for (const std::int32_t v : letti.valori) atteso.push_back(v);
  fuzz::Esigi(V == atteso, "CaricaVettoreInteri: lista diversa");
  return V;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const fuzz::Ingresso ingresso = fuzz::Dividi(dati, dimensione);
  const std::size_t blocco = (ingresso.scelta & 0x20) != 0 ? 4096 : (ingresso.scelta & 0x1F) + 1U;
  const std::size_t capacita[] = {0, 49, 97, BUFFER_SCRITTURA};
  const std::size_t c = capacita[ingresso.scelta >> 6];
  // The parts that a list is read in, and the threads: from the length.
  const std::size_t parte = (ingresso.testo.size() * 7) % 61 + 1;
  const unsigned fili = static_cast<unsigned>(ingresso.testo.size() % 8) + 1;

  const std::size_t taglio = ingresso.testo.find(SEPARATORE);
  const std::string_view primo = ingresso.testo.substr(0, taglio);
  const std::string_view secondo =
      taglio == std::string_view::npos ? std::string_view() : ingresso.testo.substr(taglio + 1);
  vint V1, V2;
  try {
    V1 = Carica(primo, fili, blocco, parte);
    V2 = Carica(secondo, fili, blocco, parte);
  } catch (const Failure&) {
    return 0;
  }

  std::string testo;
  StampaTrabelle(
      V1, V2, fili,
      [&](std::string_view pezzo) {
        fuzz::Esigi(!pezzo.empty() && pezzo.size() <= std::max<std::size_t>(c, 48),
                    "StampaTrabelle: pezzo fuori misura");
        testo.append(pezzo);
      },
      c);
  fuzz::Esigi(testo == oracolo::Trabelle(V1, V2), "StampaTrabelle diverso dal ciclo annidato");
  return 0;
}
