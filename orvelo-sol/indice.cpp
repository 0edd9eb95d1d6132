#include "indice.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "common.hpp"
#include "fili.hpp"

namespace orvelo {

using namespace comune;

namespace {

// The greater by value: std::max works on references, and the search's
// comparisons then become branches that the processor mispredicts; this
// becomes a conditional move.
constexpr std::int64_t Maggiore(std::int64_t a, std::int64_t b) { return b > a ? b : a; }

// The distance from v to the interval [a, b], 0 inside it.
constexpr std::int64_t Fuori(std::int64_t v, std::int64_t a, std::int64_t b) {
  return Maggiore(Maggiore(a - v, v - b), 0);
}

template <class T>
using Vettore = std::vector<T, SenzaZeri<T>>;

struct Estremi {
  std::int32_t x0, x1, y0, y1;
};

// The bins of the histogram of x: at most 2^16, so that a thread's counts
// stay in its cache while it counts.
constexpr int BIT_CESTI = 16;

// Sorts the points [b, e) of the three arrays by y, stably, with a radix
// sort on the offsets from the least y, 11 bits a pass; `aiuto` holds as
// many points.
void OrdinaPerY(std::span<std::int32_t> x, std::span<std::int32_t> y, std::span<std::uint32_t> numeri,
                std::span<std::int32_t> ax, std::span<std::int32_t> ay, std::span<std::uint32_t> anumeri) {
  const auto [minimo, massimo] = std::minmax_element(y.begin(), y.end());
  const std::int32_t base = *minimo;
  const auto ampiezza = static_cast<std::uint32_t>(std::int64_t{*massimo} - base);
  constexpr int BIT = 11;
  constexpr std::uint32_t MASCHERA = (1U << BIT) - 1;
  const std::size_t n = x.size();
  bool in_aiuto = false;
  const auto bit = static_cast<int>(std::bit_width(ampiezza));
  for (int spostamento = 0; spostamento < bit; spostamento += BIT) {
    std::span<std::int32_t> dx = ax, dy = ay, sx = x, sy = y;
    std::span<std::uint32_t> dn = anumeri, sn = numeri;
    if (in_aiuto) std::swap(dx, sx), std::swap(dy, sy), std::swap(dn, sn);
    const auto cifra = [&](std::size_t i) {
      return (static_cast<std::uint32_t>(std::int64_t{sy[i]} - base) >> spostamento) & MASCHERA;
    };
    std::array<std::uint32_t, MASCHERA + 1> conti{};
    for (std::size_t i = 0; i < n; ++i) ++conti[cifra(i)];
    std::uint32_t somma = 0;
    for (auto& c : conti) somma += std::exchange(c, somma);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t d = conti[cifra(i)]++;
      dx[d] = sx[i];
      dy[d] = sy[i];
      dn[d] = sn[i];
    }
    in_aiuto = !in_aiuto;
  }
  if (in_aiuto) {
    std::copy(ax.begin(), ax.begin() + static_cast<std::ptrdiff_t>(n), x.begin());
    std::copy(ay.begin(), ay.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
    std::copy(anumeri.begin(), anumeri.begin() + static_cast<std::ptrdiff_t>(n), numeri.begin());
  }
}

// Calls cella(b, e) for the cells of a column sorted by y, from the bottom:
// CELLA points each, and then every further point with the last one's y.
template <class Fai>
void Celle(std::span<const std::int32_t> y, Fai cella) {
  for (std::size_t i = 0; i < y.size();) {
    std::size_t e = std::min(i + Indice::CELLA, y.size());
    while (e < y.size() && y[e] == y[e - 1]) ++e;
    cella(i, e);
    i = e;
  }
}

}  // namespace

Indice::Indice(Punti punti, unsigned fili, Istruzioni istruzioni)
    : n_(punti.x.size()), scansioni_(Scansione(istruzioni)) {
  fili = std::max(1U, fili);
  const std::span<const std::int32_t> px = punti.x.values(), py = punti.y.values();
  if (n_ == 0) {
    Alloca("Visited", [&] {
      celle_.push_back({0, 0, 0, 0});
      colonne_.push_back({0, 0, 0, 0, 0, 0, 0, 0});
    });
    return;
  }

  // The range of the points, a piece on each thread.
  const std::size_t pezzi = std::min<std::size_t>(fili, n_ / 65536 + 1);
  const auto Inizio = [&](std::size_t t) { return n_ * t / pezzi; };
  std::vector<Estremi> estremi = Alloca("Visited", [&] { return std::vector<Estremi>(pezzi); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    Estremi e{px[Inizio(t)], px[Inizio(t)], py[Inizio(t)], py[Inizio(t)]};
    for (std::size_t i = Inizio(t); i < Inizio(t + 1); ++i) {
      e = {std::min(e.x0, px[i]), std::max(e.x1, px[i]), std::min(e.y0, py[i]), std::max(e.y1, py[i])};
    }
    estremi[t] = e;
  });
  Estremi tutti = estremi[0];
  for (const Estremi& e : estremi) {
    tutti = {std::min(tutti.x0, e.x0), std::max(tutti.x1, e.x1), std::min(tutti.y0, e.y0), std::max(tutti.y1, e.y1)};
  }

  // The histogram of x, and a coarse one of both coordinates: 256 strips
  // of x by 256 bands of y. A piece on each thread.
  const auto ampiezza = static_cast<std::uint64_t>(std::int64_t{tutti.x1} - tutti.x0);
  const auto altezza = static_cast<std::uint64_t>(std::int64_t{tutti.y1} - tutti.y0);
  const int spostamento = std::max(0, static_cast<int>(std::bit_width(ampiezza)) - BIT_CESTI);
  const int sx = std::max(0, static_cast<int>(std::bit_width(ampiezza)) - 8);
  const int sy = std::max(0, static_cast<int>(std::bit_width(altezza)) - 8);
  const std::size_t cesti = static_cast<std::size_t>(ampiezza >> spostamento) + 1;
  const auto Cesto = [&](std::int32_t x) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(std::int64_t{x} - tutti.x0) >> spostamento);
  };
  constexpr std::size_t RIQUADRI = 256 * 256;
  std::vector<std::uint32_t> conti =
      Alloca("Visited", [&] { return std::vector<std::uint32_t>(pezzi * (cesti + RIQUADRI)); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    std::uint32_t* const mio = conti.data() + t * cesti;
    std::uint32_t* const riquadri = conti.data() + pezzi * cesti + t * RIQUADRI;
    for (std::size_t i = Inizio(t); i < Inizio(t + 1); ++i) {
      ++mio[Cesto(px[i])];
      const auto dx = static_cast<std::uint64_t>(std::int64_t{px[i]} - tutti.x0) >> sx;
      const auto dy = static_cast<std::uint64_t>(std::int64_t{py[i]} - tutti.y0) >> sy;
      ++riquadri[dx * 256 + dy];
    }
  });

  // The columns: runs of bins of x, each of about as many points as makes
  // square cells where its points lie. The density that the points of a
  // strip see is the sum of each square of the coarse histogram's count
  // over the count and the square's area; cells of CELLA points at that
  // density are sqrt(CELLA / density) wide, and the strip has room for its
  // width over that many columns. Clusters then get narrow columns, and
  // uniform points about sqrt(n / CELLA) columns.
  std::array<double, 256> quote{};
  {
    const double area = std::ldexp(1.0, sx + sy);
    for (std::size_t i = 0; i < 256; ++i) {
      double punti_striscia = 0, quadrati = 0;
      for (std::size_t j = 0; j < 256; ++j) {
        double c = 0;
        for (std::size_t t = 0; t < pezzi; ++t) c += conti[pezzi * cesti + t * RIQUADRI + i * 256 + j];
        punti_striscia += c;
        quadrati += c * c;
      }
      if (punti_striscia == 0) continue;
      const double densita = quadrati / (punti_striscia * area);
      const double colonne_striscia = std::ldexp(1.0, sx) / std::sqrt(CELLA / densita);
      quote[i] = std::max(1.0, punti_striscia / std::max(colonne_striscia, 1.0));
    }
  }
  const auto Quota = [&](std::size_t b) {
    return quote[static_cast<std::size_t>((static_cast<std::uint64_t>(b) << spostamento) >> sx)];
  };
  std::vector<std::uint32_t> colonna_di = Alloca("Visited", [&] { return std::vector<std::uint32_t>(cesti); });
  std::uint32_t colonne = 0;
  {
    std::uint64_t accumulati = 0;
    for (std::size_t b = 0; b < cesti; ++b) {
      for (std::size_t t = 0; t < pezzi; ++t) accumulati += conti[t * cesti + b];
      colonna_di[b] = colonne;
      if (accumulati > 0 && static_cast<double>(accumulati) >= Quota(b)) {
        ++colonne;
        accumulati = 0;
      }
    }
    // The last bin holds the greatest x, so the last column is never empty;
    // empty bins after it belong to it.
    if (accumulati > 0) ++colonne;
    for (std::size_t b = cesti; b-- > 0 && colonna_di[b] == colonne;) colonna_di[b] = colonne - 1;
  }

  // Where each piece's points of each column go: the columns in order, and
  // within a column the pieces in order, so the counting sort is stable
  // and its outcome does not depend on the pieces.
  std::vector<std::size_t> posti = Alloca("Visited", [&] { return std::vector<std::size_t>(pezzi * colonne); });
  for (std::size_t t = 0; t < pezzi; ++t) {
    for (std::size_t b = 0; b < cesti; ++b) posti[t * colonne + colonna_di[b]] += conti[t * cesti + b];
  }
  std::vector<std::size_t> inizi = Alloca("Visited", [&] { return std::vector<std::size_t>(colonne + 1); });
  std::size_t somma = 0;
  for (std::uint32_t c = 0; c < colonne; ++c) {
    inizi[c] = somma;
    for (std::size_t t = 0; t < pezzi; ++t) somma += std::exchange(posti[t * colonne + c], somma);
  }
  inizi[colonne] = somma;
  conti = {};

  // x and the numbers first, then y gathered through the numbers once x is
  // gone: at most four coordinates and a number per point at any time.
  Alloca("Visited", [&] {
    x_.resize(n_);
    numeri_.resize(n_);
  });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    std::size_t* const mio = posti.data() + t * colonne;
    for (std::size_t i = Inizio(t); i < Inizio(t + 1); ++i) {
      const std::size_t d = mio[colonna_di[Cesto(px[i])]]++;
      x_[d] = px[i];
      numeri_[d] = static_cast<std::uint32_t>(i + 1);
    }
  });
  punti.x = {};
  posti = {};
  Alloca("Visited", [&] { y_.resize(n_); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    for (std::size_t d = Inizio(t); d < Inizio(t + 1); ++d) y_[d] = py[numeri_[d] - 1];
  });
  punti.y = {};

  // Each column sorted by y and cut into cells, a column at a time on each
  // thread: first how many cells each has, then the cells.
  std::vector<std::uint32_t> prime = Alloca("Visited", [&] { return std::vector<std::uint32_t>(colonne + 1); });
  OgniPezzo(colonne, fili, [&](std::size_t c) {
    const std::size_t b = inizi[c], n = inizi[c + 1] - b;
    const std::span<std::int32_t> cx = std::span(x_).subspan(b, n), cy = std::span(y_).subspan(b, n);
    const std::span<std::uint32_t> cn = std::span(numeri_).subspan(b, n);
    if (std::adjacent_find(cy.begin(), cy.end(), std::not_equal_to<>()) != cy.end()) {
      Vettore<std::int32_t> ax, ay;
      Vettore<std::uint32_t> an;
      Alloca("Visited", [&] {
        ax.resize(n);
        ay.resize(n);
        an.resize(n);
      });
      OrdinaPerY(cx, cy, cn, ax, ay, an);
    }
    std::uint32_t quante_celle = 0;
    Celle(cy, [&](std::size_t, std::size_t) { ++quante_celle; });
    prime[c] = quante_celle;
  });
  std::uint32_t totale = 0;
  for (auto& p : prime) totale += std::exchange(p, totale);
  // Each column's table has about as many entries as the column has cells,
  // a power of 2 of its span of y in each.
  std::vector<std::uint32_t> tabelle = Alloca("Visited", [&] { return std::vector<std::uint32_t>(colonne + 1); });
  std::vector<int> spostamenti = Alloca("Visited", [&] { return std::vector<int>(colonne); });
  for (std::uint32_t c = 0; c < colonne; ++c) {
    const std::size_t b = inizi[c], e = inizi[c + 1];
    const auto span_y = static_cast<std::uint64_t>(std::int64_t{y_[e - 1]} - y_[b]);
    const std::uint32_t celle = prime[c + 1] - prime[c];
    spostamenti[c] = std::max(0, static_cast<int>(std::bit_width(span_y)) - static_cast<int>(std::bit_width(celle)));
    tabelle[c + 1] = tabelle[c] + static_cast<std::uint32_t>(span_y >> spostamenti[c]) + 1;
  }
  Alloca("Visited", [&] {
    celle_.resize(std::size_t{totale} + 1);
    colonne_.resize(std::size_t{colonne} + 1);
    tabelle_.resize(tabelle[colonne]);
    piene_.assign((std::size_t{totale} + 63) / 64, ~std::uint64_t{0});
    vivi_.assign((n_ + 63) / 64, ~std::uint64_t{0});
    parole_.assign((piene_.size() + 63) / 64, ~std::uint64_t{0});
  });
  if (totale % 64 != 0) piene_.back() = (std::uint64_t{1} << (totale % 64)) - 1;
  if (n_ % 64 != 0) vivi_.back() = (std::uint64_t{1} << (n_ % 64)) - 1;
  if (piene_.size() % 64 != 0) parole_.back() = (std::uint64_t{1} << (piene_.size() % 64)) - 1;
  OgniPezzo(colonne, fili, [&](std::size_t c) {
    const std::size_t b = inizi[c], n = inizi[c + 1] - b;
    const std::span<const std::int32_t> cx = std::span(x_).subspan(b, n), cy = std::span(y_).subspan(b, n);
    const auto [x0, x1] = std::minmax_element(cx.begin(), cx.end());
    const std::uint32_t voci = tabelle[c + 1] - tabelle[c];
    colonne_[c] = {prime[c], static_cast<std::uint32_t>(n), *x0, *x1, cy[0], tabelle[c], voci, spostamenti[c]};
    std::uint32_t j = prime[c];
    Celle(cy, [&](std::size_t i, std::size_t e) {
      celle_[j++] = {static_cast<std::uint32_t>(b + i), static_cast<std::uint32_t>(e - i), cy[i], cy[e - 1]};
    });
    // Entry k: the last cell starting at or below base + k * 2^spostamento.
    std::uint32_t k = prime[c];
    for (std::uint32_t v = 0; v < voci; ++v) {
      const std::int64_t soglia = std::int64_t{cy[0]} + (std::int64_t{v} << spostamenti[c]);
      while (k + 1 < prime[c + 1] && celle_[k + 1].y0 <= soglia) ++k;
      tabelle_[tabelle[c] + v] = k;
    }
  });
  celle_[totale] = {static_cast<std::uint32_t>(n_), 0, 0, 0};
  colonne_[colonne] = {totale, 0, 0, 0, 0, tabelle[colonne], 0, 0};
}

