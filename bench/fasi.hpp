// What the programs that time a program's phases share: the thread count
// they run at, and the seconds between two instants.
#pragma once

#include <chrono>
#include <cstdlib>

#include "fili.hpp"

namespace fasi {

using Orologio = std::chrono::steady_clock;

inline double Secondi(Orologio::time_point a, Orologio::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The thread count that argv[k] gives, or without it the affinity mask's
// count, as the program itself takes it.
inline unsigned Fili(int argc, char* argv[], int k) {
  return argc > k ? static_cast<unsigned>(std::atoi(argv[k])) : comune::FiliDisponibili();
}

}  // namespace fasi
