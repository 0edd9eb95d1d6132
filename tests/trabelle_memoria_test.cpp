// Every allocation of the square-pairs program fails in turn.
#include <gtest/gtest.h>

#include <string>

#include "coppie.hpp"
#include "file_temporaneo.hpp"
#include "lettore-liste.hpp"
#include "memoria.hpp"
#include "oracoli.hpp"

namespace {

using namespace comune;
using namespace trabelle;

// In one part, and in parts of 8 bytes on four threads.
TEST(TrabelleMemoria, CaricaVettoreInteri) {
  const prova::FileTemporaneo f("4 9 16 25 36 49 64 81 100 121 144 169 196 225 256 289 x 1");
  // No structured binding: clang 14 does not let a lambda capture one.
  for (const auto& caso : {std::pair<unsigned, std::size_t>{1, PARTE}, {4, 8}}) {
    const unsigned fili = caso.first;
    const std::size_t parte = caso.second;
    SCOPED_TRACE(fili);
    vint V;
    const auto esito = prova::OgniAllocazioneFallita([&] { V = CaricaVettoreInteri(f.nome(), fili, 3, parte); });
    EXPECT_GT(esito.allocazioni, 0);
    EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                  "Memoria insufficiente per allocare V!\n",
                                  "Memoria insufficiente per allocare il buffer di lettura!\n",
                                  "Memoria insufficiente!\n",
                              }));
    EXPECT_EQ(V.size(), 16U);
  }
}

// On one thread and on four: the pieces are handed on in order from a ring
// of buffers made before any thread starts.
TEST(TrabelleMemoria, StampaTrabelle) {
  vint V1, V2;
  for (int i = 0; i < 50; ++i) {
    V1.push_back(i % 9 - 4);
    V2.push_back(i % 17);
  }
  const std::string atteso = oracolo::Trabelle(V1, V2);
  for (const unsigned fili : {1U, 4U}) {
    SCOPED_TRACE(fili);
    std::string testo;
    const auto esito = prova::OgniAllocazioneFallita(
        [&] {
          // Room for the whole report made in advance, so that only the
          // routine's own allocations can fail.
          std::string spazio;
          spazio.reserve(atteso.size());
          return spazio;
        },
        [&](std::string spazio) {
          StampaTrabelle(
              V1, V2, fili, [&](std::string_view pezzo) { spazio.append(pezzo); }, 64);
          testo = std::move(spazio);
        });
    EXPECT_GT(esito.allocazioni, 0);
    EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                  "Memoria insufficiente per allocare l'indice dei quadrati!\n",
                                  "Memoria insufficiente per allocare il buffer di scrittura!\n",
                              }));
    EXPECT_EQ(testo, atteso);
  }
}

}  // namespace
