// The index's build up to its cells: the points' box, the histogram of
// tiles and its division into regions, and each region's box, density and
// grid.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

#include "common.hpp"
#include "fili.hpp"
#include "indice.hpp"

namespace orvelo {

using comune::Alloca;
using comune::OgniPezzo;

namespace {

Scatola Unione(const Scatola& a, const Scatola& b) {
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
}

// The shift that cuts a span of `ampiezza + 1` values into at most 2^bit
// tiles.
int Spostamento(std::int64_t ampiezza, int bit) {
  return std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(ampiezza))) - bit);
}

// A region's cells: gx by gy of w by h.
struct Griglia {
  std::int64_t w, h;
  std::int64_t gx, gy;
};

// The grid over a box of larga by alta values that holds `punti` points, for
// cells of about `per_cella` points where the points lie at `densita`
// points a unit of area: square cells where the box allows, at most one
// cell a point.
Griglia GrigliaDi(std::int64_t larga, std::int64_t alta, std::uint64_t punti, double densita, double per_cella) {
  const double area = static_cast<double>(larga) * static_cast<double>(alta);
  // Cells no wider than LARGHEZZA, where one a point allows it, so that the
  // blocks' loops can read the 3 x 3 cells round any point: a sparse region
  // takes a few more cells than its density asks for.
  constexpr double LARGHEZZA = 0x1p23 - 0x1p12;
  const double celle =
      std::clamp(std::max(area * densita / per_cella, area / (LARGHEZZA * LARGHEZZA)), 1.0, static_cast<double>(punti));
  const double lato = std::max(1.0, std::sqrt(area / celle));
  const auto Conta = [](double v, std::int64_t massimo) {
    return std::clamp<std::int64_t>(std::llround(v), 1, massimo);
  };
  std::int64_t gx = Conta(static_cast<double>(larga) / lato, larga), gy = Conta(static_cast<double>(alta) / lato, alta);
  // A box one value thin, or cells as thin as the values: the other side
  // takes all the cells.
  if (gy == alta || gy == 1) gx = Conta(celle / static_cast<double>(gy), larga);
  if (gx == larga || gx == 1) gy = Conta(celle / static_cast<double>(gx), alta);
  const std::int64_t w = (larga + gx - 1) / gx, h = (alta + gy - 1) / gy;
  return {w, h, (larga + w - 1) / w, (alta + h - 1) / h};
}

// Every k-th point, about 2^16 of them: enough to tell how the points crowd
// within each region, few enough to cost nothing beside the build.
constexpr std::size_t CAMPIONI = std::size_t{1} << 16;

// The density that a region's points see where they lie, in points a unit
// of area, from the samples of the region at `campioni`: over a histogram
// of about 4 samples a bin, the chance that two samples share a bin, times
// the points over a bin's area. Never below the region's mean.
double DensitaDi(const Scatola& s, std::uint64_t punti, std::span<const std::int32_t> px,
                 std::span<const std::int32_t> py, std::span<const std::size_t> campioni) {
  const auto larga = static_cast<double>(std::int64_t{s.x1} - s.x0 + 1);
  const auto alta = static_cast<double>(std::int64_t{s.y1} - s.y0 + 1);
  const double media = static_cast<double>(punti) / (larga * alta);
  const std::size_t m = campioni.size();
  if (m < 8) return media;
  const auto lato = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::sqrt(static_cast<double>(m) / 4)), 1, 32);
  std::vector<std::uint32_t> conti(static_cast<std::size_t>(lato * lato));
  for (const std::size_t i : campioni) {
    const std::int64_t bx =
        (static_cast<std::int64_t>(px[i]) - s.x0) * lato / (static_cast<std::int64_t>(s.x1) - s.x0 + 1);
    const std::int64_t by =
        (static_cast<std::int64_t>(py[i]) - s.y0) * lato / (static_cast<std::int64_t>(s.y1) - s.y0 + 1);
    ++conti[static_cast<std::size_t>(bx * lato + by)];
  }
  const double coppie = std::accumulate(conti.begin(), conti.end(), 0.0, [](double somma, std::uint32_t c) {
    return somma + static_cast<double>(c) * (static_cast<double>(c) - 1);
  });
  const auto md = static_cast<double>(m);
  const double densita =
      static_cast<double>(punti) * static_cast<double>(lato * lato) / (larga * alta) * coppie / (md * (md - 1));
  return std::max(media, densita);
}

}  // namespace

