// The tour's pictures as the tests read them: the elements of the SVG
// document that orvelo-disegna writes, their positions as numbers, the scale
// that a picture of given points must have, and a rendered picture's pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vint.hpp"

namespace figura {

struct Posizione {
  double x = 0, y = 0;
};

struct Freccia {
  Posizione punta, ala1, ala2;
  std::uint32_t colore = 0;  // 0xRRGGBB
};

struct Figura {
  double larghezza = 0, altezza = 0;  // the svg element's
  std::string titolo;
  // The open tour's vertices, from point 1 to the last point visited: the
  // polylines' in order, each joint once.
  std::vector<Posizione> vertici;
  std::vector<std::uint32_t> colori;  // each leg's stroke, 0xRRGGBB, in tour order
  double spessore = 0;                // the tour's stroke width
  std::vector<Freccia> frecce;
  Posizione da, a;                 // the dashed leg back to point 1, drawn twice (a pale band under it)
  std::vector<Posizione> puntini;  // the centres of the dots, in document order
  double lato_puntino = 0;
  Posizione anello;  // the ring's centre
  double raggio = 0;
  Posizione etichetta;  // the label's anchor
  std::string testo_etichetta;
  std::string didascalia;
};

// The picture in `documento`. An element or attribute that is missing, or a
// number that does not parse, fails the calling test and leaves the field as
// it is.
Figura Leggi(const std::string& documento);

// The scale that the picture of these points must have: their bounding box
// scaled by one factor into the square from 40 to 960 pixels on both axes,
// centred in it, the y axis pointing up; one place lands at (500, 500).
struct Scala {
  long double fattore = 1, x0 = 0, y0 = 0;
  std::int64_t xmin = 0, ymax = 0;

  [[nodiscard]] Posizione Su(std::int64_t x, std::int64_t y) const;
  // The integer coordinates whose position is `p`, or none when `p` lies
  // farther than a quarter of a unit from every integer.
  [[nodiscard]] bool Da(Posizione p, std::int64_t& x, std::int64_t& y) const;
};
Scala ScalaPer(const vint& x, const vint& y);

// A picture rendered to PNG, as 8-bit RGBA rows.
struct Immagine {
  std::uint32_t larghezza = 0, altezza = 0;
  std::vector<std::uint8_t> rgba;

  // The colour at the pixel covering [x, x + 1) x [y, y + 1), as 0xRRGGBB;
  // fully opaque pixels only (the picture has a background).
  [[nodiscard]] std::uint32_t Colore(double x, double y) const;
};
// The PNG in `dati`; fails the calling test when it is not one.
Immagine DecodificaPng(const std::string& dati);

// The path of `programma` on PATH, or empty.
std::string SuPath(const std::string& programma);

}  // namespace figura
