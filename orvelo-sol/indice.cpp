// The tour's step: the nearest point among the 3 x 3 cells around the
// query, the removal of the points visited, and where a point sits.
#include <algorithm>
#include <bit>

#include "anticipo.hpp"
#include "common.hpp"
#include "indice.hpp"
#include "vie.hpp"

namespace orvelo {

namespace {

// The bits below n, for n up to 64.
constexpr std::uint64_t Bassi(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

}  // namespace

// Asks the memory ahead for what the next steps from the cell of p will
// read: the rows two below and two above it, five cells wide, whose points
// the next block reads when the tour moves on by a cell, and the starts of
// the rows three away. The step would otherwise wait on one miss after
// another.
[[gnu::always_inline]] inline void Indice::Anticipa(const Posto& p) const {
  const Regione& r = regioni_[p.regione];
  const std::uint32_t* basso = celle_.data() + r.prima + (p.cy - 2) * r.larga + p.cx - 2;
  const std::uint32_t* alto = basso + 4 * r.larga;
  for (const std::uint32_t pos : {basso[0], basso[5], alto[0], alto[5]}) {
    Anticipo(x_.data() + pos);
    Anticipo(y_.data() + pos);
  }
  Anticipo(vivi_.data() + basso[0] / 64);
  Anticipo(vivi_.data() + alto[0] / 64);
  const std::uint32_t sotto = p.cy > 2 ? p.cy - 3 : 0, sopra = std::min(p.cy + 3, r.alta - 1);
  for (const std::uint32_t riga : {sotto, sopra}) {
    const std::uint32_t* inizi = celle_.data() + r.prima + riga * r.larga + p.cx - 2;
    Anticipo(inizi);
    Anticipo(inizi + 5);
  }
}

// Whether no point of a cell is live.
inline bool Indice::Vuota(std::size_t cella) const {
  const std::size_t b = celle_[cella], e = celle_[cella + 1];
  std::uint64_t vivi = BitDa(vivi_.data(), b) & Bassi(e - b);
  for (std::size_t i = b + 64; i < e; i += 64) vivi |= BitDa(vivi_.data(), i) & Bassi(e - i);
  return vivi == 0;
}

// One point fewer in region r and in every node above it.
inline void Indice::Conta(const Regione& r) {
  for (std::uint32_t k = r.ramo; k != NESSUN_NODO; k = rami_[k].padre) --rami_[k].vivi;
}

inline void Indice::Togli(const Posto& p) {
  vivi_[p.pos / 64] &= ~(std::uint64_t{1} << (p.pos % 64));
  Conta(regioni_[p.regione]);
}

// Clears the bits of p's cell once none of its points is live; the words
// are written either way, which costs less than a branch that the processor
// could not foresee.
inline void Indice::Spegni(const Posto& p) {
  const Regione& r = regioni_[p.regione];
  const auto vuota = static_cast<std::uint64_t>(Vuota(r.prima + std::size_t{p.cy} * r.larga + p.cx));
  occupate_[r.righe + std::size_t{p.cy} * r.parole_riga + p.cx / 64] &= ~(vuota << (p.cx % 64));
  occupate_[r.colonne + std::size_t{p.cy / 64} * r.larga + p.cx] &= ~(vuota << (p.cy % 64));
}

// The nearest point among the 3 x 3 cells around q, when it is nearer than
// every point outside them; and the positions of its cell. Otherwise the
// best among them goes to the wider search, with whether q lies in da's
// cell and whether the block was read. The tour's steps always start from
// q's own cell, which the others check.
template <bool Giro>
[[gnu::always_inline]] inline bool Indice::NelBlocco(Punto q, const Posto& da, Posto& trovato, Ricerca& ricerca,
                                                     std::uint32_t (&cella)[2]) const {
  const Regione& r = regioni_[da.regione];
  const std::int64_t fx = q.x - (r.x0 + (std::int64_t{da.cx} - BORDO) * r.w);
  const std::int64_t fy = q.y - (r.y0 + (std::int64_t{da.cy} - BORDO) * r.h);
  ricerca.dentro = Giro || (fx >= 0 && fx < r.w && fy >= 0 && fy < r.h && da.cx >= BORDO && da.cy >= BORDO &&
                            da.cx + BORDO < r.larga && da.cy + BORDO < r.alta);
  if (!ricerca.dentro || !r.blocco3) return false;
  // The three rows of the block, each a run of three cells.
  const std::uint32_t* s = celle_.data() + r.prima + (da.cy - 1) * r.larga + da.cx - 1;
  const std::uint32_t* const s1 = s + r.larga;
  const std::uint32_t* const s2 = s1 + r.larga;
  if (std::max({s[3] - s[0], s1[3] - s1[0], s2[3] - s2[0]}) > RIGA) [[unlikely]] {
    return false;
  }
  const Vicino v = scansioni_.blocco(posizioni_, numeri_.data(), {s, r.larga, 3, 3}, q);
  ricerca.blocco = true;
  if (v.chiave == vie::NESSUNA) return false;
  ricerca.migliore = {v.chiave, v.pos};
  const auto limite = static_cast<std::uint64_t>(Margine(r, q, da.cx, da.cy, fx, fy, 1));
  if (limite * limite <= v.chiave) [[unlikely]] {
    return false;
  }
  const std::uint32_t* t = s + v.riga * r.larga;
  const auto colonna = static_cast<std::uint32_t>(v.pos >= t[1]) + static_cast<std::uint32_t>(v.pos >= t[2]);
  trovato = {da.regione, da.cx - 1 + colonna, da.cy - 1 + v.riga, v.pos};
  cella[0] = t[colonna];
  cella[1] = t[colonna + 1];
  return true;
}

void Indice::Rimuovi(const Posto& p) {
  Togli(p);
  Spegni(p);
}

Posto Indice::Cerca(Punto q, const Posto& da) const {
  if (n_ == 0) return {};
  Posto trovato;
  Ricerca ricerca;
  std::uint32_t cella[2];
  if (!NelBlocco<false>(q, da, trovato, ricerca, cella)) trovato = CercaOvunque(q, da, ricerca);
  Anticipa(trovato);
  return trovato;
}

Posto Indice::Avanza(Punto q, const Posto& da) {
  Posto trovato;
  Ricerca ricerca;
  std::uint32_t cella[2];
  if (NelBlocco<true>(q, da, trovato, ricerca, cella)) [[likely]] {
    // Removed here, where its cell is known: cleared, with the cell's bits
    // once the cell has no live point.
    Anticipa(trovato);
    if (ricerca.migliore.chiave == 0) return trovato;
    vivi_[trovato.pos / 64] &= ~(std::uint64_t{1} << (trovato.pos % 64));
    const auto vuota = static_cast<std::uint64_t>((BitDa(vivi_.data(), cella[0]) & Bassi(cella[1] - cella[0])) == 0);
    const Regione& r = regioni_[trovato.regione];
    occupate_[r.righe + std::size_t{trovato.cy} * r.parole_riga + trovato.cx / 64] &= ~(vuota << (trovato.cx % 64));
    occupate_[r.colonne + std::size_t{trovato.cy / 64} * r.larga + trovato.cx] &= ~(vuota << (trovato.cy % 64));
    if (!r.sola) Conta(r);
    return trovato;
  }
  trovato = CercaOvunque(q, da, ricerca);
  Anticipa(trovato);
  if (x_[trovato.pos] != q.x || y_[trovato.pos] != q.y) Rimuovi(trovato);
  return trovato;
}

// The cell that holds q in region k, or where the region's grid comes
// nearest to q; `dentro` says which.
Posto Indice::Localizza(Punto q, std::uint32_t k, bool& dentro) const {
  const Regione& r = regioni_[k];
  const auto Su = [](std::int64_t v, std::int64_t v0, std::int64_t lato, std::uint32_t celle, const Reciproco& reciproco,
                     bool& dentro_qui) {
    const std::int64_t ultimo = v0 + std::int64_t{celle - 2 * BORDO} * lato - 1;
    dentro_qui = v >= v0 && v <= ultimo;
    if (v < v0) return BORDO;
    if (v > ultimo) return celle - BORDO - 1;
    return BORDO + reciproco(static_cast<std::uint32_t>(v - v0));
  };
  bool dentro_x = false, dentro_y = false;
  const std::uint32_t cx = Su(q.x, r.x0, r.w, r.larga, r.rx, dentro_x);
  const std::uint32_t cy = Su(q.y, r.y0, r.h, r.alta, r.ry, dentro_y);
  dentro = dentro_x && dentro_y;
  return {k, cx, cy, 0};
}

Posto Indice::PostoDi(std::size_t pos) const {
  const auto regione = static_cast<std::uint32_t>(
      std::upper_bound(regioni_.begin() + 1, regioni_.end(), pos,
                       [&](std::size_t p, const Regione& r) { return p < celle_[r.prima]; }) -
      regioni_.begin() - 1);
  bool dentro = false;
  Posto p = Localizza(At(pos), regione, dentro);
  p.pos = static_cast<std::uint32_t>(pos);
  return p;
}

Posto Indice::Trova(std::uint32_t numero) const {
  return PostoDi(static_cast<std::size_t>(std::find(numeri_.begin(), numeri_.end(), numero) - numeri_.begin()));
}

void Indice::Raccogli(Punto q, std::vector<std::uint32_t>& numeri) {
  if (n_ == 0) return;
  const std::uint32_t k = RegioneDi(q.x, q.y);
  if (k == NESSUNA) return;
  bool dentro = false;
  Posto p = Localizza(q, k, dentro);
  if (!dentro) return;
  const Regione& r = regioni_[k];
  const std::size_t cella = r.prima + std::size_t{p.cy} * r.larga + p.cx;
  bool tolto = false;
  for (std::size_t i = celle_[cella]; i < celle_[cella + 1]; ++i) {
    if (Vivo(vivi_.data(), i) && x_[i] == q.x && y_[i] == q.y) {
      comune::Alloca(ETICHETTA, [&] { numeri.push_back(numeri_[i]); });
      p.pos = static_cast<std::uint32_t>(i);
      Togli(p);
      tolto = true;
    }
  }
  if (tolto) Spegni(p);
}

Punti Indice::Restituisci() && {
  // The grid keeps the coordinates in cell order: each point goes back to
  // its number.
  Punti punti{comune::vint::DaScrivere(n_), comune::vint::DaScrivere(n_)};
  for (std::size_t pos = 0; pos < n_; ++pos) {
    punti.x[numeri_[pos]] = x_[pos];
    punti.y[numeri_[pos]] = y_[pos];
  }
  return punti;
}

}  // namespace orvelo