Indice::Indice(Punti punti, unsigned fili, Istruzioni istruzioni, const Misure& misure)
    : n_(punti.x.size()), scansioni_(ScansioniDi(istruzioni)) {
  if (n_ == 0) return;
  fili = std::max(1U, fili);
  Suddividi(punti.x.values(), punti.y.values(), fili, misure);
  Ordina(std::move(punti), fili);
  Ramifica();
  Accendi(fili);
}

// The pieces that a pass over the points is shared into: at most one a
// thread, and at least 65536 points each, so that a thread costs less than
// its share of the work.
std::size_t Indice::Pezzi(unsigned fili) const { return std::min<std::size_t>(fili, n_ / 65536 + 1); }

std::uint32_t Indice::RegioneDi(std::int32_t x, std::int32_t y) const {
  const std::int64_t i = (std::int64_t{x} - tessere_.x0) >> tessere_.sx;
  const std::int64_t j = (std::int64_t{y} - tessere_.y0) >> tessere_.sy;
  if (i < 0 || j < 0 || i >= tessere_.larghe || j >= tessere_.alte) return NESSUNA;
  return regione_di_tessera_[static_cast<std::size_t>(i) * tessere_.alte + static_cast<std::size_t>(j)];
}

// The tiles over the points' box, and the regions that the division of the
// samples' histogram of tiles gives, each with its tiles, its box, its
// density and its grid. A region then holds every point of its tiles, at
// least one of them a sample.
void Indice::Suddividi(std::span<const std::int32_t> px, std::span<const std::int32_t> py, unsigned fili,
                       const Misure& misure) {
  const std::size_t pezzi = Pezzi(fili);
  const Scatola tutti = ScatolaDi(px, py, pezzi);
  const int bit = std::countr_zero(std::max(1U, misure.tessere));
  tessere_ = {tutti.x0,
              tutti.y0,
              Spostamento(std::int64_t{tutti.x1} - tutti.x0, bit),
              Spostamento(std::int64_t{tutti.y1} - tutti.y0, bit),
              0,
              0};
  tessere_.larghe = static_cast<std::uint32_t>(((std::int64_t{tutti.x1} - tutti.x0) >> tessere_.sx) + 1);
  tessere_.alte = static_cast<std::uint32_t>(((std::int64_t{tutti.y1} - tutti.y0) >> tessere_.sy) + 1);
  const std::size_t tessere = std::size_t{tessere_.larghe} * tessere_.alte;
  const std::size_t passo = std::max<std::size_t>(1, n_ / CAMPIONI);
  std::vector<std::uint32_t> conti = Alloca(ETICHETTA, [&] { return std::vector<std::uint32_t>(tessere); });
  for (std::size_t i = 0; i < n_; i += passo) ++conti[tessere_.Di(px[i], py[i])];
  Soglie soglie = misure.soglie;
  soglie.pochi = std::max<std::uint64_t>(1, soglie.pochi / passo);
  const Divisione divisione = Alloca(ETICHETTA, [&] { return Dividi(conti, tessere_.larghe, tessere_.alte, soglie); });
  std::vector<std::uint64_t> punti = Alloca(ETICHETTA, [&] {
    regioni_.resize(divisione.foglie.size());
    regione_di_tessera_.resize(tessere);
    return std::vector<std::uint64_t>(regioni_.size());
  });
  for (std::uint32_t k = 0; k < regioni_.size(); ++k) {
    const Rettangolo& t = divisione.nodi[divisione.foglie[k]].tessere;
    for (std::uint32_t i = t.i0; i < t.i1; ++i) {
      for (std::uint32_t j = t.j0; j < t.j1; ++j) {
        regione_di_tessera_[std::size_t{i} * tessere_.alte + j] = k;
        punti[k] += static_cast<std::uint64_t>(conti[static_cast<std::size_t>(i) * tessere_.alte + j]) * passo;
      }
    }
  }
  conti = {};
  const std::vector<Scatola> scatole =
      regioni_.size() == 1 ? Alloca(ETICHETTA, [&] { return std::vector<Scatola>{tutti}; }) : Scatole(px, py, pezzi);
  Disponi(divisione, scatole, punti, Densita(scatole, punti, px, py, passo), misure);
  Alloca(ETICHETTA, [&] { nodi_ = divisione.nodi; });
}

