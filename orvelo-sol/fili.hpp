// Work shared among threads: numbered pieces handed out in increasing order.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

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
void OgniTrattoFinche(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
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
void OgniTratto(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
  OgniTrattoFinche(quanti, fili, [&](std::size_t t) {
    fai(t);
    return true;
  });
}
