// Work shared among threads. Every thread of the program is started here,
// by the caller of these helpers, and never more at once than the count the
// caller gives: that count is decided once, in main, from the CPUs that the
// process may run on.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include <sched.h>

// The CPUs that the process may run on: its affinity mask, which taskset and
// a container's CPU set restrict; at least 1.
inline unsigned FiliDisponibili() {
  // The mask may be larger than the default cpu_set_t: grow it until the
  // kernel accepts it.
  for (std::size_t cpu = 1024; cpu <= (std::size_t{1} << 20); cpu *= 2) {
    std::vector<unsigned long> maschera(CPU_ALLOC_SIZE(cpu) / sizeof(unsigned long) + 1);
    const std::size_t byte = maschera.size() * sizeof(unsigned long);
    auto* insieme = reinterpret_cast<cpu_set_t*>(maschera.data());
    if (::sched_getaffinity(0, byte, insieme) == 0) {
      return static_cast<unsigned>(std::max(1, CPU_COUNT_S(byte, insieme)));
    }
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

// Runs `lavora` on `quanti` threads, this one among them, and returns once
// every one is done; when no more threads can be had, on those there are.
template <class Lavoro>
void SuPiuFili(std::uint64_t quanti, const Lavoro& lavora) {
  // Its threads are joined when it goes, after this thread's share.
  // cppcheck-suppress variableScope
  std::vector<std::jthread> fili;
  try {
    fili.reserve(static_cast<std::size_t>(quanti));
    while (fili.size() + 1 < quanti) fili.emplace_back(lavora);
  } catch (const std::exception&) {
    // Fewer threads share the same work.
  }
  lavora();
}

// Calls fai(t) for t = 0, 1, 2, ... below `quanti`, on up to `fili` threads
// that take the t in increasing order, until a call returns false: from then
// on no t is handed out, but every t already handed out is still done. The
// pieces done are therefore always 0 to some k, each once, whatever the
// threads' timing.
template <class Fai>
void OgniPezzoFinche(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
  std::atomic<std::size_t> prossimo{0};
  SuPiuFili(std::min<std::uint64_t>(fili, quanti), [&] {
    for (std::size_t t; (t = prossimo.fetch_add(1)) < quanti;) {
      if (!fai(t)) prossimo.store(quanti);
    }
  });
}

// Calls fai(t) once for every t in [0, quanti), on up to `fili` threads that
// take the t in increasing order.
template <class Fai>
void OgniPezzo(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
  OgniPezzoFinche(quanti, fili, [&](std::size_t t) {
    fai(t);
    return true;
  });
}
