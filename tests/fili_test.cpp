// The thread helpers that every parallel routine goes through: how many
// threads they keep alive at once, the order they hand pieces out in, and
// the count that main takes from the process's CPU affinity.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

#include <sched.h>

#include "fili.hpp"

namespace {

using namespace comune;

// All `quanti` shares run at once, each on a thread of its own, and never
// more than that: every share waits at a barrier that only `quanti` arrivals
// open.
TEST(SuPiuFili, TantiFiliQuantiChiesti) {
  for (const std::uint64_t quanti : {1, 2, 3, 8}) {
    SCOPED_TRACE(quanti);
    std::atomic<int> attivi{0}, massimo{0}, chiamate{0};
    std::barrier incontro(static_cast<std::ptrdiff_t>(quanti));
    std::vector<std::thread::id> chi(quanti);
    SuPiuFili(quanti, [&] {
      const int ora = attivi.fetch_add(1) + 1;
      int m = massimo.load();
      while (ora > m && !massimo.compare_exchange_weak(m, ora)) {
      }
      chi[static_cast<std::size_t>(chiamate.fetch_add(1))] = std::this_thread::get_id();
      incontro.arrive_and_wait();
      attivi.fetch_sub(1);
    });
    EXPECT_EQ(chiamate.load(), static_cast<int>(quanti));
    EXPECT_EQ(massimo.load(), static_cast<int>(quanti));
    std::sort(chi.begin(), chi.end());
    EXPECT_EQ(std::unique(chi.begin(), chi.end()), chi.end()) << "two shares on one thread";
    EXPECT_NE(std::find(chi.begin(), chi.end(), std::this_thread::get_id()), chi.end()) << "the caller took no share";
  }
}

// A piece handed out is done even when a later piece stops the handout
// first, so the pieces done are always the first ones. Piece 0 waits until
// piece 1 has run and stopped the handout; on one thread piece 1 can only
// come after it.
TEST(OgniPezzoFinche, IPezziFattiSonoSempreIPrimi) {
  constexpr std::size_t quanti = 64;
  for (const std::uint64_t fili : {1, 2, 3, 8}) {
    for (int prova = 0; prova < 20; ++prova) {
      SCOPED_TRACE(testing::Message() << fili << " fili, prova " << prova);
      std::array<std::atomic<int>, quanti> fatti{};
      std::latch uno_fatto(1);
      OgniPezzoFinche(quanti, fili, [&](std::size_t t) {
        if (t == 0 && fili > 1) uno_fatto.wait();
        fatti[t].fetch_add(1);
        if (t == 1) uno_fatto.count_down();
        return t != 1;
      });
      std::size_t k = 0;
      while (k < quanti && fatti[k].load() == 1) ++k;
      EXPECT_GE(k, 2U);
      for (std::size_t t = k; t < quanti; ++t) EXPECT_EQ(fatti[t].load(), 0) << "piece " << t;
      if (fili == 1) {
        EXPECT_EQ(k, 2U);
      }
    }
  }
}

TEST(OgniPezzo, OgniPezzoUnaVolta) {
  for (const std::uint64_t fili : {1, 2, 16}) {
    SCOPED_TRACE(fili);
    std::array<std::atomic<int>, 64> fatti{};
    OgniPezzo(fatti.size(), fili, [&](std::size_t t) { fatti[t].fetch_add(1); });
    for (std::size_t t = 0; t < fatti.size(); ++t) EXPECT_EQ(fatti[t].load(), 1) << "piece " << t;
  }
}

// The count follows the affinity mask, as taskset sets it: a thread pinned
// to one CPU, or to two, counts one or two, whatever the machine has.
TEST(FiliDisponibili, ComeLaMascheraDiAffinita) {
  cpu_set_t tutti;
  CPU_ZERO(&tutti);
  ASSERT_EQ(sched_getaffinity(0, sizeof tutti, &tutti), 0);
  EXPECT_EQ(FiliDisponibili(), static_cast<unsigned>(CPU_COUNT(&tutti)));
  std::vector<int> cpu;
  for (int c = 0; c < CPU_SETSIZE && cpu.size() < 2; ++c) {
    if (CPU_ISSET(c, &tutti)) cpu.push_back(c);
  }
  for (std::size_t quante = 1; quante <= cpu.size(); ++quante) {
    SCOPED_TRACE(quante);
    unsigned contati = 0;
    std::thread([&] {
      cpu_set_t scelti;
      CPU_ZERO(&scelti);
      for (std::size_t i = 0; i < quante; ++i) CPU_SET(cpu[i], &scelti);
      if (sched_setaffinity(0, sizeof scelti, &scelti) == 0) contati = FiliDisponibili();
    }).join();
    EXPECT_EQ(contati, quante);
  }
}

}  // namespace
