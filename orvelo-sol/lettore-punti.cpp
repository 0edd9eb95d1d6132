#include "lettore-punti.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "conversioni-in-parti.hpp"
#include "intero.hpp"

namespace orvelo {

using namespace comune;

namespace {

// What the vectors of the coordinates are called in the messages of their
// failed allocations: x's also names the scratch of the parts, which holds
// both.
constexpr std::string_view VETTORE_X = "*px";
constexpr std::string_view VETTORE_Y = "*pyfs";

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
  const Conversione c = LeggiIntero<Numero::Token>(in, v);
  if (c == Conversione::Valore) [[likely]]
    return v;
  throw CoordinataMancante(in.nome(), Num, j, c);
}

// The coordinates from number j on, read in sequence to the N-th pair's
// last: deponi(c, v) takes coordinate c.
template <class Deponi>
void CoordinateSeguenti(LettoreBlocchi& in, std::int32_t Num, std::size_t j, const Deponi& deponi) {
  for (const std::size_t coordinate = 2 * static_cast<std::size_t>(Num); j < coordinate; ++j) {
    deponi(j, LeggiCoordinata(in, Num, j));
  }
}

// From a pipe the size is unknown: the vectors grow with the pairs that
// actually arrive, so a count that the stream does not hold asks for no
// memory it cannot justify.
Punti CoordinateInSequenza(LettoreBlocchi& in, std::int32_t Num) {
  const auto n = static_cast<std::size_t>(Num);
  Punti punti;
  const std::size_t riserva = std::min<std::size_t>(n, std::size_t{1} << 16);
  Alloca(VETTORE_X, [&] { punti.x.reserve(riserva); });
  Alloca(VETTORE_Y, [&] { punti.y.reserve(riserva); });
  CoordinateSeguenti(in, Num, 0, [&](std::size_t c, std::int32_t v) {
    if (c % 2 == 0) {
      Alloca(VETTORE_X, [&] { punti.x.push_back(v); });
    } else {
      Alloca(VETTORE_Y, [&] { punti.y.push_back(v); });
    }
  });
  return punti;
}

// The coordinates of a regular file from byte `inizio` on, into `punti`
// when it holds vectors for them: in parts on up to `fili` threads as far
// as a cut before byte `fine`, where its size says it ends, and in sequence
// from the cut on, as far as the file goes. The failure that the reading's
// end calls for, if any: it returns once the N-th pair is read.
void CoordinateInParti(LettoreBlocchi& in, std::int32_t Num, std::uint64_t inizio, std::uint64_t fine, unsigned fili,
                       std::size_t blocco, std::size_t parte, Punti* punti) {
  const std::size_t coordinate = 2 * static_cast<std::size_t>(Num);
  const std::uint64_t taglio = in.UltimoSpazio(inizio, fine);
  const auto deponi = [punti](std::size_t c, std::int32_t v) {
    if (punti != nullptr) (c % 2 == 0 ? punti->x : punti->y)[c / 2 + 1] = v;
  };
  const EsitoInParti esito =
      ConversioniInParti<Numero::Token>(in, inizio, taglio, coordinate, fili, blocco, parte, VETTORE_X,
                                        [&deponi](std::size_t primo, std::span<const std::int32_t> valori) {
                                          for (std::size_t i = 0; i < valori.size(); ++i) deponi(primo + i, valori[i]);
                                        });
  if (esito.errore) throw comune::messaggi::Lettura(in.nome());
  if (esito.fine == Conversione::Valore) return;
  if (esito.fine != Conversione::Fine) throw CoordinataMancante(in.nome(), Num, esito.valori, esito.fine);
  in.Riprendi(taglio);
  CoordinateSeguenti(in, Num, esito.valori, deponi);
}

}  // namespace

Punti CaricaPunti(const std::string& NomeFile, unsigned fili, std::size_t blocco, std::size_t parte) {
  LettoreBlocchi in(NomeFile, blocco);
  return CaricaPunti(in, fili, blocco, parte);
}

Punti CaricaPunti(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte) {
  const std::string& NomeFile = in.nome();
  std::int32_t Num = 0;
  // The count is a whole token, as a coordinate is: 2x or 2.0 is no count,
  // not a count of 2 and a bad first point.
  switch (LeggiIntero<Numero::Token>(in, Num)) {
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
  // sign, and a digit), so a pair takes four. For a count that the file's
  // size can hold, the vectors take their final size at once, before any
  // thread runs. For one it cannot, a file that says it is small is read as
  // a pipe is (the files of /proc say 0 bytes), and a larger one is read
  // first only to find what one pass would meet: a bad coordinate or the
  // end, as nearly always, or, from a file that holds more than its size
  // says, the N-th pair, and then it is read again in one pass as a pipe is.
  if (*rimanenti / 4 < n) {
    if (*rimanenti <= parte) return CoordinateInSequenza(in, Num);
    CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, nullptr);
    in.Riprendi(inizio);
    return CoordinateInSequenza(in, Num);
  }
  Punti punti;
  try {
    punti.x = Alloca(VETTORE_X, [&] { return vint::DaScrivere(n); });
    punti.y = Alloca(VETTORE_Y, [&] { return vint::DaScrivere(n); });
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