Posto Indice::Trova(std::uint32_t numero) const {
  const auto pos = static_cast<std::size_t>(std::find(numeri_.begin(), numeri_.end(), numero) - numeri_.begin());
  const auto cella = std::upper_bound(celle_.begin(), celle_.end() - 1, pos,
                                      [](std::size_t p, const Cella& c) { return p < c.inizio; }) -
                     1;
  const auto j = static_cast<std::uint32_t>(cella - celle_.begin());
  const auto colonna = std::upper_bound(colonne_.begin(), colonne_.end() - 1, j,
                                        [](std::uint32_t f, const Colonna& c) { return f < c.prima; }) -
                       1;
  return {j, static_cast<std::uint32_t>(colonna - colonne_.begin()), pos};
}

Posto Indice::Cerca(Punto q, const Posto& da) const {
  Migliore migliore;
  CercaOvunque(q, da, migliore);
  std::uint32_t foglia = migliore.foglia;
  while (celle_[foglia + 1].inizio <= migliore.pos) ++foglia;
  Anticipa(migliore.colonna, foglia, At(migliore.pos));
  return {foglia, migliore.colonna, migliore.pos};
}

// Asks the memory ahead for what the next searches from q, in cell
// `foglia` of column c, will read: in the column and in those on either
// side, the cells two above and two below q's, and the points of those
// one above and one below, whose cells the previous search asked for. The
// search would otherwise wait on one miss after another.
void Indice::Anticipa(std::uint32_t c, std::uint32_t foglia, Punto q) const {
  const auto colonne = static_cast<std::uint32_t>(colonne_.size() - 1);
  for (std::uint32_t k = c == 0 ? 0 : c - 1; k <= c + 1 && k < colonne; ++k) {
    const Colonna& colonna = colonne_[k];
    const std::uint32_t j = k == c ? foglia : tabelle_[colonna.tabella + Voce(colonna, q.y)];
    const std::uint32_t prima = colonna.prima, ultima = colonne_[k + 1].prima - 1;
    __builtin_prefetch(&celle_[j > prima + 1 ? j - 2 : prima]);
    __builtin_prefetch(&celle_[std::min(j + 2, ultima)]);
    for (const std::uint32_t i : {j > prima ? j - 1 : prima, j, std::min(j + 1, ultima)}) {
      const std::size_t pos = celle_[i].inizio;
      __builtin_prefetch(x_.data() + pos);
      __builtin_prefetch(y_.data() + pos);
    }
  }
}

