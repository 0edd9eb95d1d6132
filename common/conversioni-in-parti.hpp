// The decimal conversions of a large regular file, read in parts on several
// threads with the outcome of one pass: the same values, in file order, and
// the same conversion ending the reading.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "fili.hpp"
#include "intero.hpp"
#include "lettore-blocchi.hpp"
#include "vint.hpp"

namespace comune {

// How a reading in parts ended: `valori` values laid down, then `fine` --
// Valore when those were all the values asked for, Fine at the end of the
// file, NonIntero or FuoriIntervallo at such a conversion -- unless a read
// error stopped it first.
struct EsitoInParti {
  std::size_t valori = 0;
  Conversione fine = Conversione::Fine;
  bool errore = false;
};

namespace parti {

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
inline std::optional<std::uint64_t> Inizio(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a,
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

// How the reading of one part ended: on at its end (or the file's), or at a
// conversion that ends the whole reading.
struct Parte {
  std::size_t valori = 0;  // converted, in the thread's scratch
  Conversione fine = Conversione::Valore;
  bool errore = false;
};

// The conversions from byte `da`, where one may start, of those that start
// before byte `limite`: the last of them may run on past it, to the end of
// its digits. Stops early, without a result, once `inutile` says that no
// later part is needed.
template <Numero numeri, class Inutile>
Parte LeggiParte(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t limite, std::uint64_t fine,
                 std::span<char> blocco, std::span<std::int32_t> valori, const Inutile& inutile) {
  LettoreBlocchi in(file, da, fine, blocco);
  Parte r;
  for (;;) {
    for (;;) {
      while (in.p != in.e && Spazio(static_cast<unsigned char>(*in.p))) ++in.p;
      if (in.p != in.e) break;
      if (in.Posizione() >= limite || inutile()) return r;
      if (!in.Ricarica()) {
        r.errore = in.Errore();
        if (!r.errore) r.fine = Conversione::Fine;
        return r;
      }
    }
    if (in.Posizione() >= limite) return r;
    std::int32_t v = 0;
    const Conversione c = LeggiIntero<numeri>(in, v);
    if (in.Errore()) {
      r.errore = true;
      return r;
    }
    if (c != Conversione::Valore) {
      r.fine = c;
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
inline constexpr std::size_t BLOCCO_MASSIMO = std::size_t{256} << 10;

// The bytes [inizio, fine) of a file, cut into `numero` parts of `parte`
// bytes, the last one shorter.
struct Parti {
  std::uint64_t inizio, fine;
  std::size_t parte, numero;
};

// The readers of up to `fili` threads, one for each part at most, with
// blocks of `blocco` bytes and room for a part's values, allocated in one
// order before any thread starts.
inline std::vector<Lettore> Lettori(const Parti& p, unsigned fili, std::size_t blocco, std::string_view nome) {
  const std::size_t lettori = std::min<std::size_t>(std::max(1U, fili), std::max<std::size_t>(p.numero, 1));
  const std::size_t capienza = static_cast<std::size_t>(std::min<std::uint64_t>(p.parte, p.fine - p.inizio)) / 2 + 2;
  const auto misura = static_cast<std::size_t>(
      std::min<std::uint64_t>({std::max<std::size_t>(blocco, 1), BLOCCO_MASSIMO, p.fine - p.inizio + 1}));
  std::vector<Lettore> risorse = Alloca(nome, [&] { return std::vector<Lettore>(lettori); });
  for (Lettore& l : risorse) {
    l.buffer = BufferLettura(misura);
    Alloca(nome, [&] { l.valori.resize(capienza); });
  }
  return risorse;
}

// What the threads share while they read. The parts are handed out in file
// order; `deposte` parts have their place, in file order; `ultima` is the
// lowest part known to end the reading: one whose own reading met a
// conversion that ends it, or the one that completed the values. `esito` and
// `finita` are written only by the thread whose part is being laid down.
struct Stato {
  explicit Stato(std::size_t n) : numero(n), ultima(n) {}

  // The next part to read; none once every part is handed out, or once one
  // before the next ends the reading.
  std::optional<std::size_t> Prossima() {
    if (prossima.load() > ultima.load()) return std::nullopt;
    const std::size_t t = prossima.fetch_add(1);
    if (t >= numero) return std::nullopt;
    return t;
  }

  // Whether no part after the one that ends the reading is needed.
  [[nodiscard]] bool Inutile(std::size_t t) const { return t > ultima.load(std::memory_order_relaxed); }

  void Abbassa(std::size_t t) {
    for (std::size_t u = ultima.load(); t < u && !ultima.compare_exchange_weak(u, t);) {
    }
  }

  // Returns once every part before t has its place.
  void AttendiTurno(std::size_t t) const {
    for (std::size_t d = deposte.load(std::memory_order_acquire); d != t; d = deposte.load(std::memory_order_acquire)) {
      deposte.wait(d, std::memory_order_acquire);
    }
  }

  // Part t's place among the values, in its turn, and the turn passed on:
  // the number of its first value and how many of its values count. A part
  // read to no use was handed out or dropped only after the end had been
  // found, and counts none.
  std::pair<std::size_t, std::size_t> Colloca(std::size_t t, const Parte& r, std::size_t quanti) {
    std::size_t primo = 0, usati = 0;
    if (!finita) {
      primo = esito.valori;
      usati = std::min(r.valori, quanti - esito.valori);
      esito.valori += usati;
      if (esito.valori == quanti) {
        finita = true;
        esito.fine = Conversione::Valore;
        Abbassa(t);
      } else if (r.errore || r.fine != Conversione::Valore) {
        finita = true;
        esito.fine = r.fine;
        esito.errore = r.errore;
      }
    }
    deposte.store(t + 1, std::memory_order_release);
    deposte.notify_all();
    return {primo, usati};
  }

  std::size_t numero;
  std::atomic<std::size_t> prossima{0};
  std::atomic<std::size_t> deposte{0};
  std::atomic<std::size_t> ultima;
  EsitoInParti esito;
  bool finita = false;
};

// Part t read with `l`, unless the reading is known to end before it: its
// first cut found on its own (the file's start for part 0), then its
// conversions. A part that ends the reading says so to the others.
template <Numero numeri>
Parte Leggi(const LettoreBlocchi& file, const Parti& p, std::size_t t, Lettore& l, Stato& stato) {
  const auto inutile = [&] { return stato.Inutile(t); };
  Parte r;
  if (inutile()) return r;
  const std::uint64_t da = p.inizio + t * p.parte;
  const std::uint64_t limite = std::min<std::uint64_t>(da + p.parte, p.fine);
  // A reader of a range marks its read errors instead of throwing; should
  // anything else throw, the part still ends as one that the file cannot be
  // read past, and the parts after it are still laid down in turn.
  try {
    const std::optional<std::uint64_t> primo = t == 0 ? da : Inizio(file, da, limite, l.buffer.blocco(), r.errore);
    if (primo) r = LeggiParte<numeri>(file, *primo, limite, p.fine, l.buffer.blocco(), l.valori, inutile);
  } catch (...) {
    r.errore = true;
  }
  if (r.errore || r.fine != Conversione::Valore) stato.Abbassa(t);
  return r;
}

}  // namespace parti

// The size of the parts that a large regular file is read in.
inline constexpr std::size_t PARTE = std::size_t{1} << 20;

// The conversions of the bytes [inizio, fine) of a regular file, numbers as
// `numeri` says, up to `quanti` values or the first conversion that is not a
// value, in parts of `parte` bytes on up to `fili` threads. deponi(primo, valori) lays down the
// values of each part, `primo` being the number of the first of them from 0;
// calls for different parts may run at once, on different threads, and each
// is done before the reading returns. The threads' scratch is allocated
// before any of them starts, its failure named `nome`.
//
// Part t covers the conversions that start in [inizio + t parte, inizio +
// (t + 1) parte); it finds its first cut on its own, and its last conversion
// runs on past its end when it has to, so each byte is read at most three
// times, whatever the length of a token. The parts are handed out in file
// order, and each thread, once it has read its part, waits for the part
// before to have its place, gives the next part its own and lays its values
// down, while other threads do the same for theirs. No part is handed out,
// and a part being read is dropped, once a part before it has met a
// conversion that ends the reading or the values asked for are complete: the
// first such conversion in file order ends the reading, and the reading
// stops there.
template <Numero numeri, class Deponi>
EsitoInParti ConversioniInParti(const LettoreBlocchi& file, std::uint64_t inizio, std::uint64_t fine,
                                std::size_t quanti, unsigned fili, std::size_t blocco, std::size_t parte,
                                std::string_view nome, const Deponi& deponi) {
  parte = std::max<std::size_t>(parte, 1);
  const parti::Parti p{inizio, fine, parte, static_cast<std::size_t>((fine - inizio + parte - 1) / parte)};
  std::vector<parti::Lettore> risorse = parti::Lettori(p, fili, blocco, nome);
  parti::Stato stato(p.numero);
  std::atomic<std::size_t> quale{0};
  SuPiuFili(risorse.size(), [&]() noexcept {
    parti::Lettore& l = risorse[quale.fetch_add(1)];
    for (std::optional<std::size_t> t; (t = stato.Prossima());) {
      const parti::Parte r = parti::Leggi<numeri>(file, p, *t, l, stato);
      stato.AttendiTurno(*t);
      const auto [primo, usati] = stato.Colloca(*t, r, quanti);
      // Its values go to their place once the next part can have its own:
      // the copies of different parts are made at once.
      if (usati > 0) deponi(primo, std::span<const std::int32_t>(l.valori.data(), usati));
    }
  });
  return stato.esito;
}

}  // namespace comune
