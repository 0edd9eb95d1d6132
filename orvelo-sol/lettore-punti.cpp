#include "lettore-punti.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>
#include <vector>

#include "fili.hpp"
#include "intero.hpp"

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

// A part of a point file, read on a thread of its own: its values up to the
// first conversion that is not one, and what that conversion was.
struct Parte {
  std::vector<std::int32_t> valori;
  Conversione fine = Conversione::Fine;
  std::exception_ptr errore;  // a read or allocation failure, for main
  std::size_t primo = 0;      // the number of its first value among the coordinates
};

// The first blank at or after byte `da` of [da, a), or a. No conversion
// spans a blank, so a file cut at blanks converts part by part just as it
// does whole.
std::uint64_t Taglio(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a) {
  LettoreBlocchi in(file, da, a, 4096);
  for (;;) {
    for (; in.p != in.e; ++in.p) {
      if (Spazio(static_cast<unsigned char>(*in.p))) return in.Posizione();
    }
    if (!in.Ricarica()) return a;
  }
}

// The 2n coordinates of a regular file from byte `inizio` to byte `fine`,
// read in parts of about `parte` bytes on up to `fili` threads. The parts
// are handed out in file order, and no more are handed out once those done
// hold all the values or one has met a conversion that ends the reading:
// whatever follows the points costs at most a part per thread. Every part
// handed out is read, so the parts read are always the first ones, and among
// them every part that the coordinates need.
Punti CoordinateInParallelo(const LettoreBlocchi& file, std::int32_t Num, std::uint64_t inizio, std::uint64_t fine,
                            unsigned fili, std::size_t blocco, std::size_t parte) {
  const auto n = static_cast<std::size_t>(Num);
  const std::uint64_t quante = (fine - inizio + parte - 1) / parte;
  auto parti = Alloca("*px", [&] { return std::vector<Parte>(static_cast<std::size_t>(quante)); });
  std::atomic<std::size_t> valori{0};
  const auto lettori = std::min<std::uint64_t>(quante, std::max(1U, fili));
  OgniPezzoFinche(parti.size(), lettori, [&](std::size_t t) {
    Parte& p = parti[t];
    try {
      const std::uint64_t da = t == 0 ? inizio : Taglio(file, inizio + t * parte, fine);
      const std::uint64_t a = t + 1 == parti.size() ? fine : Taglio(file, inizio + (t + 1) * parte, fine);
      if (da < a) {
        // Read into locals and stored once: neighbouring parts share cache
        // lines, which writes on every value would pass back and forth
        // between the threads.
        LettoreBlocchi in(file, da, a, blocco);
        std::vector<std::int32_t> letti;
        letti.reserve(std::min<std::uint64_t>(2 * n, (a - da) / 2 + 1));
        Conversione c = Conversione::Fine;
        for (std::int32_t v = 0;;) {
          c = LeggiIntero(in, v);
          if (c != Conversione::Valore) break;
          letti.push_back(v);
        }
        p.valori = std::move(letti);
        p.fine = c;
      }
    } catch (...) {
      p.errore = std::current_exception();
    }
    const std::size_t finora = valori.fetch_add(p.valori.size()) + p.valori.size();
    return !p.errore && p.fine == Conversione::Fine && finora < 2 * n;
  });

  // The parts in file order, up to the one that completes the coordinates
  // or that ends the reading.
  std::size_t j = 0;  // the coordinates found
  std::size_t usate = 0;
  while (j < 2 * n) {
    if (usate == parti.size()) throw CoordinataMancante(file.nome(), Num, j, Conversione::Fine);
    Parte& p = parti[usate++];
    if (p.errore) Alloca("*px", [&] { std::rethrow_exception(p.errore); });
    p.primo = j;
    j += std::min(p.valori.size(), 2 * n - j);
    if (j < 2 * n && p.fine != Conversione::Fine) throw CoordinataMancante(file.nome(), Num, j, p.fine);
  }

  // Every coordinate is written once, part by part on the threads.
  Punti punti;
  punti.x = Alloca("*px", [&] { return vint::DaScrivere(n); });
  punti.y = Alloca("*pyfs", [&] { return vint::DaScrivere(n); });
  OgniPezzo(usate, lettori, [&](std::size_t t) {
    const Parte& p = parti[t];
    const std::size_t quanti = std::min(p.valori.size(), 2 * n - p.primo);
    for (std::size_t i = 0; i < quanti; ++i) {
      const std::size_t c = p.primo + i;
      (c % 2 == 0 ? punti.x : punti.y)[c / 2 + 1] = p.valori[i];
    }
  });
  return punti;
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
  const auto n = static_cast<std::size_t>(Num);

  // Every number after the count takes at least two bytes (a blank or a sign,
  // and a digit), so a pair takes four: a count that the file cannot hold
  // fails before anything is allocated for it.
  const auto rimanenti = in.Rimanenti();
  if (rimanenti && *rimanenti / 4 < n) throw messaggi::PuntiMancanti(NomeFile, Num);

  // A regular file has just been shown to hold room for every pair: the
  // vectors take their final size at once. From a pipe they grow with the
  // pairs that actually arrive.
  Punti punti;
  parte = std::max<std::size_t>(parte, 1);
  if (rimanenti && *rimanenti > parte) {
    return CoordinateInParallelo(in, Num, in.Posizione(), in.Posizione() + *rimanenti, fili, blocco, parte);
  }
  if (rimanenti) {
    punti.x = Alloca("*px", [&] { return vint(n); });
    punti.y = Alloca("*pyfs", [&] { return vint(n); });
    for (std::size_t k = 1; k <= n; ++k) {
      punti.x[k] = LeggiCoordinata(in, Num, 2 * k - 2);
      punti.y[k] = LeggiCoordinata(in, Num, 2 * k - 1);
    }
    return punti;
  }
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
