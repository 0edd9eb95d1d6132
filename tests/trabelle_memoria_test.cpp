// Every allocation of the square-pairs program fails in turn.
#include <gtest/gtest.h>

#include <string>

#include "coppie.hpp"
#include "file_temporaneo.hpp"
#include "lettore-liste.hpp"
#include "memoria.hpp"
#include "oracoli.hpp"

namespace {

TEST(TrabelleMemoria, CaricaVettoreInteri) {
  const prova::FileTemporaneo f("4 9 16 25 36 49 64 81 100 121 144 169 196 225 256 289 x 1");
  vint V;
  const auto esito = prova::OgniAllocazioneFallita([&] { V = CaricaVettoreInteri(f.nome()); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                "Memoria insufficiente per allocare V!\n",
                                "Memoria insufficiente per allocare il buffer di lettura!\n",
                                std::string(messaggi::MEMORIA),
                            }));
  EXPECT_EQ(V.size(), 16U);
}

TEST(TrabelleMemoria, StampaTrabelle) {
  vint V1, V2;
  for (int i = 0; i < 50; ++i) {
    V1.push_back(i % 9 - 4);
    V2.push_back(i % 17);
  }
  const std::string atteso = oracolo::Trabelle(V1, V2);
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
            V1, V2, [&](std::string_view pezzo) { spazio.append(pezzo); }, 64);
        testo = std::move(spazio);
      });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                "Memoria insufficiente per allocare l'indice dei quadrati!\n",
                                "Memoria insufficiente per allocare il buffer di scrittura!\n",
                            }));
  EXPECT_EQ(testo, atteso);
}

}  // namespace