// Anywhere: the query's column, then column by column away from it, on
// each side until a column lies beyond q and farther than the best: every
// later one is farther still. Columns no nearer than the best may still
// hold an equally near point of lower number, so only a greater key stops
// the search.
void Indice::CercaOvunque(Punto q, const Posto& da, Migliore& migliore) const {
  const auto colonne = static_cast<std::int64_t>(colonne_.size() - 1);
  const std::int64_t c = da.colonna;
  CercaInColonna(da.colonna, da.foglia, q, migliore);
  bool destra = true, sinistra = true;
  for (std::int64_t d = 1; destra || sinistra; ++d) {
    if (destra) {
      if (c + d >= colonne) {
        destra = false;
      } else {
        const Colonna& k = colonne_[static_cast<std::size_t>(c + d)];
        const std::int64_t dx = std::int64_t{k.x0} - q.x;
        if (dx > 0 && ChiaveDiPositivi(dx, 0) > migliore.chiave) {
          destra = false;
        } else if (k.vivi > 0 && ChiaveDiPositivi(Fuori(q.x, k.x0, k.x1), 0) <= migliore.chiave) {
          const auto j = static_cast<std::uint32_t>(c + d);
          CercaInColonna(j, CellaA(j, q.y), q, migliore);
        }
      }
    }
    if (sinistra) {
      if (c - d < 0) {
        sinistra = false;
      } else {
        const Colonna& k = colonne_[static_cast<std::size_t>(c - d)];
        const std::int64_t dx = std::int64_t{q.x} - k.x1;
        if (dx > 0 && ChiaveDiPositivi(dx, 0) > migliore.chiave) {
          sinistra = false;
        } else if (k.vivi > 0 && ChiaveDiPositivi(Fuori(q.x, k.x0, k.x1), 0) <= migliore.chiave) {
          const auto j = static_cast<std::uint32_t>(c - d);
          CercaInColonna(j, CellaA(j, q.y), q, migliore);
        }
      }
    }
  }
}

