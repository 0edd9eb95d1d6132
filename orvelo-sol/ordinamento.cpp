// The index's build from its grids on: the points sorted by cell with a
// counting sort in two levels, then the bits of live points and of occupied
// cells.
#include <algorithm>
#include <utility>

#include "common.hpp"
#include "fili.hpp"
#include "indice.hpp"
#include "rilascio.hpp"

namespace orvelo {

using comune::Alloca;
using comune::OgniPezzo;

namespace {

// The positions read past the last point, so that a prefetch of the cell
// after the last may point at them.
constexpr std::size_t RISERVA = 64;

// How many points a piece scatters before it gives back the pages of its
// input that it has read.
constexpr std::size_t RILASCIO = std::size_t{1} << 18;

}  // namespace

// A point's cell, from a copy of what it takes: the passes that write the
// points' arrays then need not read the index again after every write, which
// might have changed it as far as the compiler knows.
class Indice::Celle {
 public:
  explicit Celle(const Indice& indice)
      : tessere_(indice.tessere_),
        tabella_(indice.regione_di_tessera_.data()),
        regioni_(indice.regioni_.data()),
        una_(indice.regioni_.size() == 1),
        sola_(indice.regioni_[0]) {}

  std::uint32_t operator()(std::int32_t x, std::int32_t y) const {
    return una_ ? In(sola_, x, y) : In(regioni_[Regione(x, y)], x, y);
  }
  // The band of the point's cell.
  [[nodiscard]] std::uint32_t Banda(std::int32_t x, std::int32_t y) const {
    const Indice::Regione& r = una_ ? sola_ : regioni_[Regione(x, y)];
    return r.banda + ((In(r, x, y) - r.prima) >> BIT_BANDA);
  }

 private:
  [[nodiscard]] std::uint32_t Regione(std::int32_t x, std::int32_t y) const { return tabella_[tessere_.Di(x, y)]; }
  static std::uint32_t In(const Indice::Regione& r, std::int32_t x, std::int32_t y) {
    const std::uint32_t cx = BORDO + r.rx(static_cast<std::uint32_t>(std::int64_t{x} - r.x0));
    const std::uint32_t cy = BORDO + r.ry(static_cast<std::uint32_t>(std::int64_t{y} - r.y0));
    return r.prima + cy * r.larga + cx;
  }

