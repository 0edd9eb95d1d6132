#include "distanza.hpp"

#include <limits>

namespace orvelo {

double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const u128 q = Quadrato(std::int64_t{x2} - x1, std::int64_t{y2} - y1);
  // The same rounding either way; the narrow conversion is much cheaper.
  if (q <= static_cast<u128>(std::numeric_limits<std::int64_t>::max())) {
    return std::sqrt(static_cast<double>(static_cast<std::int64_t>(q)));
  }
  return std::sqrt(static_cast<double>(q));
}

}  // namespace orvelo