// The cells of column c from cell `da` up, then from below it down, each
// way until a cell lies beyond q and farther than the best.
void Indice::CercaInColonna(std::uint32_t c, std::uint32_t da, Punto q, Migliore& migliore) const {
  const Colonna& k = colonne_[c];
  const std::uint32_t inizio = k.prima, fine = colonne_[c + 1].prima;
  const std::int64_t dx = Fuori(q.x, k.x0, k.x1);
  for (std::uint32_t j = PienaDa(da, fine); j < fine; j = PienaDa(j + 1, fine)) {
    const Cella& cella = celle_[j];
    const std::int64_t sopra = std::int64_t{cella.y0} - q.y;
    if (ChiaveDiPositivi(dx, Fuori(q.y, cella.y0, cella.y1)) > migliore.chiave) {
      if (sopra > 0) break;
      continue;
    }
    Scandisci(c, j, j, q, migliore);
  }
  std::int64_t sotto_da = PienaFinoA(std::int64_t{da} - 1, inizio);
  for (; sotto_da >= 0; sotto_da = PienaFinoA(sotto_da - 1, inizio)) {
    const auto j = static_cast<std::uint32_t>(sotto_da);
    const Cella& cella = celle_[j];
    const std::int64_t sotto = std::int64_t{q.y} - cella.y1;
    if (ChiaveDiPositivi(dx, Fuori(q.y, cella.y0, cella.y1)) > migliore.chiave) {
      if (sotto > 0) break;
      continue;
    }
    Scandisci(c, j, j, q, migliore);
  }
}

