// The portable path of the search's loops: one point at a time, in 64-bit
// integers.
#include <bit>
#include <cmath>

#include "giro.hpp"
#include "vie.hpp"

namespace orvelo::vie {

namespace {

// The loop without a branch on the points: a visited point's key is the
// greatest, and the least so far and where it is become conditional moves.
template <class Chiavi>
Minimo Scalare(const Posizioni& p, std::size_t b, std::size_t e, Punto q, Chiavi chiave_di) {
  Minimo m{NESSUNA, e, false};
  for (std::size_t i = b; i < e; ++i) {
    const Chiave chiave = chiave_di(std::int64_t{p.x[i]} - q.x, std::int64_t{p.y[i]} - q.y);
    const Chiave k = Vivo(p.vivi, i) ? chiave : NESSUNA;
    m.pari = k == m.chiave || (k > m.chiave && m.pari);
    m.pos = k < m.chiave ? i : m.pos;
    m.chiave = k < m.chiave ? k : m.chiave;
  }
  // Only visited points: their greatest keys are no tie.
  if (m.pos == e) m.pari = false;
  return m;
}

Chiave Quadrato64(std::int64_t dx, std::int64_t dy) { return static_cast<Chiave>(dx * dx + dy * dy); }

}  // namespace

Vicino Confronta(const Posizioni& p, const std::uint32_t* numeri, std::uint32_t b, std::uint64_t candidati,
                 std::uint32_t riga, Punto q, Vicino v) {
  for (; candidati != 0; candidati &= candidati - 1) {
    const Vicino u = Esatto(p, b + static_cast<std::uint32_t>(std::countr_zero(candidati)), riga, q);
    if (u.chiave < v.chiave || (u.chiave == v.chiave && numeri[u.pos] < numeri[v.pos])) v = u;
  }
  return v;
}

Vicino BloccoPortabile(const Posizioni& p, const std::uint32_t* numeri, Finestra f, Punto q) {
  Vicino v = NESSUN_VICINO;
  for (std::uint32_t r = 0; r < f.quante; ++r) {
    const std::uint32_t b = InizioRiga(f, r), n = PuntiRiga(f, r);
    v = Confronta(p, numeri, b, BitDa(p.vivi, b) & Bassi(n), r, q, v);
  }
  return v;
}

Minimo VicinaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return Scalare(p, b, e, q, Quadrato64);
}

Minimo MediaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return Scalare(p, b, e, q, [](std::int64_t dx, std::int64_t dy) {
    return ChiaveDelQuadrato(static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy));
  });
}

std::size_t PariVicinaPortabile(const Posizioni& p, const std::uint32_t* numeri, std::size_t b, std::size_t e, Punto q,
                                Chiave chiave) {
  std::uint32_t numero = std::numeric_limits<std::uint32_t>::max();
  std::size_t pos = e;
  for (std::size_t i = b; i < e; ++i) {
    if (!Vivo(p.vivi, i)) continue;
    if (Quadrato64(std::int64_t{p.x[i]} - q.x, std::int64_t{p.y[i]} - q.y) == chiave && numeri[i] <= numero) {
      numero = numeri[i];
      pos = i;
    }
  }
  return pos;
}

namespace {

// The tour with the loop over a block above in its steps.
__attribute__((flatten)) double Giro(Indice& indice, std::vector<std::uint32_t>* ordine) {
  return indice.PercorriCon(BloccoPortabile, ordine);
}

}  // namespace

Scansioni Portabili() { return {BloccoPortabile, VicinaPortabile, MediaPortabile, PariVicinaPortabile, Giro}; }

}  // namespace orvelo::vie

namespace orvelo {

Minimo ScansioneLontana(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return vie::Scalare(p, b, e, q, ChiaveDi);
}

}  // namespace orvelo
