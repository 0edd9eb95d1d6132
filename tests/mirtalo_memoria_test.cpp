// Every allocation of the move counter fails in turn: the name it keeps and
// the read buffer are all it allocates.
#include <gtest/gtest.h>

#include <string>

#include "file_temporaneo.hpp"
#include "memoria.hpp"
#include "mirtalo-sol.hpp"

namespace {

using namespace comune;
using namespace mirtalo;

TEST(MirtaloMemoria, ContaMosseValide) {
  const prova::FileTemporaneo f("A1-H8 A1-A1 C1-A3\nD4-E5 D4xC3 B2:A1\n");
  std::int64_t contate = -1;
  const auto esito = prova::OgniAllocazioneFallita([&] {
    Mossa M{};
    contate = ContaMosseValide(M, f.nome());
  });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                "Memoria insufficiente per allocare il buffer di lettura!\n",
                                "Memoria insufficiente!\n",
                            }));
  EXPECT_EQ(contate, 5);
}

}  // namespace
