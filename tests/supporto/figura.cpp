/*
 * Reads an SVG drawing back into numbers and checks it against the points it shows. Leggi goes
 * through the document front to back with one cursor, so the elements must stand in the order it
 * asks for them. ScalaPer works out how coordinates map to the canvas, and VerticiComeIlGiro
 * inverts that mapping to compare the polyline with the oracle's tour. For raster output, Colore
 * samples the pixels that DecodificaPng unpacks. Malformed input is recorded as a test failure and
 * parsing goes on with a fallback value.
 */
#include "figura.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "oracoli.hpp"

namespace figura {
namespace {

// The text of the first element `<nome` at or after `da`, up to its '>', and
// `da` moved past it; empty when there is none.
std::string_view Elemento(std::string_view doc, std::string_view nome, std::size_t& da) {
  std::string apertura = "<";
  apertura += nome;
  for (std::size_t i = doc.find(apertura, da); i != std::string_view::npos; i = doc.find(apertura, i + 1)) {
    const char dopo = doc[i + apertura.size()];
    // The name must end here: a search for "<line" would otherwise stop at "<linearGradient".
    if (dopo != ' ' && dopo != '>' && dopo != '/') continue;
    const std::size_t fine = doc.find('>', i);
    if (fine == std::string_view::npos) break;
    da = fine + 1;
    return doc.substr(i, fine + 1 - i);
  }
  ADD_FAILURE() << "nessun elemento <" << nome;
  // With the cursor at the end, later searches from it fail too instead of matching something out
  // of order.
  da = doc.size();
  return {};
}

std::string Attributo(std::string_view elemento, std::string_view nome) {
  // The leading blank keeps a search for x from matching inside cx="...".
  std::string chiave = " ";
  chiave += nome;
  chiave += "=\"";
  const std::size_t i = elemento.find(chiave);
  if (i == std::string_view::npos) {
    ADD_FAILURE() << "nessun attributo " << nome << " in " << elemento.substr(0, 80);
    return {};
  }
  const std::size_t inizio = i + chiave.size();
  return std::string(elemento.substr(inizio, elemento.find('"', inizio) - inizio));
}

double Numero(const std::string& testo) {
  std::size_t letti = 0;
  double v = 0;
  try {
    v = std::stod(testo, &letti);
  } catch (const std::exception&) {
    letti = 0;
  }
  // The whole text must be a number: "12px" stops after 2 of 4 characters and is reported, though
  // 12 is still returned. Empty text needs its own test, since there both counts are 0.
  if (letti != testo.size() || testo.empty()) ADD_FAILURE() << "non un numero: \"" << testo << "\"";
  return v;
}

Posizione Coppia(std::string_view elemento, std::string_view nx, std::string_view ny) {
  return {Numero(Attributo(elemento, nx)), Numero(Attributo(elemento, ny))};
}

// The text between the element that ends at `da` and the next '<'.
std::string Contenuto(std::string_view doc, std::size_t da) {
  return std::string(doc.substr(da, doc.find('<', da) - da));
}

// "x,y x,y ...": one pair per blank-separated word, a comma inside each.
std::vector<Posizione> Vertici(const std::string& punti) {
  std::vector<Posizione> vertici;
  std::istringstream parole(punti);
  for (std::string parola; parole >> parola;) {
    const std::size_t virgola = parola.find(',');
    if (virgola == std::string::npos) {
      ADD_FAILURE() << "un vertice senza virgola: " << parola;
      continue;
    }
    vertici.push_back({Numero(parola.substr(0, virgola)), Numero(parola.substr(virgola + 1))});
  }
  return vertici;
}

// "Mx yh4Mx yh4...": each dot a segment 4 pixels long from its left edge.
void Puntini(const std::string& d, std::vector<Posizione>& puntini) {
  // For "M10 20h4" the blank is at 3 and the h at 6, which gives x = 10 + 2, the middle of the
  // dot, and y = 20; the next dot starts at 8. In "h40" the left-over 0 would be reported on the
  // next turn, where an M is due.
  for (std::size_t i = 0; i < d.size();) {
    const std::size_t spazio = d.find(' ', i);
    const std::size_t h = d.find('h', i);
    if (d[i] != 'M' || spazio == std::string::npos || h == std::string::npos || d.compare(h, 2, "h4") != 0) {
      ADD_FAILURE() << "un puntino che non è M x yh4: " << d.substr(i, 30);
      return;
    }
    puntini.push_back({Numero(d.substr(i + 1, spazio - i - 1)) + 2, Numero(d.substr(spazio + 1, h - spazio - 1))});
    i = h + 2;
  }
}

}  // namespace

Figura Leggi(const std::string& documento) {
  const std::string_view doc = documento;
  Figura f;
  std::size_t da = 0;
  const std::string_view svg = Elemento(doc, "svg", da);
  f.larghezza = Numero(Attributo(svg, "width"));
  f.altezza = Numero(Attributo(svg, "height"));
  (void)Elemento(doc, "title", da);
  f.titolo = Contenuto(doc, da);
  f.vertici = Vertici(Attributo(Elemento(doc, "polyline", da), "points"));
  const std::string_view linea = Elemento(doc, "line", da);
  f.da = Coppia(linea, "x1", "y1");
  f.a = Coppia(linea, "x2", "y2");
  (void)Elemento(doc, "g", da);
  const std::size_t fine_gruppo = doc.find("</g>", da);
  // The paths of the group add up in one list. Each is read through a cursor of its own, so that
  // `da` stays put until the group is done; a missing path ends the loop, as npos is never below
  // the group's end.
  for (std::size_t p = doc.find("<path", da); p < fine_gruppo; p = doc.find("<path", p + 1)) {
    std::size_t qui = p;
    Puntini(Attributo(Elemento(doc, "path", qui), "d"), f.puntini);
  }
  da = fine_gruppo;
  const std::string_view cerchio = Elemento(doc, "circle", da);
  f.anello = Coppia(cerchio, "cx", "cy");
  f.raggio = Numero(Attributo(cerchio, "r"));
  // Elemento has to run first: it leaves `da` just past the tag, where Contenuto starts. The first
  // text is the label, the second the caption.
  f.etichetta = Coppia(Elemento(doc, "text", da), "x", "y");
  f.testo_etichetta = Contenuto(doc, da);
  (void)Elemento(doc, "text", da);
  f.didascalia = Contenuto(doc, da);
  return f;
}

// The canvas's y grows downwards, so heights are measured from ymax.
Posizione Scala::Su(std::int64_t x, std::int64_t y) const {
  return {static_cast<double>(x0 + fattore * static_cast<long double>(x - xmin)),
          static_cast<double>(y0 + fattore * static_cast<long double>(ymax - y))};
}

// The inverse of Su. A position more than a quarter of a unit from a whole coordinate is refused,
// leaving x and y untouched. Across the full 32-bit range a unit is only about 2e-7 pixels, so
// this also demands enough decimals in the drawing.
bool Scala::Da(Posizione p, std::int64_t& x, std::int64_t& y) const {
  const long double dx = (static_cast<long double>(p.x) - x0) / fattore;
  const long double dy = (static_cast<long double>(p.y) - y0) / fattore;
  const long double rx = std::round(dx), ry = std::round(dy);
  if (std::fabs(dx - rx) > 0.25L || std::fabs(dy - ry) > 0.25L) return false;
  x = xmin + static_cast<std::int64_t>(rx);
  y = ymax - static_cast<std::int64_t>(ry);
  return true;
}

// Needs at least one point; indices start at 1. The longer side fills 920 pixels after a margin of
// 40 and the shorter is centred: x in 0..10 and y in 0..5 give a factor of 92, x0 = 40 and y0 = 40
// + (920 - 460) / 2 = 270. Coincident points have no extent, so the factor is 1 and they land on
// (500, 500).
Scala ScalaPer(const comune::vint& x, const comune::vint& y) {
  Scala s;
  std::int64_t xmin = x[1], xmax = x[1], ymin = y[1], ymax = y[1];
  for (std::size_t k = 1; k <= x.size(); ++k) {
    xmin = std::min<std::int64_t>(xmin, x[k]), xmax = std::max<std::int64_t>(xmax, x[k]);
    ymin = std::min<std::int64_t>(ymin, y[k]), ymax = std::max<std::int64_t>(ymax, y[k]);
  }
  const long double larghezza = xmax - xmin, altezza = ymax - ymin;
  const long double lato = std::max(larghezza, altezza);
  s.fattore = lato == 0 ? 1 : 920 / lato;
  s.x0 = 40 + (920 - s.fattore * larghezza) / 2;
  s.y0 = 40 + (920 - s.fattore * altezza) / 2;
  s.xmin = xmin;
  s.ymax = ymax;
  return s;
}

// The colour as 0xRRGGBB of the pixel containing the point. floor sends -0.5 to -1, outside the
// image, where truncation would give pixel 0.
std::uint32_t Immagine::Colore(double x, double y) const {
  const auto i = static_cast<std::int64_t>(std::floor(x)), j = static_cast<std::int64_t>(std::floor(y));
  if (i < 0 || j < 0 || i >= std::int64_t{larghezza} || j >= std::int64_t{altezza}) {
    ADD_FAILURE() << "fuori dall'immagine: " << x << ", " << y;
    return 0;
  }
  const std::size_t p = (static_cast<std::size_t>(j) * larghezza + static_cast<std::size_t>(i)) * 4;
  EXPECT_EQ(rgba[p + 3], 255) << "trasparente a " << x << ", " << y;
  return (std::uint32_t{rgba[p]} << 16) | (std::uint32_t{rgba[p + 1]} << 8) | rgba[p + 2];
}

Immagine DecodificaPng(const std::string& dati) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Immagine immagine;
  if (png_image_begin_read_from_memory(&png, dati.data(), dati.size()) == 0) {
    ADD_FAILURE() << "non un PNG: " << png.message;
    return immagine;
  }
  // Set before the size is computed, because PNG_IMAGE_SIZE depends on the format. The stride of 0
  // below packs the rows without gaps, as Colore's index expects.
  png.format = PNG_FORMAT_RGBA;
  immagine.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, immagine.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "PNG illeggibile: " << png.message;
    png_image_free(&png);
    return {};
  }
  immagine.larghezza = png.width;
  immagine.altezza = png.height;
  return immagine;
}

