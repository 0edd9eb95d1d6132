// The tour's picture in-process: the document read back, with the report
// of the tour's length as its caption, on point sets full of equal
// distances, coincident points, degenerate boxes and the 32-bit extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common.hpp"
#include "figura.hpp"
#include "forme.hpp"
#include "oracoli.hpp"
#include "orvelo-disegna.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace orvelo;
using namespace disegna;

using forme::DaValori;
using forme::Forma;
using forme::FORME;
using forme::Genera;
using prova::FILI;

// The report's line as the caption shows it, without its line break.
std::string Didascalia(const Punti& p) { return DistanzaPercorsa(CalcolaPercorso(p, 1)); }

// The picture read back: the polyline's vertices, mapped back through the
// scale that the picture must have, are the points of the literal scan's
// tour in its order, back to point 1; the last leg, the ring, the dots and
// the texts are where and what they must be.
void VerificaFigura(const Punti& p, const figura::Figura& f) {
  const std::size_t n = p.x.size();
  const figura::Scala scala = figura::ScalaPer(p.x, p.y);
  figura::VerticiComeIlGiro(p.x, p.y, f);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(f.da.x, f.vertici[n - 1].x);
  EXPECT_EQ(f.da.y, f.vertici[n - 1].y);
  EXPECT_EQ(f.a.x, f.vertici[0].x);
  EXPECT_EQ(f.a.y, f.vertici[0].y);
  EXPECT_EQ(f.anello.x, f.vertici[0].x);
  EXPECT_EQ(f.anello.y, f.vertici[0].y);
  EXPECT_EQ(f.testo_etichetta, "1");
  // The dots in file order, each within half a pixel of its point: rounded
  // as the vertices are, or to a hundredth of a pixel.
  ASSERT_EQ(f.puntini.size(), n);
  for (std::size_t k = 1; k <= n; ++k) {
    const figura::Posizione atteso = scala.Su(p.x[k], p.y[k]);
    ASSERT_NEAR(f.puntini[k - 1].x, atteso.x, 0.5 + 1e-9) << "punto " << k;
    ASSERT_NEAR(f.puntini[k - 1].y, atteso.y, 0.5 + 1e-9) << "punto " << k;
  }
  // Independently of the formula: the box fills the square on its longer
  // side, is centred on the other, and stays within the margin.
  const auto [xmin, xmax] = std::ranges::minmax(f.vertici, {}, &figura::Posizione::x);
  const auto [ymin, ymax] = std::ranges::minmax(f.vertici, {}, &figura::Posizione::y);
  EXPECT_NEAR((xmin.x + xmax.x) / 2, 500, 0.5);
  EXPECT_NEAR((ymin.y + ymax.y) / 2, 500, 0.5);
  const double lato = std::max(xmax.x - xmin.x, ymax.y - ymin.y);
  if (lato != 0) {
    EXPECT_NEAR(lato, 920, 0.5);
  }
  EXPECT_GE(xmin.x, 40);
  EXPECT_LE(xmax.x, 960);
  EXPECT_GE(ymin.y, 40);
  EXPECT_LE(ymax.y, 960);
}

TEST(DisegnaPercorso, IlPercorsoDallaFigura) {
  for (const Forma& forma : FORME) {
    SCOPED_TRACE(forma.nome);
    for (std::uint32_t seme = 1; seme <= 25; ++seme) {
      SCOPED_TRACE(seme);
      const Punti p = Genera(forma, seme, 150);
      const figura::Figura f = figura::Leggi(DisegnaPercorso(p, FILI[seme % std::size(FILI)]));
      VerificaFigura(p, f);
      EXPECT_EQ(f.titolo, Didascalia(p));
      EXPECT_EQ(f.didascalia, Didascalia(p));
      EXPECT_EQ(f.larghezza, 1000);
      EXPECT_EQ(f.altezza, 1040);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Boxes without width, height or both: the drawing sits at the centre.
TEST(DisegnaPercorso, FigureDegeneri) {
  const auto vertici = [](const Punti& p) {
    std::vector<std::pair<double, double>> v;
    for (const auto& q : figura::Leggi(DisegnaPercorso(p, 1)).vertici) v.emplace_back(q.x, q.y);
    return v;
  };
  using V = std::vector<std::pair<double, double>>;
  EXPECT_EQ(vertici(DaValori({7}, {-7})), (V{{500, 500}, {500, 500}}));
  EXPECT_EQ(vertici(DaValori({3, 3, 3}, {4, 4, 4})), (V{{500, 500}, {500, 500}, {500, 500}, {500, 500}}));
  // On one line: across the whole square on that line, at the centre across it.
  EXPECT_EQ(vertici(DaValori({0, 10, 5}, {2, 2, 2})), (V{{40, 500}, {500, 500}, {960, 500}, {40, 500}}));
  EXPECT_EQ(vertici(DaValori({-1, -1}, {0, 4})), (V{{500, 960}, {500, 40}, {500, 960}}));
  // The y axis points up: the higher point is drawn nearer the top.
  EXPECT_EQ(vertici(DaValori({0, 1}, {0, 1})), (V{{40, 960}, {960, 40}, {40, 960}}));
}

// Neighbouring coordinates at the ends of the 32-bit range land apart and in
// order, and each is found again from its position.
TEST(DisegnaPercorso, EstremiDistintiEInOrdine) {
  const Punti p = DaValori({-2147483647 - 1, -2147483647, 2147483646, 2147483647},
                           {2147483647, 2147483646, -2147483647, -2147483647 - 1});
  const figura::Figura f = figura::Leggi(DisegnaPercorso(p, 1));
  VerificaFigura(p, f);
  ASSERT_EQ(f.vertici.size(), 5U);
  // The tour: 1, 2 (one unit away), then 3, 4.
  EXPECT_LT(f.vertici[0].x, f.vertici[1].x);
  EXPECT_LT(f.vertici[0].y, f.vertici[1].y);
  EXPECT_LT(f.vertici[2].x, f.vertici[3].x);
  EXPECT_LT(f.vertici[2].y, f.vertici[3].y);
}

// Without even an invocation name, the usage text names the drawing program.
TEST(InterpretaLineaComando, SenzaArgv0NominaIlProgramma) {
  try {
    (void)InterpretaLineaComando({}, "orvelo-disegna");
    ADD_FAILURE() << "accepted an empty command line";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), 1);
    EXPECT_EQ(f.message(),
              "Linea di comando errata!\n"
              "orvelo-disegna nomefile\n"
              "nomefile: file contenente le coordinate\n");
  }
}

}  // namespace