// The live points of cells prima to ultima of column c, which lie at
// consecutive positions, against the best so far. The numbers are read
// only when equally near points make them matter.
void Indice::Scandisci(std::uint32_t c, std::uint32_t prima, std::uint32_t ultima, Punto q, Migliore& migliore) const {
  const Colonna& k = colonne_[c];
  const std::size_t b = celle_[prima].inizio, e = celle_[ultima + 1].inizio;
  // When no side of the cells' box lies 2^24 or more from q, every
  // difference lies within (-2^24, 2^24) and the keys are plain squares;
  // within 2^31, the squares fit 63 bits.
  const std::int32_t y0 = celle_[prima].y0, y1 = celle_[ultima].y1;
  const std::int64_t lato = std::max(std::max(std::int64_t{q.x} - k.x0, std::int64_t{k.x1} - q.x),
                                     std::max(std::int64_t{q.y} - y0, std::int64_t{y1} - q.y));
  const bool vicina = lato < (std::int64_t{1} << 24);
  const Minimo m = vicina                           ? scansioni_.vicina(Tutte(), b, e, q)
                   : lato < (std::int64_t{1} << 31) ? scansioni_.media(Tutte(), b, e, q)
                                                    : ScansioneLontana(Tutte(), b, e, q);
  if (m.pos == e || m.chiave > migliore.chiave) return;
  if (m.chiave < migliore.chiave && !m.pari) {
    migliore = {m.chiave, m.pos, prima, c};
    return;
  }
  // Equally near points: the lowest number among them and the best.
  std::uint32_t numero = m.chiave == migliore.chiave ? numeri_[migliore.pos] : VUOTO;
  if (vicina) {
    const std::size_t pos = scansioni_.pari_vicina(Tutte(), numeri_.data(), m.pos, e, q, m.chiave);
    if (pos != e && numeri_[pos] < numero) migliore = {m.chiave, pos, prima, c};
    return;
  }
  std::size_t pos = e;
  for (std::size_t i = m.pos; i < e; ++i) {
    if (!Vivo(vivi_.data(), i)) continue;
    const std::int64_t dx = std::int64_t{x_[i]} - q.x, dy = std::int64_t{y_[i]} - q.y;
    if (ChiaveDi(dx, dy) == m.chiave && numeri_[i] < numero) {
      numero = numeri_[i];
      pos = i;
    }
  }
  if (pos != e) migliore = {m.chiave, pos, prima, c};
}

