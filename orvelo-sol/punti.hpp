// The points of a point file, as the reader hands them to the tour.
#pragma once

#include <cstdint>

#include "vint.hpp"

namespace orvelo {

// Point k has the coordinates x[k], y[k], for k from 1 to x.size(); both
// vectors have the same length.
struct Punti {
  comune::vint x;
  comune::vint y;
};

struct Punto {
  std::int32_t x, y;
};

}  // namespace orvelo