// The box of the points, a piece on each thread.
Scatola Indice::ScatolaDi(std::span<const std::int32_t> px, std::span<const std::int32_t> py, std::size_t pezzi) const {
  std::vector<Scatola> scatole = Alloca(ETICHETTA, [&] { return std::vector<Scatola>(pezzi); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    const std::size_t b = Inizio(pezzi, t);
    Scatola s{px[b], px[b], py[b], py[b]};
    for (std::size_t i = b, fine = Inizio(pezzi, t + 1); i < fine; ++i) s = Unione(s, {px[i], px[i], py[i], py[i]});
    scatole[t] = s;
  });
  return std::accumulate(scatole.begin(), scatole.end(), scatole[0], Unione);
}

// The box of each region's points, a piece on each thread.
std::vector<Scatola> Indice::Scatole(std::span<const std::int32_t> px, std::span<const std::int32_t> py,
                                     std::size_t pezzi) const {
  const std::size_t regioni = regioni_.size();
  constexpr Scatola VUOTA{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
  std::vector<Scatola> scatole = Alloca(ETICHETTA, [&] { return std::vector<Scatola>(pezzi * regioni, VUOTA); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    Scatola* const mie = scatole.data() + t * regioni;
    for (std::size_t i = Inizio(pezzi, t), fine = Inizio(pezzi, t + 1); i < fine; ++i) {
      Scatola& s = mie[regione_di_tessera_[tessere_.Di(px[i], py[i])]];
      s = Unione(s, {px[i], px[i], py[i], py[i]});
    }
  });
  for (std::size_t t = 1; t < pezzi; ++t) {
    for (std::size_t k = 0; k < regioni; ++k) scatole[k] = Unione(scatole[k], scatole[t * regioni + k]);
  }
  scatole.resize(regioni);
  return scatole;
}

// Each region's density from the samples that fall in it.
std::vector<double> Indice::Densita(std::span<const Scatola> scatole, std::span<const std::uint64_t> punti,
                                    std::span<const std::int32_t> px, std::span<const std::int32_t> py,
                                    std::size_t passo) const {
  return Alloca(ETICHETTA, [&] {
    std::vector<std::vector<std::size_t>> campioni(regioni_.size());
    for (std::size_t i = 0; i < n_; i += passo) {
      campioni[regione_di_tessera_[tessere_.Di(px[i], py[i])]].push_back(i);
    }
    std::vector<double> densita(regioni_.size());
    for (std::size_t k = 0; k < densita.size(); ++k) densita[k] = DensitaDi(scatole[k], punti[k], px, py, campioni[k]);
    return densita;
  });
}

// Each region's grid, where its cells start and its bits of occupied cells,
// and how far it reaches; then the nodes of the division.
void Indice::Disponi(const Divisione& divisione, std::span<const Scatola> scatole, std::span<const std::uint64_t> punti,
                     std::span<const double> densita, const Misure& misure) {
  // Cells too many to number in 32 bits grow, coarser, until they are not.
  for (int raddoppi = 0;; ++raddoppi) {
    const double per_cella = std::ldexp(misure.punti_per_cella, raddoppi);
    std::uint64_t celle = 0;
    for (std::uint32_t k = 0; k < regioni_.size(); ++k) {
      const Scatola& s = scatole[k];
      const Griglia g =
          GrigliaDi(std::int64_t{s.x1} - s.x0 + 1, std::int64_t{s.y1} - s.y0 + 1, punti[k], densita[k], per_cella);
      Regione& r = regioni_[k];
      r.x0 = s.x0;
      r.y0 = s.y0;
      r.w = g.w;
      r.h = g.h;
      r.larga = static_cast<std::uint32_t>(g.gx + std::int64_t{2} * BORDO);
      r.alta = static_cast<std::uint32_t>(g.gy + std::int64_t{2} * BORDO);
      r.prima = static_cast<std::uint32_t>(celle);
      celle += std::uint64_t{r.larga} * r.alta;
    }
    if (celle < std::numeric_limits<std::uint32_t>::max()) break;
  }
  std::uint64_t parole = 0;
  Alloca(ETICHETTA, [&] {
    for (Regione& r : regioni_) {
      r.banda = static_cast<std::uint32_t>(bande_.size());
      const std::uint32_t celle = r.larga * r.alta;
      for (std::uint32_t c = 0; c < celle; c += std::uint32_t{1} << BIT_BANDA) bande_.push_back(r.prima + c);
    }
    bande_.push_back(regioni_.back().prima + regioni_.back().larga * regioni_.back().alta);
  });
  for (std::uint32_t k = 0; k < regioni_.size(); ++k) {
    Regione& r = regioni_[k];
    r.blocco3 = 2 * r.w < (std::int64_t{1} << 24) && 2 * r.h < (std::int64_t{1} << 24);
    r.blocco5 = 3 * r.w < (std::int64_t{1} << 24) && 3 * r.h < (std::int64_t{1} << 24);
    r.rx = Reciproco(static_cast<std::uint64_t>(r.w));
    r.ry = Reciproco(static_cast<std::uint64_t>(r.h));
    r.ramo = divisione.foglie[k];
    r.sola = regioni_.size() == 1;
    r.parole_riga = (r.larga + 63) / 64;
    r.parole_colonna = (r.alta + 63) / 64;
    r.righe = static_cast<std::uint32_t>(std::exchange(parole, parole + std::uint64_t{r.alta} * r.parole_riga));
    Confina(r, divisione.nodi[r.ramo].tessere);
  }
  for (Regione& r : regioni_) {
    r.colonne = static_cast<std::uint32_t>(std::exchange(parole, parole + std::uint64_t{r.larga} * r.parole_colonna));
  }
  parole_ = parole;
  Alloca(ETICHETTA, [&] { scatole_.assign(scatole.begin(), scatole.end()); });
}

// The place that region r holds alone: its tiles, and on the sides where
// they end the grid of tiles, everything beyond.
void Indice::Confina(Regione& r, const Rettangolo& t) const {
  constexpr std::int64_t OLTRE = std::int64_t{1} << 33;
  const std::int64_t larga = std::int64_t{1} << tessere_.sx, alta = std::int64_t{1} << tessere_.sy;
  r.tx0 = t.i0 == 0 ? -OLTRE : tessere_.x0 + t.i0 * larga;
  r.tx1 = t.i1 == tessere_.larghe ? OLTRE : tessere_.x0 + t.i1 * larga - 1;
  r.ty0 = t.j0 == 0 ? -OLTRE : tessere_.y0 + t.j0 * alta;
  r.ty1 = t.j1 == tessere_.alte ? OLTRE : tessere_.y0 + t.j1 * alta - 1;
}

// The nodes of the division, each with the box and the count of the points
// under it, which the sorted cells tell exactly: a node's children come
// after it, so from the last node back.
void Indice::Ramifica() {
  Alloca(ETICHETTA, [&] { rami_.resize(nodi_.size()); });
  for (std::uint32_t k = 0; k < regioni_.size(); ++k) {
    const Regione& r = regioni_[k];
    const Scatola& s = scatole_[k];
    const std::uint32_t punti = celle_[CellaIn(r, 0, r.alta)] - celle_[r.prima];
    rami_[r.ramo] = {s.x0, s.x1, s.y0, s.y1, punti, {NESSUN_NODO, NESSUN_NODO}, 0, k};
  }
  for (std::size_t k = nodi_.size(); k-- > 0;) {
    const Nodo& nodo = nodi_[k];
    Ramo& ramo = rami_[k];
    ramo.padre = nodo.padre;
    if (nodo.figli[0] == NESSUN_NODO) continue;
    const Ramo &a = rami_[nodo.figli[0]], &b = rami_[nodo.figli[1]];
    const Scatola s = Unione({a.x0, a.x1, a.y0, a.y1}, {b.x0, b.x1, b.y0, b.y1});
    ramo = {s.x0, s.x1, s.y0, s.y1, a.vivi + b.vivi, {nodo.figli[0], nodo.figli[1]}, nodo.padre, NESSUNA};
  }
  nodi_ = {};
  scatole_ = {};
}

}  // namespace orvelo
