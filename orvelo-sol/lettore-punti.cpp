#include "lettore-punti.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <span>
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

// How the reading of a part ended: on at its end (or the file's), or at a
// conversion that ends the whole reading.
enum class Esito : std::uint8_t { Continua, NonIntero, FuoriIntervallo, ErroreLettura };

struct Risultato {
  std::size_t valori = 0;  // converted, in the worker's scratch
  Esito esito = Esito::Continua;
};

// Whether a file can be cut between bytes `prima` and `dopo` so that its
// conversions are those of its two pieces, each converted from its start: a
// conversion never spans a blank, and none continues after a digit that a
// non-digit follows. Every conversion starts at such a cut.
constexpr bool Taglio(char prima, char dopo) {
  const auto a = static_cast<unsigned char>(prima), b = static_cast<unsigned char>(dopo);
  return Spazio(a) || Spazio(b) || (Cifra(a) && !Cifra(b));
}

// The first cut at a byte of [da, a), looked for in small reads: it is
// nearly always a few bytes away. None when [da, a) lies inside a token,
// whose conversion an earlier part reads to its end.
std::optional<std::uint64_t> Inizio(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a,
                                    std::span<char> blocco, bool& errore) {
  LettoreBlocchi in(file, da - 1, a, blocco.first(std::min<std::size_t>(blocco.size(), 4096)));
  bool primo = true;
  char prima = 0;
  while (in.Ricarica()) {
    for (; in.p != in.e; ++in.p) {
      if (!primo && Taglio(prima, *in.p)) return in.Posizione();
      primo = false;
      prima = *in.p;
    }
  }
  errore = in.Errore();
  return std::nullopt;
}

// The conversions from byte `da`, where one may start, of those that start
// before byte `limite`: the last of them may run on past it, to the end of
// its digits. Stops early, without a result, once `inutile` says that no
// later part is needed.
template <class Inutile>
Risultato LeggiParte(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t limite, std::uint64_t fine,
                     std::span<char> blocco, std::span<std::int32_t> valori, const Inutile& inutile) {
  LettoreBlocchi in(file, da, fine, blocco);
  Risultato r;
  for (;;) {
    for (;;) {
      while (in.p != in.e && Spazio(static_cast<unsigned char>(*in.p))) ++in.p;
      if (in.p != in.e) break;
      if (in.Posizione() >= limite || inutile()) return r;
      if (!in.Ricarica()) {
        if (in.Errore()) r.esito = Esito::ErroreLettura;
        return r;
      }
    }
    if (in.Posizione() >= limite) return r;
    std::int32_t v = 0;
    const Conversione c = LeggiIntero(in, v);
    if (in.Errore()) {
      r.esito = Esito::ErroreLettura;
      return r;
    }
    if (c != Conversione::Valore) {
      r.esito = c == Conversione::FuoriIntervallo ? Esito::FuoriIntervallo : Esito::NonIntero;
      return r;
    }
    // Values start at least two bytes apart but for the first two, and the
    // scratch holds half a part and two more: it cannot fill.
    valori[r.valori++] = v;
  }
}

// What each thread reads a part with: memory set up before any thread runs,
// so that they allocate nothing, and always in the same order.
struct Lettore {
  BufferLettura buffer;
  std::vector<std::int32_t, SenzaZeri<std::int32_t>> valori;
};

// The largest block a part's reader uses: the parts are small, and a large
// block would only take memory from every thread.
constexpr std::size_t BLOCCO_PARTI = std::size_t{256} << 10;

// The first fault of the file, in file order, or the end of the 2n
// coordinates, once found; the coordinates laid down before it.
struct Fine {
  bool trovata = false;
  Esito esito = Esito::Continua;
  std::size_t j = 0;
};