  Tessere tessere_;
  const std::uint32_t* tabella_;
  const Indice::Regione* regioni_;
  bool una_;
  Indice::Regione sola_;
};

// First level: each piece counts its points by band, and then scatters them
// into their bands, in piece order within a band, so that the order does not
// depend on the pieces; the input goes back to the system as it is read, so
// that the two copies are never both whole. Second level: each band sorted
// by cell on its own.
void Indice::Ordina(Punti punti, unsigned fili) {
  const std::span<std::int32_t> px = punti.x.values(), py = punti.y.values();
  const Regione& ultima = regioni_.back();
  const std::size_t celle = ultima.prima + static_cast<std::size_t>(ultima.larga) * ultima.alta;
  const std::size_t bande = bande_.size() - 1;
  const std::size_t pezzi = Pezzi(fili);
  const Celle cella(*this);
  std::vector<std::uint32_t> posti = Alloca(ETICHETTA, [&] { return std::vector<std::uint32_t>(pezzi * bande); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    std::uint32_t* const mie = posti.data() + t * bande;
    for (std::size_t i = Inizio(pezzi, t), fine = Inizio(pezzi, t + 1); i < fine; ++i) ++mie[cella.Banda(px[i], py[i])];
  });
  std::vector<std::uint32_t> inizi = Alloca(ETICHETTA, [&] { return std::vector<std::uint32_t>(bande + 1); });
  std::uint32_t somma = 0;
  for (std::size_t b = 0; b < bande; ++b) {
    inizi[b] = somma;
    for (std::size_t t = 0; t < pezzi; ++t) somma += std::exchange(posti[t * bande + b], somma);
  }
  inizi[bande] = somma;
  Alloca(ETICHETTA, [&] {
    x_.resize(n_ + RISERVA);
    y_.resize(n_ + RISERVA);
    numeri_.resize(n_ + RISERVA);
  });
  OgniPezzo(pezzi, pezzi, [&, x = x_.data(), y = y_.data(), numeri = numeri_.data()](std::size_t t) {
    std::uint32_t* const mie = posti.data() + t * bande;
    const std::size_t fine = Inizio(pezzi, t + 1);
    for (std::size_t letti = Inizio(pezzi, t), i = letti; i < fine; ++i) {
      const std::uint32_t d = mie[cella.Banda(px[i], py[i])]++;
      x[d] = px[i];
      y[d] = py[i];
      numeri[d] = static_cast<std::uint32_t>(i + 1);
      if (i == 0) uno_ = d;
      if (i + 1 - letti == RILASCIO || i + 1 == fine) {
        comune::Rilascia(px.data() + letti, (i + 1 - letti) * sizeof(std::int32_t));
        comune::Rilascia(py.data() + letti, (i + 1 - letti) * sizeof(std::int32_t));
        letti = i + 1;
      }
    }
  });
  // The input, read to its end, and the first level's counts go.
  { const Punti letti = std::move(punti); }
  posti = {};
  std::fill(x_.begin() + static_cast<std::ptrdiff_t>(n_), x_.end(), 0);
  std::fill(y_.begin() + static_cast<std::ptrdiff_t>(n_), y_.end(), 0);
  std::fill(numeri_.begin() + static_cast<std::ptrdiff_t>(n_), numeri_.end(), 0);
  Alloca(ETICHETTA, [&] { celle_.resize(celle + 1); });
  OgniPezzo(bande, fili, [&](std::size_t b) { OrdinaBanda(cella, bande_[b], bande_[b + 1], inizi[b], inizi[b + 1]); });
  celle_[celle] = static_cast<std::uint32_t>(n_);
  bande_ = {};
}

// The points [b, e) of the cells [c0, c1), sorted by cell, stably, through a
// copy; and where each of those cells starts.
void Indice::OrdinaBanda(const Celle& cella, std::size_t c0, std::size_t c1, std::uint32_t b, std::uint32_t e) {
  struct Voce {
    std::int32_t x, y;
    std::uint32_t numero, cella;
  };
  std::vector<std::uint32_t> conti = Alloca(ETICHETTA, [&] { return std::vector<std::uint32_t>(c1 - c0); });
  std::int32_t* const x = x_.data();
  std::int32_t* const y = y_.data();
  std::uint32_t* const numeri = numeri_.data();
  const auto NellaBanda = [&](std::uint32_t i) { return static_cast<std::uint32_t>(cella(x[i], y[i]) - c0); };
  // Points already in cell order, as those of one crowded place are, stay
  // where they are; the others are copied from the first one out of order.
  std::uint32_t i = b;
  for (std::uint32_t prima = 0; i < e; ++i) {
    const std::uint32_t c = NellaBanda(i);
    if (c < prima) break;
    ++conti[c];
    prima = c;
  }
  std::vector<Voce> voci;
  if (i < e) {
    Alloca(ETICHETTA, [&] { voci.resize(e - b); });
    for (std::uint32_t j = b; j < i; ++j) voci[j - b] = {x[j], y[j], numeri[j], NellaBanda(j)};
    for (; i < e; ++i) {
      const std::uint32_t c = NellaBanda(i);
      voci[i - b] = {x[i], y[i], numeri[i], c};
      ++conti[c];
    }
  }
  std::uint32_t* const inizi = celle_.data() + c0;
  std::uint32_t p = b;
  for (std::size_t j = 0; j < conti.size(); ++j) {
    inizi[j] = p;
    p += std::exchange(conti[j], p);
  }
  for (const Voce& v : voci) {
    const std::uint32_t d = conti[v.cella]++;
    x[d] = v.x;
    y[d] = v.y;
    numeri[d] = v.numero;
    if (v.numero == 1) uno_ = d;
  }
}

// Every point live, and the bits of every cell with points: each region's
// rows in groups of 64 on each thread, so that no two threads write one
// word of the rows' bits or of the columns', nor, but at a group's ends, one
// line of them.
void Indice::Accendi(unsigned fili) {
  Alloca(ETICHETTA, [&] {
    vivi_.assign(n_ / 64 + 2, 0);
    occupate_.assign(parole_, 0);
  });
  std::fill(vivi_.begin(), vivi_.begin() + static_cast<std::ptrdiff_t>(n_ / 64), ~std::uint64_t{0});
  if (n_ % 64 != 0) vivi_[n_ / 64] = (std::uint64_t{1} << (n_ % 64)) - 1;
  posizioni_ = {x_.data(), y_.data(), vivi_.data()};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> gruppi;
  Alloca(ETICHETTA, [&] {
    for (std::uint32_t k = 0; k < regioni_.size(); ++k) {
      for (std::uint32_t g = 0; g < regioni_[k].parole_colonna; ++g) gruppi.emplace_back(k, g);
    }
  });
  OgniPezzo(gruppi.size(), fili, [&](std::size_t i) {
    const auto [k, g] = gruppi[i];
    const Regione& r = regioni_[k];
    std::uint64_t* const bit_colonne = occupate_.data() + r.colonne + std::size_t{g} * r.larga;
    for (std::uint32_t riga = 64 * g; riga < std::min(64 * g + 64, r.alta); ++riga) {
      const std::uint32_t* s = celle_.data() + CellaIn(r, 0, riga);
      std::uint64_t* const bit_riga = occupate_.data() + r.righe + std::size_t{riga} * r.parole_riga;
      for (std::uint32_t c = 0; c < r.larga; ++c) {
        if (s[c + 1] == s[c]) continue;
        bit_riga[c / 64] |= std::uint64_t{1} << (c % 64);
        bit_colonne[c] |= std::uint64_t{1} << (riga % 64);
      }
    }
  });
}

}  // namespace orvelo
