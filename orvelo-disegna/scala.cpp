#include "scala.hpp"

#include <algorithm>

namespace disegna {

using namespace orvelo;

Scala::Scala(const Punti& punti) {
  const auto [xmin, xmax] = std::ranges::minmax(punti.x.values());
  const auto [ymin, ymax] = std::ranges::minmax(punti.y.values());
  xmin_ = xmin;
  ymax_ = ymax;
  // Up to 2^32 - 1 each: exact in 64 bits and in a double.
  const auto larghezza = static_cast<double>(std::int64_t{xmax} - xmin);
  const auto altezza = static_cast<double>(std::int64_t{ymax} - ymin);
  constexpr double area = tela::LATO - 2 * tela::MARGINE;
  const double estensione = std::max(larghezza, altezza);
  // A single place has no extent to fit: any factor leaves it at the centre.
  fattore_ = estensione == 0 ? 1 : area / estensione;
  x0_ = tela::MARGINE + (area - fattore_ * larghezza) / 2;
  y0_ = tela::MARGINE + (area - fattore_ * altezza) / 2;
  // Half a unit of the last decimal, at most an eighth of a unit of the
  // plane: 10^-d <= fattore / 4.
  double passo = 1;
  while (passo > fattore_ / 4) {
    passo /= 10;
    ++decimali_;
  }
}

}  // namespace disegna
