#include "regioni.hpp"

#include <algorithm>
#include <utility>

namespace orvelo {

namespace {

// The counts of the tiles and their squares summed over any rectangle, from
// sums over the rectangles that start at the grid's corner.
class Somme {
 public:
  Somme(std::span<const std::uint32_t> conti, std::uint32_t larghe, std::uint32_t alte)
      : alte_(alte), punti_((std::size_t{larghe} + 1) * (alte + 1)), quadrati_(punti_.size()) {
    for (std::uint32_t i = 0; i < larghe; ++i) {
      for (std::uint32_t j = 0; j < alte; ++j) {
        const std::uint64_t c = conti[static_cast<std::size_t>(i) * alte + j];
        const std::size_t k = Indice(i + 1, j + 1);
        punti_[k] = c + punti_[Indice(i, j + 1)] + punti_[Indice(i + 1, j)] - punti_[Indice(i, j)];
        quadrati_[k] = static_cast<double>(c) * static_cast<double>(c) + quadrati_[Indice(i, j + 1)] +
                       quadrati_[Indice(i + 1, j)] - quadrati_[Indice(i, j)];
      }
    }
  }
  [[nodiscard]] std::uint64_t Punti(const Rettangolo& r) const {
    return punti_[Indice(r.i1, r.j1)] - punti_[Indice(r.i0, r.j1)] - punti_[Indice(r.i1, r.j0)] +
           punti_[Indice(r.i0, r.j0)];
  }
  [[nodiscard]] double Quadrati(const Rettangolo& r) const {
    return quadrati_[Indice(r.i1, r.j1)] - quadrati_[Indice(r.i0, r.j1)] - quadrati_[Indice(r.i1, r.j0)] +
           quadrati_[Indice(r.i0, r.j0)];
  }