// The last cell of column c whose least y is at most y, or its first:
// between the entries of the table on either side of y.
std::uint32_t Indice::CellaA(std::uint32_t c, std::int32_t y) const {
  const Colonna& k = colonne_[c];
  if (y <= k.base) return k.prima;
  const std::uint32_t v = Voce(k, y);
  std::uint32_t j = tabelle_[k.tabella + v];
  const std::uint32_t fino = v + 1 < k.voci ? tabelle_[k.tabella + v + 1] : colonne_[c + 1].prima - 1;
  if (fino - j > 8) {
    const auto inizio = celle_.begin() + j + 1, fine = celle_.begin() + fino + 1;
    return static_cast<std::uint32_t>(
        std::upper_bound(inizio, fine, y, [](std::int32_t a, const Cella& b) { return a < b.y0; }) - celle_.begin() -
        1);
  }
  while (j < fino && celle_[j + 1].y0 <= y) ++j;
  return j;
}

// The entry of a column's table that y falls in.
std::uint32_t Indice::Voce(const Colonna& k, std::int32_t y) {
  if (y <= k.base) return 0;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(std::int64_t{y} - k.base) >> k.spostamento, k.voci - 1));
}

// The last column whose least x is at most x, or the first.
std::uint32_t Indice::ColonnaA(std::int32_t x) const {
  const auto j = std::upper_bound(colonne_.begin() + 1, colonne_.end() - 1, x,
                                  [](std::int32_t v, const Colonna& k) { return v < k.x0; }) -
                 1;
  return static_cast<std::uint32_t>(j - colonne_.begin());
}

