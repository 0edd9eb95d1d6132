// The point file through the reader and the tour. The reader's outcome is
// checked against repeated C library conversions, the tour against the
// literal quadratic scan. The first byte chooses the size of the reads
// (1 to 64 bytes, or 4096) and whether the file arrives through a pipe;
// the length, the size of the parts that a regular file is read in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ingresso.hpp"
#include "lettore-punti.hpp"
#include "oracoli.hpp"
#include "percorso.hpp"

namespace {

using namespace comune;
using namespace orvelo;

// The tour is checked only on files of at most this many points: the
// quadratic scan would make larger ones slow to judge.
constexpr std::size_t PUNTI_MASSIMI = 2000;

// What the reader must make of the text: the points, or the failure that
// the first conversion it cannot use calls for.
struct Atteso {
  Punti punti;
  std::optional<Failure> errore;
};

// The same for a regular file and a pipe: one pass's outcome.
// The count and each coordinate are whole tokens.
Atteso Previsto(const std::string& nome, std::string_view testo) {
  const oracolo::Interi conteggio = oracolo::LeggiInteri(testo, Numero::Token);
  if (conteggio.valori.empty()) {
    return {{},
            conteggio.fine == Conversione::FuoriIntervallo ? orvelo::messaggi::ConteggioFuoriIntervallo(nome)
                                                           : orvelo::messaggi::ConteggioMancante(nome)};
  }
  const std::int32_t Num = conteggio.valori[0];
  if (Num < 1) return {{}, orvelo::messaggi::ConteggioMinoreDiUno(nome)};
  const auto n = static_cast<std::size_t>(Num);
  const oracolo::Interi letti = oracolo::LeggiInteri(testo, Numero::Token, conteggio.dopo[0]);
  if (letti.valori.size() >= 2 * n) {
    Atteso a;
    for (std::size_t k = 1; k <= n; ++k) {
      a.punti.x.push_back(letti.valori[2 * k - 2]);
      a.punti.y.push_back(letti.valori[2 * k - 1]);
    }
    return a;
  }
  const auto punto = static_cast<std::int64_t>(letti.valori.size() / 2 + 1);
  switch (letti.fine) {
    case Conversione::Fine:
    case Conversione::Valore:
      break;
    case Conversione::NonIntero:
      return {{}, orvelo::messaggi::CoordinataNonIntera(nome, punto)};
    case Conversione::FuoriIntervallo:
      return {{}, orvelo::messaggi::CoordinataFuoriIntervallo(nome, punto)};
  }
  return {{}, orvelo::messaggi::PuntiMancanti(nome, Num)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const fuzz::Ingresso ingresso = fuzz::Dividi(dati, dimensione);
  const std::size_t blocco = (ingresso.scelta & 0x40) != 0 ? 4096 : (ingresso.scelta & 0x3F) + 1U;
  // A regular file longer than this after its count is read in parts.
  const std::size_t parte = (ingresso.testo.size() * 7) % 61 + 1;
  // The threads that read the parts and build the index: 1 to 8.
  const unsigned fili = static_cast<unsigned>(ingresso.testo.size() % 8) + 1;
  const fuzz::File file(ingresso.testo, (ingresso.scelta & 0x80) != 0);
  const Atteso atteso = Previsto(file.nome(), ingresso.testo);

  Punti punti;
  try {
    punti = CaricaPunti(file.nome(), fili, blocco, parte);
  } catch (const Failure& f) {
    fuzz::Esigi(atteso.errore.has_value(), "CaricaPunti ha rifiutato un file valido: " + f.message());
    fuzz::Esigi(f.status() == atteso.errore->status() && f.message() == atteso.errore->message(),
                "CaricaPunti: " + f.message() + " invece di " + atteso.errore->message());
    return 0;
  }
  fuzz::Esigi(!atteso.errore.has_value(), "CaricaPunti ha accettato un file da rifiutare");
  fuzz::Esigi(punti.x == atteso.punti.x && punti.y == atteso.punti.y, "CaricaPunti: punti diversi");
  if (punti.x.size() > PUNTI_MASSIMI) return 0;

  const auto ordine = oracolo::Percorso(punti.x, punti.y);
  fuzz::Esigi(OrdinePercorso(punti, fili) == ordine, "OrdinePercorso diverso dalla scansione letterale");
  const double lunghezza = oracolo::CalcolaPercorso(punti.x, punti.y);
  fuzz::Esigi(CalcolaPercorso(punti, fili) == lunghezza, "CalcolaPercorso diverso dalla scansione letterale");
  return 0;
}
