#include "selezione.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "fili.hpp"

namespace orvelo {

using namespace comune;

namespace {

// Moves the points of [b, e) whose coordinate c is below `soglia` before
// the others, and returns where the others begin. Every point is swapped,
// with itself when it stays: the loop has no branch to mispredict on
// coordinates that fall on either side at random.
std::size_t Dividi(const Colonne& punti, std::span<const std::int32_t> c, std::size_t b, std::size_t e,
                   std::int32_t soglia) {
  std::size_t j = b;
  for (std::size_t i = b; i < e; ++i) {
    const bool sotto = c[i] < soglia;
    punti.Scambia(i, j);
    j += static_cast<std::size_t>(sotto);
  }
  return j;
}

// The same for a large range, on up to `fili` threads (it moves more points
// than one pass does): each of a fixed number of pieces is divided on its
// own, and then the points above the threshold that lie before the final cut
// change places with those below it that lie after, the k-th of the first
// with the k-th of the others. The pieces do not depend on the threads, nor
// does the outcome.
std::size_t DividiInPezzi(const Colonne& punti, std::span<const std::int32_t> c, std::size_t b, std::size_t e,
                          std::int32_t soglia, unsigned fili) {
  constexpr std::size_t PEZZI = 64;
  const auto inizio = [b, e](std::size_t t) { return b + (e - b) * t / PEZZI; };  // of piece t
  std::array<std::size_t, PEZZI> tagli{};
  OgniPezzo(PEZZI, fili, [&](std::size_t t) { tagli[t] = Dividi(punti, c, inizio(t), inizio(t + 1), soglia); });
  std::size_t confine = b;
  for (std::size_t t = 0; t < PEZZI; ++t) confine += tagli[t] - inizio(t);

  // The intervals out of place, in position order: of points above the
  // threshold before the cut, and of points below it after.
  struct Intervallo {
    std::size_t b, e;
  };
  std::array<Intervallo, PEZZI> sopra{}, sotto{};
  std::size_t nsopra = 0, nsotto = 0, fuori = 0;  // fuori: the points in sopra, as many as in sotto
  for (std::size_t t = 0; t < PEZZI; ++t) {
    if (tagli[t] < std::min(inizio(t + 1), confine)) {
      sopra[nsopra++] = {tagli[t], std::min(inizio(t + 1), confine)};
      fuori += sopra[nsopra - 1].e - sopra[nsopra - 1].b;
    }
    if (std::max(inizio(t), confine) < tagli[t]) sotto[nsotto++] = {std::max(inizio(t), confine), tagli[t]};
  }
  OgniPezzo(PEZZI, fili, [&](std::size_t t) {
    const std::size_t da = fuori * t / PEZZI, a = fuori * (t + 1) / PEZZI;
    if (da == a) return;
    // Where the point numbered da among the intervals lies, and in which.
    const auto trova = [da](const std::array<Intervallo, PEZZI>& intervalli, std::size_t& k) {
      std::size_t resto = da;
      for (k = 0; resto >= intervalli[k].e - intervalli[k].b; ++k) resto -= intervalli[k].e - intervalli[k].b;
      return intervalli[k].b + resto;
    };
    std::size_t i = 0, j = 0;
    std::size_t p = trova(sopra, i), q = trova(sotto, j);
    for (std::size_t r = da; r < a; ++r) {
      if (p == sopra[i].e) p = sopra[++i].b;
      if (q == sotto[j].e) q = sotto[++j].b;
      punti.Scambia(p++, q++);
    }
  });
  return confine;
}

// Ranges from this size up are divided in pieces, whatever the number of
// threads, so that the tree is the same on any number of them.
constexpr std::size_t GRANDE = std::size_t{1} << 20;

std::size_t Dividi(const Colonne& punti, std::span<const std::int32_t> c, std::size_t b, std::size_t e,
                   std::int32_t soglia, unsigned fili) {
  return e - b < GRANDE ? Dividi(punti, c, b, e, soglia) : DividiInPezzi(punti, c, b, e, soglia, fili);
}

}  // namespace

// Samples come from a generator of its own, so that no order of the input
// makes the selection slow in practice. A large range is cut in one pass
// around two sampled values that bracket m's rank (most of it then lies
// outside them); a small one around a median of three, which splits runs of
// equal keys evenly.
void Seleziona(const Colonne& punti, Asse asse, std::size_t b, std::size_t m, std::size_t e, unsigned fili) {
  const std::span<const std::int32_t> c = asse == Asse::X ? punti.x : punti.y;
  std::uint64_t stato = 0x9E3779B97F4A7C15ULL ^ (b * 0xBF58476D1CE4E5B9ULL) ^ e;
  const auto casuale = [&stato](std::size_t n) {
    stato ^= stato << 13;
    stato ^= stato >> 7;
    stato ^= stato << 17;
    return static_cast<std::size_t>(stato % n);
  };
  while (e - b > 8) {
    const std::size_t n = e - b;
    if (n > 4096) {
      constexpr std::size_t S = 256, G = 12;
      std::array<std::int32_t, S> campione{};
      for (auto& v : campione) v = c[b + casuale(n)];
      std::sort(campione.begin(), campione.end());
      const std::size_t r = (m - b) * S / n;
      const std::int32_t basso = campione[r > G ? r - G : 0];
      const std::int32_t alto = campione[std::min(S - 1, r + G)];
      // [b, lt) below basso, [lt, gt) between the two, [gt, e) above alto.
      const std::size_t lt = Dividi(punti, c, b, e, basso, fili);
      if (m < lt) {
        e = lt;
        continue;
      }
      const std::size_t gt =
          alto == std::numeric_limits<std::int32_t>::max() ? e : Dividi(punti, c, lt, e, alto + 1, fili);
      if (m >= gt) {
        b = gt;
        continue;
      }
      if (basso == alto) return;  // all of [lt, gt) is one key
      if (gt - lt < n) {
        b = lt;
        e = gt;
        continue;
      }
    }
    const std::size_t terzo = n / 3;
    const std::int32_t u = c[b + casuale(terzo)];
    const std::int32_t v = c[b + terzo + casuale(terzo)];
    const std::int32_t w = c[b + 2 * terzo + casuale(terzo)];
    const std::int32_t perno = std::max(std::min(u, v), std::min(std::max(u, v), w));
    std::size_t i = b, j = e - 1;
    for (;;) {
      while (c[i] < perno) ++i;
      while (c[j] > perno) --j;
      if (i >= j) break;
      punti.Scambia(i, j);
      ++i;
      --j;
    }
    // Now [b, j] holds nothing above the pivot and (j, e) nothing below it.
    if (m <= j) {
      e = j + 1;
    } else {
      b = j + 1;
    }
  }
  for (std::size_t i = b + 1; i < e; ++i) {
    for (std::size_t k = i; k > b && c[k - 1] > c[k]; --k) punti.Scambia(k - 1, k);
  }
}

}  // namespace orvelo
