// trabelle-sol as a user runs it, row by row of its table: both output
// streams byte for byte, and the exit status.
#include <gtest/gtest.h>

#include "processo.hpp"
#include "tabella.hpp"

namespace {

using tabella::Voce;

class TrabelleE2E : public testing::TestWithParam<Voce> {};

TEST_P(TrabelleE2E, StreamsAndStatus) {
  prova::EsegueCome(PROGRAMMA_TRABELLE_SOL, "trabelle-sol", GetParam().riga->inv, *GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Tabella, TrabelleE2E, testing::ValuesIn(tabella::Casi(tabella::Trabelle(), false)),
                         tabella::NomeVoce);

}  // namespace
