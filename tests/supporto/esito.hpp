// A reading's outcome as one line of text, so that two readings compare in
// one expectation that shows both: what was read, or the failure's status
// and message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common.hpp"
#include "vint.hpp"

namespace prova {

// What `leggi` returns, or the status and message of the failure it throws.
template <class Leggi>
std::string Esito(const Leggi& leggi) {
  try {
    return leggi();
  } catch (const comune::Failure& f) {
    return std::to_string(f.status()) + " " + f.message();
  }
}

// Values as "4 9 16 ".
inline std::string Valori(const comune::vint& v) {
  std::string testo;
  for (const std::int32_t x : v.values()) testo += std::to_string(x) + " ";
  return testo;
}

// Points as "0,0 3,4 ".
inline std::string Coppie(const comune::vint& x, const comune::vint& y) {
  std::string testo;
  for (std::size_t k = 1; k <= x.size(); ++k) testo += std::to_string(x[k]) + "," + std::to_string(y[k]) + " ";
  return testo;
}

}  // namespace prova
