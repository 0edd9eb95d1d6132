// The picture's canvas, and where each point of the file's plane lands on
// it: the points' bounding box scaled by one factor on both axes (the aspect
// ratio kept) to fit the drawing's square within a margin, centred there,
// with the y axis pointing up as in the file's plane.
#pragma once

#include <cstdint>

#include "punti.hpp"

namespace disegna {

namespace tela {

// The canvas, in pixels: the drawing's square, and below it a band for the
// caption.
inline constexpr int LARGHEZZA = 1000;
inline constexpr int LATO = 1000;
inline constexpr int ALTEZZA = LATO + 40;
// Between the square's edges and the outermost points: room for the dots, the
// ring around point 1 and its label.
inline constexpr int MARGINE = 40;

}  // namespace tela

class Scala {
 public:
  // The scale of the bounding box of `punti`, which holds at least one point.
  // A box without width and height (one place) lands at the square's centre,
  // and one without either on the centre line across it.
  explicit Scala(const orvelo::Punti& punti);

  // The position of a coordinate on the canvas, in pixels from the left and
  // from the top. Both grow with the coordinate's offset from the box's
  // corner, which is formed in 64 bits and converted to double exactly, and
  // with rounding that never reverses an order: distinct coordinates never
  // land in the opposite order.
  [[nodiscard]] double X(std::int32_t x) const { return x0_ + fattore_ * static_cast<double>(std::int64_t{x} - xmin_); }
  [[nodiscard]] double Y(std::int32_t y) const { return y0_ + fattore_ * static_cast<double>(ymax_ - std::int64_t{y}); }

  // The pixels per unit of the file's plane.
  [[nodiscard]] double Fattore() const { return fattore_; }

  // The fewest decimals with which a position, once written, is off by at
  // most an eighth of a unit of the file's plane: from 0 for boxes of up to
  // 230 units to 8 for the whole 32-bit range. Written so, the coordinates of
  // the file are found again exactly by inverting the scale and rounding, and
  // distinct ones stay at least 3 in the last decimal apart.
  [[nodiscard]] int Decimali() const { return decimali_; }

 private:
  std::int64_t xmin_ = 0, ymax_ = 0;
  double fattore_ = 1;
  double x0_ = 0, y0_ = 0;
  int decimali_ = 0;
};

}  // namespace disegna
