// How long a load takes that waits on the one before it, by the size of the
// memory it ranges over: a walk round a random cycle of cache lines. A step
// of the tour waits on such loads, while the bare scan streams through its
// file, so the two answer differently to a machine whose caches are shared
// and whose memory is far: these figures say which kind of machine a run
// had.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr std::size_t PAROLE_LINEA = 64 / sizeof(std::uint64_t);

// Nanoseconds a load over a cycle of `byte` bytes, one load a cache line.
double Latenza(std::size_t byte) {
  const std::size_t linee = byte / 64;
  std::vector<std::uint64_t> ordine(linee);
  std::iota(ordine.begin(), ordine.end(), std::uint64_t{0});
  std::shuffle(ordine.begin(), ordine.end(), std::mt19937_64(1));
  std::vector<std::uint64_t> prossima(linee * PAROLE_LINEA);
  for (std::size_t i = 0; i < linee; ++i) prossima[ordine[i] * PAROLE_LINEA] = ordine[(i + 1) % linee] * PAROLE_LINEA;
  std::uint64_t p = ordine[0] * PAROLE_LINEA;
  const auto Cammina = [&](std::size_t passi) {
    for (std::size_t i = 0; i < passi; ++i) p = prossima[p];
  };
  constexpr std::size_t PASSI = std::size_t{1} << 22;
  Cammina(std::min(linee, PASSI));  // what the caches can hold of the cycle is in them
  const auto inizio = std::chrono::steady_clock::now();
  Cammina(PASSI);
  const auto fine = std::chrono::steady_clock::now();
  if (p >= prossima.size()) std::abort();  // uses the walk's end, so that the walk is kept
  return std::chrono::duration<double, std::nano>(fine - inizio).count() / PASSI;
}

}  // namespace

int main() {
  constexpr std::size_t MIB = std::size_t{1} << 20;
  std::printf(
      "a dependent load takes %.1f ns within 512 KiB, %.1f within 2 MiB, %.1f within 32 MiB, %.1f within 512 MiB\n",
      Latenza(MIB / 2), Latenza(2 * MIB), Latenza(32 * MIB), Latenza(512 * MIB));
  return 0;
}
