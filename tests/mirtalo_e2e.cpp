// Both builds of the move counter as a user runs them, row by row of their
// table: each row gives what the solution build and the exercise build must
// print on both streams, and their exit statuses.
#include <gtest/gtest.h>

#include "processo.hpp"
#include "tabella.hpp"

namespace {

using tabella::Voce;

class MirtaloSolE2E : public testing::TestWithParam<Voce> {};
class MirtaloE2E : public testing::TestWithParam<Voce> {};

TEST_P(MirtaloSolE2E, StreamsAndStatus) {
  prova::EsegueCome(PROGRAMMA_MIRTALO_SOL, "mirtalo-sol", GetParam().riga->inv, *GetParam().atteso);
}
TEST_P(MirtaloE2E, StreamsAndStatus) {
  prova::EsegueCome(PROGRAMMA_MIRTALO, "mirtalo", GetParam().riga->inv, *GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Tabella, MirtaloSolE2E, testing::ValuesIn(tabella::Casi(tabella::Mirtalo(), false)),
                         tabella::NomeVoce);
INSTANTIATE_TEST_SUITE_P(Tabella, MirtaloE2E, testing::ValuesIn(tabella::Casi(tabella::Mirtalo(), true)),
                         tabella::NomeVoce);

}  // namespace