// The 2n coordinates of a regular file from byte `inizio` to byte `fine`,
// into `punti` when it holds vectors for them, read in parts of `parte`
// bytes on up to `fili` threads. Part t covers the conversions that start in
// [inizio + t parte, inizio + (t + 1) parte); it finds its first cut on its
// own, and its last conversion runs on past its end when it has to. Each
// byte is read at most three times, whatever the length of a token.
//
// The parts are handed out in file order, and each thread, once it has
// read its part, waits for the part before to be laid down, then lays its
// own values down after it: the parts are taken in file order whatever the
// threads' timing. No part is handed out, and a part being read is
// dropped, once a part before it has met a conversion that ends the
// reading or the coordinates are complete.
Fine CoordinateInParti(const LettoreBlocchi& file, std::int32_t Num, std::uint64_t inizio, std::uint64_t fine,
                       unsigned fili, std::size_t blocco, std::size_t parte, Punti* punti) {
  const std::size_t coordinate = 2 * static_cast<std::size_t>(Num);
  const auto quante = static_cast<std::size_t>((fine - inizio + parte - 1) / parte);
  const std::size_t lettori = std::min<std::size_t>(std::max(1U, fili), std::max<std::size_t>(quante, 1));
  const std::size_t capienza = static_cast<std::size_t>(std::min<std::uint64_t>(parte, fine - inizio)) / 2 + 2;
  std::vector<Lettore> risorse = Alloca("*px", [&] { return std::vector<Lettore>(lettori); });
  const auto misura = static_cast<std::size_t>(std::min<std::uint64_t>({blocco, BLOCCO_PARTI, fine - inizio + 1}));
  for (Lettore& l : risorse) {
    l.buffer = BufferLettura(misura);
    Alloca("*px", [&] { l.valori.resize(capienza); });
  }

  std::atomic<std::size_t> prossima{0};
  std::atomic<std::size_t> deposte{0};  // the parts laid down, in file order
  // The lowest part known to end the reading: one whose own reading met a
  // fault, or the one that completed the coordinates.
  std::atomic<std::size_t> ultima{quante};
  const auto abbassa = [&](std::size_t t) {
    for (std::size_t u = ultima.load(); t < u && !ultima.compare_exchange_weak(u, t);) {
    }
  };
  // Written only by the thread whose part is being laid down.
  std::size_t j = 0;
  Fine esito;

  std::atomic<std::size_t> quale{0};
  SuPiuFili(lettori, [&]() noexcept {
    Lettore& l = risorse[quale.fetch_add(1)];
    for (;;) {
      if (prossima.load() > ultima.load()) return;
      const std::size_t t = prossima.fetch_add(1);
      if (t >= quante) return;
      const auto inutile = [&] { return t > ultima.load(std::memory_order_relaxed); };
      Risultato r;
      if (!inutile()) {
        const std::uint64_t da = inizio + t * parte;
        const std::uint64_t limite = std::min<std::uint64_t>(da + parte, fine);
        // A reader of a range marks its read errors instead of throwing;
        // should anything else throw, the part still ends as one that the
        // file cannot be read past, and the parts after it are still laid
        // down in turn.
        try {
          bool errore = false;
          const std::optional<std::uint64_t> primo = t == 0 ? da : Inizio(file, da, limite, l.buffer.blocco(), errore);
          if (errore) {
            r.esito = Esito::ErroreLettura;
          } else if (primo) {
            r = LeggiParte(file, *primo, limite, fine, l.buffer.blocco(), l.valori, inutile);
          }
        } catch (...) {
          r.esito = Esito::ErroreLettura;
        }
        if (r.esito != Esito::Continua) abbassa(t);
      }
      for (std::size_t d = deposte.load(std::memory_order_acquire); d != t;
           d = deposte.load(std::memory_order_acquire)) {
        deposte.wait(d, std::memory_order_acquire);
      }
      // Every part before this one is laid down. A part read to no use was
      // handed out or dropped only after the end had been found.
      if (!esito.trovata) {
        const std::size_t usati = std::min(r.valori, coordinate - j);
        if (punti != nullptr) {
          for (std::size_t i = 0; i < usati; ++i) {
            const std::size_t c = j + i;
            (c % 2 == 0 ? punti->x : punti->y)[c / 2 + 1] = l.valori[i];
          }
        }
        j += usati;
        if (j == coordinate) {
          esito = {true, Esito::Continua, j};
          abbassa(t);
        } else if (r.esito != Esito::Continua) {
          esito = {true, r.esito, j};
        }
      }
      deposte.store(t + 1, std::memory_order_release);
      deposte.notify_all();
    }
  });
  return esito;
}

// The failure that the end of a reading calls for, if any.
void Concludi(const std::string& nome, std::int32_t Num, const Fine& f) {
  if (!f.trovata) throw messaggi::PuntiMancanti(nome, Num);
  switch (f.esito) {
    case Esito::Continua:
      return;
    case Esito::NonIntero:
      throw CoordinataMancante(nome, Num, f.j, Conversione::NonIntero);
    case Esito::FuoriIntervallo:
      throw CoordinataMancante(nome, Num, f.j, Conversione::FuoriIntervallo);
    case Esito::ErroreLettura:
      throw messaggi::Lettura(nome);
  }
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
  parte = std::max<std::size_t>(parte, 1);
  blocco = std::max<std::size_t>(blocco, 1);
  // Every number after the count takes at least two bytes (a blank or a
  // sign, and a digit), so a pair takes four. For a count that the file can
  // hold, the vectors take their final size at once, before any thread
  // runs; for one it cannot, nothing is allocated for it, and the file is
  // read only to find what one pass would meet first: a bad coordinate, or
  // the end.
  if (*rimanenti / 4 >= n) {
    Punti punti;
    try {
      punti.x = Alloca("*px", [&] { return vint::DaScrivere(n); });
      punti.y = Alloca("*pyfs", [&] { return vint::DaScrivere(n); });
    } catch (const Failure&) {
      // Out of memory for the points themselves: a fault of the file, if it
      // has one, is the first to report.
      punti = Punti{};
      Concludi(NomeFile, Num, CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, nullptr));
      throw;
    }
    Concludi(NomeFile, Num, CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, &punti));
    return punti;
  }
  Concludi(NomeFile, Num, CoordinateInParti(in, Num, inizio, fine, fili, blocco, parte, nullptr));
  throw messaggi::PuntiMancanti(NomeFile, Num);
}