// The first cell from j on, before `fine`, with a live point; `fine` when
// there is none.
std::uint32_t Indice::PienaDa(std::uint32_t j, std::uint32_t fine) const {
  if (j >= fine) return fine;
  std::size_t w = j / 64;
  std::uint64_t bit = piene_[w] & (~std::uint64_t{0} << (j % 64));
  while (bit == 0) {
    // On to the next word that is not 0.
    if (++w * 64 >= fine) return fine;
    std::size_t g = w / 64;
    std::uint64_t gruppo = parole_[g] & (~std::uint64_t{0} << (w % 64));
    while (gruppo == 0) {
      if (++g * 4096 >= fine) return fine;
      gruppo = parole_[g];
    }
    w = g * 64 + static_cast<std::size_t>(std::countr_zero(gruppo));
    if (w * 64 >= fine) return fine;
    bit = piene_[w];
  }
  return std::min(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bit))), fine);
}

// The last cell from j down, not before `inizio`, with a live point; -1
// when there is none.
std::int64_t Indice::PienaFinoA(std::int64_t j, std::uint32_t inizio) const {
  if (j < std::int64_t{inizio}) return -1;
  auto w = static_cast<std::size_t>(j / 64);
  std::uint64_t bit = piene_[w] & (~std::uint64_t{0} >> (63 - j % 64));
  while (bit == 0) {
    // On to the previous word that is not 0.
    if (w * 64 <= inizio) return -1;
    --w;
    std::size_t g = w / 64;
    std::uint64_t gruppo = parole_[g] & (~std::uint64_t{0} >> (63 - w % 64));
    while (gruppo == 0) {
      if (g * 4096 <= inizio) return -1;
      gruppo = parole_[--g];
    }
    w = g * 64 + 63 - static_cast<std::size_t>(std::countl_zero(gruppo));
    if (w * 64 + 63 < inizio) return -1;
    bit = piene_[w];
  }
  const auto trovata = static_cast<std::int64_t>(w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bit)));
  return trovata >= std::int64_t{inizio} ? trovata : -1;
}

void Indice::Rimuovi(Posto p) { Togli(p.colonna, p.foglia, p.pos); }

void Indice::Togli(std::uint32_t c, std::uint32_t foglia, std::size_t pos) {
  vivi_[pos / 64] &= ~(std::uint64_t{1} << (pos % 64));
  --colonne_[c].vivi;
  if (--celle_[foglia].vivi == 0) {
    std::uint64_t& parola = piene_[foglia / 64];
    parola &= ~(std::uint64_t{1} << (foglia % 64));
    if (parola == 0) parole_[foglia / 4096] &= ~(std::uint64_t{1} << (foglia / 64 % 64));
  }
}

void Indice::Raccogli(Punto q, std::vector<std::uint32_t>& numeri) {
  if (n_ == 0) return;
  const std::uint32_t c = ColonnaA(q.x);
  if (q.x < colonne_[c].x0 || q.x > colonne_[c].x1) return;
  const std::uint32_t foglia = CellaA(c, q.y);
  for (std::size_t i = celle_[foglia].inizio; i < celle_[foglia + 1].inizio; ++i) {
    if (Vivo(vivi_.data(), i) && x_[i] == q.x && y_[i] == q.y) {
      Alloca("Visited", [&] { numeri.push_back(numeri_[i]); });
      Togli(c, foglia, i);
    }
  }
}

Punti Indice::Restituisci() && {
  // The grid keeps the coordinates in cell order: each point goes back to
  // its number.
  Punti punti{vint::DaScrivere(n_), vint::DaScrivere(n_)};
  for (std::size_t pos = 0; pos < n_; ++pos) {
    punti.x[numeri_[pos]] = x_[pos];
    punti.y[numeri_[pos]] = y_[pos];
  }
  return punti;
}

}  // namespace orvelo
