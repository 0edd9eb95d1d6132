#include "lettore-punti.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "conversioni-in-parti.hpp"
#include "intero.hpp"

namespace orvelo {

using namespace comune;

namespace {

// The coordinate numbered j from 0 (x of point 1, y of point 1, x of point
// 2, ...), when its conversion is not a value: the failure that calls for.
Failure CoordinataMancante(const std::string& nome, std::int32_t Num, std::size_t j, Conversione c) {
  const auto punto = static_cast<std::int64_t>(j / 2 + 1);
  switch (c) {
    case Conversione::FuoriIntervallo:
      return messaggi::CoordinataFuoriIntervallo(nome, punto);
    case Conversione::NonIntero:
      return messaggi::CoordinataNonIntera(nome, punto);
    case Conversione::Fine:
    case Conversione::Valore:
      break;
  }
  return messaggi::PuntiMancanti(nome, Num);
}

// Coordinate j (numbered as for CoordinataMancante) read in sequence.
std::int32_t LeggiCoordinata(LettoreBlocchi& in, std::int32_t Num, std::size_t j) {
  std::int32_t v = 0;
  const Conversione c = LeggiIntero(in, v);
  if (c == Conversione::Valore) [[likely]]
    return v;
  throw CoordinataMancante(in.nome(), Num, j, c);
}

// From a pipe the size is unknown: the vectors grow with the pairs that
// actually arrive, so a count that the stream does not hold asks for no
// memory it cannot justify.
Punti CoordinateInSequenza(LettoreBlocchi& in, std::int32_t Num) {
  const auto n = static_cast<std::size_t>(Num);
  Punti punti;
  const std::size_t riserva = std::min<std::size_t>(n, std::size_t{1} << 16);
  Alloca("*px", [&] { punti.x.reserve(riserva); });
  Alloca("*pyfs", [&] { punti.y.reserve(riserva); });
  for (std::size_t k = 1; k <= n; ++k) {
    const std::int32_t cx = LeggiCoordinata(in, Num, 2 * k - 2);
    const std::int32_t cy = LeggiCoordinata(in, Num, 2 * k - 1);
    Alloca("*px", [&] { punti.x.push_back(cx); });
    Alloca("*pyfs", [&] { punti.y.push_back(cy); });
  }
  return punti;
}

// The coordinates of a regular file from byte `inizio` to byte `fine`, in
// parts on up to `fili` threads, into `punti` when it holds vectors for
// them: the failure that the reading's end calls for, if any.
void CoordinateInParti(const LettoreBlocchi& file, std::int32_t Num, std::uint64_t inizio, std::uint64_t fine,
                       unsigned fili, std::size_t blocco, std::size_t parte, Punti* punti) {
  const std::size_t coordinate = 2 * static_cast<std::size_t>(Num);
  const EsitoInParti esito = ConversioniInParti(file, inizio, fine, coordinate, fili, blocco, parte, "*px",
                                                [punti](std::size_t primo, std::span<const std::int32_t> valori) {
                                                  if (punti == nullptr) return;
                                                  for (std::size_t i = 0; i < valori.size(); ++i) {
                                                    const std::size_t c = primo + i;
                                                    (c % 2 == 0 ? punti->x : punti->y)[c / 2 + 1] = valori[i];
                                                  }
                                                });
  if (esito.errore) throw comune::messaggi::Lettura(file.nome());
  if (esito.fine != Conversione::Valore) throw CoordinataMancante(file.nome(), Num, esito.valori, esito.fine);
}

}  // namespace

Punti CaricaPunti(const std::string& NomeFile, unsigned fili, std::size_t blocco, std::size_t parte) {
  LettoreBlocchi in(NomeFile, blocco);
  std::int32_t Num = 0;
  switch (LeggiIntero(in, Num)) {
    case Conversione::Valore:
      break;
    case Conversione::FuoriIntervallo:
      throw messaggi::ConteggioFuoriIntervallo(NomeFile);
    case Conversione::Fine:
    case Conversione::NonIntero:
      throw messaggi::ConteggioMancante(NomeFile);
  }
  if (Num < 1) throw messaggi::ConteggioMinoreDiUno(NomeFile);
  const auto rimanenti = in.Rimanenti();
  if (!rimanenti) return CoordinateInSequenza(in, Num);

  const auto n = static_cast<std::size_t>(Num);
  const std::uint64_t inizio = in.Posizione(), fine = inizio + *rimanenti;
  // Every number after the count takes at least two bytes (a blank or a
  // sign, and a digit), so a pair takes four. For a count that the file can
  // hold, the vectors take their final size at once, before any thread
  // runs; for one it cannot, nothing is allocated for it, and the file is
  // read only to find what one pass would meet first: a bad coordinate, or
  // the end.
  if (*rimanenti / 4 < n) {
    CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, nullptr);
    throw messaggi::PuntiMancanti(NomeFile, Num);
  }
  Punti punti;
  try {
    punti.x = Alloca("*px", [&] { return vint::DaScrivere(n); });
    punti.y = Alloca("*pyfs", [&] { return vint::DaScrivere(n); });
  } catch (const Failure&) {
    // Out of memory for the points themselves: a fault of the file, if it
    // has one, is the first to report.
    punti = Punti{};
    CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, nullptr);
    throw;
  }
  CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, &punti);
  return punti;
}

}  // namespace orvelo