 private:
  [[nodiscard]] std::size_t Indice(std::uint32_t i, std::uint32_t j) const { return std::size_t{i} * (alte_ + 1) + j; }
  std::uint32_t alte_;
  std::vector<std::uint64_t> punti_;
  std::vector<double> quadrati_;
};

Rettangolo Colonna(const Rettangolo& r, std::uint32_t i) { return {i, i + 1, r.j0, r.j1}; }
Rettangolo Riga(const Rettangolo& r, std::uint32_t j) { return {r.i0, r.i1, j, j + 1}; }

// The least rectangle within r that holds all of r's points.
Rettangolo Stringi(const Somme& s, Rettangolo r) {
  while (r.i0 + 1 < r.i1 && s.Punti(Colonna(r, r.i0)) == 0) ++r.i0;
  while (r.i0 + 1 < r.i1 && s.Punti(Colonna(r, r.i1 - 1)) == 0) --r.i1;
  while (r.j0 + 1 < r.j1 && s.Punti(Riga(r, r.j0)) == 0) ++r.j0;
  while (r.j0 + 1 < r.j1 && s.Punti(Riga(r, r.j1 - 1)) == 0) --r.j1;
  return r;
}

// Whether r, drawn tight round its points, stays one region: few points,
// one tile, or tiles even enough that the cells sized for its most crowded
// ones are not too many for the others. The pairs of points that share a
// tile measure the crowding, as counts drawn at random would show it: for
// points spread evenly they number n (n - 1) over the tiles.
bool Intero(const Somme& s, const Rettangolo& r, const Soglie& soglie) {
  const std::uint64_t n = s.Punti(r);
  const auto tessere = static_cast<double>(std::uint64_t{r.i1 - r.i0} * (r.j1 - r.j0));
  if (n <= soglie.pochi || tessere == 1) return true;
  const auto punti = static_cast<double>(n);
  return tessere * (s.Quadrati(r) - punti) <= soglie.disuguaglianza * punti * (punti - 1);
}

// Where a tight rectangle is cut: along x or along y, before tile `dove`.
struct Taglio {
  bool lungo_x;
  std::uint32_t dove;
};

// The longest run of empty lines inside r along one axis, as its start and
// length; a length of 0 when there is none.
template <class Linea>
std::pair<std::uint32_t, std::uint32_t> Vuoto(const Somme& s, std::uint32_t da, std::uint32_t a, Linea linea) {
  std::pair<std::uint32_t, std::uint32_t> migliore{da, 0};
  for (std::uint32_t k = da; k < a;) {
    std::uint32_t fine = k;
    while (fine < a && s.Punti(linea(fine)) == 0) ++fine;
    if (fine - k > migliore.second) migliore = {k, fine - k};
    k = fine + 1;
  }
  return migliore;
}

// The line along one axis that cuts r's points most nearly in half, with a
// line of r on either side.
template <class Linea>
std::uint32_t Meta(const Somme& s, std::uint32_t da, std::uint32_t a, std::uint64_t punti, Linea linea) {
  std::uint32_t migliore = da + 1;
  std::uint64_t prima = 0, scarto = ~std::uint64_t{0};
  for (std::uint32_t k = da + 1; k < a; ++k) {
    prima += s.Punti(linea(k - 1));
    const std::uint64_t d = 2 * prima > punti ? 2 * prima - punti : punti - 2 * prima;
    if (d < scarto) migliore = k, scarto = d;
  }
  return migliore;
}

// Through the middle of the longest empty run of lines, which parts
// crowds from one another; without one, through the middle of the points,
// across the longer side.
Taglio Taglia(const Somme& s, const Rettangolo& r) {
  const auto vx = Vuoto(s, r.i0 + 1, r.i1 - 1, [&](std::uint32_t i) { return Colonna(r, i); });
  const auto vy = Vuoto(s, r.j0 + 1, r.j1 - 1, [&](std::uint32_t j) { return Riga(r, j); });
  if (vx.second > 0 || vy.second > 0) {
    const bool lungo_x = vx.second >= vy.second;
    const auto [inizio, lunghezza] = lungo_x ? vx : vy;
    return {lungo_x, inizio + lunghezza / 2};
  }
  const std::uint64_t punti = s.Punti(r);
  if (r.i1 - r.i0 >= r.j1 - r.j0)
    return {true, Meta(s, r.i0, r.i1, punti, [&](std::uint32_t i) { return Colonna(r, i); })};
  return {false, Meta(s, r.j0, r.j1, punti, [&](std::uint32_t j) { return Riga(r, j); })};
}

}  // namespace

Divisione Dividi(std::span<const std::uint32_t> conti, std::uint32_t larghe, std::uint32_t alte, const Soglie& soglie) {
  const Somme s(conti, larghe, alte);
  Divisione d;
  d.nodi.push_back({{0, larghe, 0, alte}, {NESSUN_NODO, NESSUN_NODO}, NESSUN_NODO});
  std::vector<std::uint32_t> da_fare{0};
  while (!da_fare.empty()) {
    const std::uint32_t k = da_fare.back();
    da_fare.pop_back();
    const Rettangolo r = d.nodi[k].tessere, stretto = Stringi(s, r);
    if (Intero(s, stretto, soglie)) continue;
    const Taglio t = Taglia(s, stretto);
    Rettangolo a = r, b = r;
    (t.lungo_x ? a.i1 : a.j1) = t.dove;
    (t.lungo_x ? b.i0 : b.j0) = t.dove;
    for (const int lato : {0, 1}) {
      const auto figlio = static_cast<std::uint32_t>(d.nodi.size());
      d.nodi[k].figli[static_cast<std::size_t>(lato)] = figlio;
      d.nodi.push_back({lato == 0 ? a : b, {NESSUN_NODO, NESSUN_NODO}, k});
      da_fare.push_back(figlio);
    }
  }
  for (std::uint32_t k = 0; k < d.nodi.size(); ++k) {
    if (d.nodi[k].figli[0] == NESSUN_NODO) d.foglie.push_back(k);
  }
  return d;
}

}  // namespace orvelo
