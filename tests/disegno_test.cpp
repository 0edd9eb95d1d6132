// The tour's picture in-process: the document read back, with the report
// of the tour's length as its caption, on point sets full of equal
// distances, coincident points, degenerate boxes and the 32-bit extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common.hpp"
#include "figura.hpp"
#include "forme.hpp"
#include "oracoli.hpp"
#include "orvelo-disegna.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace orvelo;
using namespace disegna;

using forme::DaValori;
using forme::Forma;
using forme::FORME;
using forme::Genera;
using forme::Uniforme;
using prova::FILI;

// The report's line as the caption shows it, without its line break.
std::string Didascalia(const Punti& p) { return DistanzaPercorsa(CalcolaPercorso(p, 1)); }

// The legs' colours: in runs, each of one colour, at most 64 of them, as
// many as there are legs up to that; and each arrowhead in the middle of a
// leg of its run's colour, pointing the way the tour goes, one on each run
// whose longest leg is long enough to hold it.
void VerificaColoriEFrecce(const figura::Figura& f) {
  const std::size_t tratti = f.vertici.size() - 1;
  ASSERT_EQ(f.colori.size(), tratti);
  std::size_t cambi = 0;
  std::set<std::uint32_t> visti;
  for (std::size_t i = 0; i < tratti; ++i) {
    if (i > 0 && f.colori[i] != f.colori[i - 1]) ++cambi;
    visti.insert(f.colori[i]);
  }
  EXPECT_EQ(visti.size(), cambi + 1) << "a colour comes back after another";
  EXPECT_EQ(visti.size(), std::clamp<std::size_t>(tratti, 1, 64));
  EXPECT_LE(f.frecce.size(), visti.size());
  for (const figura::Freccia& freccia : f.frecce) {
    const double bx = (freccia.ala1.x + freccia.ala2.x) / 2, by = (freccia.ala1.y + freccia.ala2.y) / 2;
    const double mx = (freccia.punta.x + bx) / 2, my = (freccia.punta.y + by) / 2;
    bool trovata = false;
    for (std::size_t i = 0; i < tratti && !trovata; ++i) {
      const figura::Posizione a = f.vertici[i], b = f.vertici[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double tx = freccia.punta.x - bx, ty = freccia.punta.y - by;
      // Within what the vertices' rounding moves a leg: half a pixel at most.
      trovata = f.colori[i] == freccia.colore && std::abs((a.x + b.x) / 2 - mx) < 0.6 &&
                std::abs((a.y + b.y) / 2 - my) < 0.6 && tx * dx + ty * dy > 0 &&
                std::abs(tx * dy - ty * dx) < 0.1 * std::hypot(tx, ty) * std::hypot(dx, dy);
    }
    EXPECT_TRUE(trovata) << "una freccia fuori da ogni tratto: " << freccia.punta.x << "," << freccia.punta.y;
  }
  // Arrowheads 4 + 3 x the line's width long, on runs whose longest leg is
  // three times that (give or take the rounding of the vertices).
  const double lato = 4 + 3 * f.spessore;
  std::size_t lunghe = 0, incerte = 0;
  for (std::size_t i = 0; i < tratti;) {
    double massimo = 0;
    std::size_t j = i;
    for (; j < tratti && f.colori[j] == f.colori[i]; ++j) {
      massimo = std::max(massimo, std::hypot(f.vertici[j + 1].x - f.vertici[j].x, f.vertici[j + 1].y - f.vertici[j].y));
    }
    lunghe += massimo >= 3 * lato + 1 ? 1 : 0;
    incerte += std::abs(massimo - 3 * lato) < 1 ? 1 : 0;
    i = j;
  }
  EXPECT_GE(f.frecce.size(), lunghe);
  EXPECT_LE(f.frecce.size(), lunghe + incerte);
}

// The picture read back: the polylines' vertices, mapped back through the
// scale that the picture must have, are the points of the literal scan's
// tour in its order; the leg back to point 1, the ring, the dots and the
// texts are where and what they must be.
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
  VerificaColoriEFrecce(f);
  // Dots wider than the tour's line, both within their bounds.
  EXPECT_GE(f.lato_puntino, 1);
  EXPECT_LE(f.lato_puntino, 4);
  EXPECT_GE(f.spessore, 0.6);
  EXPECT_LE(f.spessore, 2.5);
  EXPECT_GT(f.lato_puntino, f.spessore);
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
  EXPECT_EQ(vertici(DaValori({7}, {-7})), (V{{500, 500}}));
  EXPECT_EQ(vertici(DaValori({3, 3, 3}, {4, 4, 4})), (V{{500, 500}, {500, 500}, {500, 500}}));
  // On one line: across the whole square on that line, at the centre across it.
  EXPECT_EQ(vertici(DaValori({0, 10, 5}, {2, 2, 2})), (V{{40, 500}, {500, 500}, {960, 500}}));
  EXPECT_EQ(vertici(DaValori({-1, -1}, {0, 4})), (V{{500, 960}, {500, 40}}));
  // The y axis points up: the higher point is drawn nearer the top.
  EXPECT_EQ(vertici(DaValori({0, 1}, {0, 1})), (V{{40, 960}, {960, 40}}));
}

