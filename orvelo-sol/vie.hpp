// What the paths of the search's loops share: the portable loops, which the
// wider paths fall back on where they have nothing better, and the one
// bound of the blocks' single-precision keys.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "scansione.hpp"

namespace orvelo::vie {

inline constexpr Chiave NESSUNA = std::numeric_limits<Chiave>::max();

// The wider paths compute a block's squared distances in single precision:
// each difference, below 2^24, converts exactly; its square and the sum are
// rounded, so the result lies within a factor (1 +- 2^-24)^2 of the exact
// square. A point whose exact square is the least therefore has a result
// within a factor (1 + 2^-24)^2 / (1 - 2^-24)^2, just over 1 + 2^-22, of
// the least result: at most 4 units in its last place above it, and so, as
// bit patterns (which order positive floats as their values), less than
// MARGINE above. Only those few points are then compared exactly.
inline constexpr std::uint32_t MARGINE = 8;

inline constexpr Vicino NESSUN_VICINO{NESSUNA, 0, 0};

// The nearer to q of v and of the points of positions [b, b + 64) whose
// bit is set in `candidati`, in row `riga`, exactly, the lowest number among
// equally near ones.
Vicino Confronta(const Posizioni& p, const std::uint32_t* numeri, std::uint32_t b, std::uint64_t candidati,
                 std::uint32_t riga, Punto q, Vicino v);

// The exact key of the point at position i, in row `riga`.
inline Vicino Esatto(const Posizioni& p, std::uint32_t i, std::uint32_t riga, Punto q) {
  const std::int64_t dx = std::int64_t{p.x[i]} - q.x, dy = std::int64_t{p.y[i]} - q.y;
  return {static_cast<Chiave>(dx * dx + dy * dy), i, riga};
}

// The one candidate among the three rows' bits: its row and position, found
// without a branch on which row holds it.
inline Vicino Unico(const Posizioni& p, std::uint32_t b0, std::uint32_t b1, std::uint32_t b2, std::uint32_t c0,
                    std::uint32_t c1, std::uint32_t c2, Punto q) {
  const std::uint64_t basse = c0 | (std::uint64_t{c1} << 32);
  const auto k = static_cast<std::uint32_t>(basse != 0 ? std::countr_zero(basse) : 64 + std::countr_zero(c2));
  const std::uint32_t riga = k / 32, b = riga == 0 ? b0 : riga == 1 ? b1 : b2;
  return Esatto(p, b + k % 32, riga, q);
}

Vicino BloccoPortabile(const Posizioni& p, const std::uint32_t* numeri, Finestra f, Punto q);

// Row r of a window: its first position and its count of points.
inline std::uint32_t InizioRiga(const Finestra& f, std::uint32_t r) {
  return r < f.quante ? f.righe[static_cast<std::size_t>(r) * f.larga] : 0;
}
inline std::uint32_t PuntiRiga(const Finestra& f, std::uint32_t r) {
  const std::uint32_t* const inizi = f.righe + static_cast<std::size_t>(r) * f.larga;
  return r < f.quante ? inizi[f.celle] - inizi[0] : 0;
}
Minimo VicinaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q);
Minimo MediaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q);
std::size_t PariVicinaPortabile(const Posizioni& p, const std::uint32_t* numeri, std::size_t b, std::size_t e, Punto q,
                                Chiave chiave);

// The paths, each from the file of its loops.
Scansioni Portabili();
#if defined(__x86_64__)
Scansioni Avx2();
Scansioni Avx512();
#endif

}  // namespace orvelo::vie