// The first executable match in PATH order, or an empty string; empty entries are skipped rather
// than taken as the current directory.
std::string SuPath(const std::string& programma) {
  const char* path = std::getenv("PATH");
  std::istringstream cartelle(path == nullptr ? "" : path);
  for (std::string cartella; std::getline(cartelle, cartella, ':');) {
    const std::filesystem::path p = std::filesystem::path(cartella) / programma;
    if (!cartella.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Compares coordinates, not indices, so coincident points may stand in for each other. Point 1 is
// appended because the polyline closes the tour, hence one vertex more than there are points.
void VerticiComeIlGiro(const comune::vint& x, const comune::vint& y, const Figura& f) {
  const Scala scala = ScalaPer(x, y);
  std::vector<std::uint32_t> ordine = oracolo::Percorso(x, y);
  ordine.push_back(1);
  ASSERT_EQ(f.vertici.size(), x.size() + 1);
  for (std::size_t i = 0; i < f.vertici.size(); ++i) {
    std::int64_t a = 0, b = 0;
    ASSERT_TRUE(scala.Da(f.vertici[i], a, b)) << "vertice " << i << ": " << f.vertici[i].x << "," << f.vertici[i].y;
    ASSERT_EQ(a, x[ordine[i]]) << "vertice " << i;
    ASSERT_EQ(b, y[ordine[i]]) << "vertice " << i;
  }
}

}  // namespace figura