// Neighbouring coordinates at the ends of the 32-bit range land apart and in
// order, and each is found again from its position.
TEST(DisegnaPercorso, EstremiDistintiEInOrdine) {
  const Punti p = DaValori({-2147483647 - 1, -2147483647, 2147483646, 2147483647},
                           {2147483647, 2147483646, -2147483647, -2147483647 - 1});
  const figura::Figura f = figura::Leggi(DisegnaPercorso(p, 1));
  VerificaFigura(p, f);
  ASSERT_EQ(f.vertici.size(), 4U);
  // The tour: 1, 2 (one unit away), then 3, 4.
  EXPECT_LT(f.vertici[0].x, f.vertici[1].x);
  EXPECT_LT(f.vertici[0].y, f.vertici[1].y);
  EXPECT_LT(f.vertici[2].x, f.vertici[3].x);
  EXPECT_LT(f.vertici[2].y, f.vertici[3].y);
}

// The document grows linearly with the points: from 10^3 to 10^4 uniform
// points and from 10^4 to 10^5, about as many bytes for each point more,
// the runs of colour, the arrowheads and the legend a fixed cost.
TEST(DisegnaPercorso, DimensioneLineare) {
  std::vector<double> dimensioni;
  for (const int n : {1000, 10000, 100000}) {
    SCOPED_TRACE(n);
    std::mt19937 g(static_cast<std::uint32_t>(n));
    Punti p;
    for (int i = 0; i < n; ++i) p.x.push_back(Uniforme(g, 0, 99999999)), p.y.push_back(Uniforme(g, 0, 99999999));
    const std::string documento = DisegnaPercorso(p, 4);
    dimensioni.push_back(static_cast<double>(documento.size()));
    const figura::Figura f = figura::Leggi(documento);
    EXPECT_EQ(f.colori.size(), static_cast<std::size_t>(n - 1));
    EXPECT_LE(f.frecce.size(), 64U);
  }
  const double primi = (dimensioni[1] - dimensioni[0]) / 9000, poi = (dimensioni[2] - dimensioni[1]) / 90000;
  // A few bytes less a point where the dots' side is written shorter.
  EXPECT_LT(poi, primi * 1.05) << primi << " " << poi;
  EXPECT_GT(poi, primi * 0.8) << primi << " " << poi;
  EXPECT_LT(primi, 50);
}

// Without even an invocation name, the usage text names the drawing program,
// as the table's run without arguments shows it.
TEST(InterpretaLineaComando, SenzaArgv0NominaIlProgramma) {
  const prova::Atteso& atteso = *tabella::RigaDi(tabella::Orvelo(), "nessun argomento").secondo;
  try {
    (void)InterpretaLineaComando({}, "orvelo-disegna");
    ADD_FAILURE() << "accepted an empty command line";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), atteso.status);
    EXPECT_EQ(f.message(), atteso.err);
  }
}

}  // namespace
