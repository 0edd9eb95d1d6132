/*
 * Reads an SVG picture of a tour back into numbers by plain text search, computes the scale that
 * such a picture must have, decodes PNG data into pixels and finds programs on PATH. Leggi goes
 * through the document with one cursor, which Elemento moves past each tag it finds, so elements
 * have to be asked for in document order. The small parsers turn attribute text into numbers,
 * points and colours, and report malformed text as a test failure while returning a default or
 * partial value. ScalaPer builds the Scala whose Su maps points to pixels and whose Da maps them
 * back.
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

namespace figura {
namespace {

// The text of the first element `<nome` at or after `da`, up to its '>', and
// `da` moved past it; empty when there is none.
std::string_view Elemento(std::string_view doc, std::string_view nome, std::size_t& da) {
  std::string apertura = "<";
  apertura += nome;
  for (std::size_t i = doc.find(apertura, da); i != std::string_view::npos; i = doc.find(apertura, i + 1)) {
    const char dopo = doc[i + apertura.size()];
    // The name has to end here: a search for "line" must not stop at a longer name that begins
    // with it, such as "linearGradient".
    if (dopo != ' ' && dopo != '>' && dopo != '/') continue;
    const std::size_t fine = doc.find('>', i);
    if (fine == std::string_view::npos) break;
    da = fine + 1;
    return doc.substr(i, fine + 1 - i);
  }
  ADD_FAILURE() << "nessun elemento <" << nome;
  // With the cursor at the end, later searches fail too instead of matching from a stale position,
  // and Contenuto returns empty text.
  da = doc.size();
  return {};
}

std::string Attributo(std::string_view elemento, std::string_view nome) {
  // The leading blank and the trailing =" make the match exact: "x" matches neither cx="5" nor
  // x1="5", and "stroke" does not match stroke-width.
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
  // The whole text must be consumed: "12px" fails the test yet returns 12. Empty text needs its
  // own check, since there zero characters read equals the size.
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

// "Mx yhLMx yhL...": each dot a segment L pixels long from its left edge,
// as wide as the group's stroke.
void Puntini(const std::string& d, double lato, std::vector<Posizione>& puntini) {
  for (std::size_t i = 0; i < d.size();) {
    const std::size_t spazio = d.find(' ', i);
    const std::size_t h = d.find('h', i);
    const std::size_t dopo = h == std::string::npos ? std::string::npos : d.find('M', h);
    const std::size_t fine = dopo == std::string::npos ? d.size() : dopo;
    // The position checks come before the length is parsed, because the substring bounds depend on
    // them. The length is compared exactly, with no tolerance. A bad dot ends the reading, and the
    // dots before it stay.
    if (d[i] != 'M' || spazio == std::string::npos || h == std::string::npos ||
        Numero(d.substr(h + 1, fine - h - 1)) != lato) {
      ADD_FAILURE() << "un puntino che non è M x yh" << lato << ": " << d.substr(i, 30);
      return;
    }
    // The path gives the left end of the segment, so half its length is added to x, while y
    // already runs along the middle of the stroke: "M10 20h2" is a dot centred at (11, 20).
    puntini.push_back(
        {Numero(d.substr(i + 1, spazio - i - 1)) + lato / 2, Numero(d.substr(spazio + 1, h - spazio - 1))});
    i = fine;
  }
}

std::uint32_t Esadecimale(const std::string& colore) {
  if (colore.size() != 7 || colore[0] != '#') {
    ADD_FAILURE() << "non un colore #rrggbb: " << colore;
    return 0;
  }
  return static_cast<std::uint32_t>(std::stoul(colore.substr(1), nullptr, 16));
}

// "Mx yLx yLx yZ": the tip, then the two corners of the base.
Freccia LeggiFreccia(std::string_view elemento) {
  Freccia f;
  f.colore = Esadecimale(Attributo(elemento, "fill"));
  const std::string d = Attributo(elemento, "d");
  std::vector<Posizione> p;
  // Each turn starts on the letter M or L, reads the pair after it and stops on the next letter. A
  // malformed pair leaves the loop early, so the count of three below catches it.
  for (std::size_t i = 0; i < d.size() && d[i] != 'Z';) {
    const std::size_t spazio = d.find(' ', i);
    const std::size_t fine = d.find_first_of("LZ", spazio);
    if (spazio == std::string::npos || fine == std::string::npos) break;
    p.push_back({Numero(d.substr(i + 1, spazio - i - 1)), Numero(d.substr(spazio + 1, fine - spazio - 1))});
    i = fine;
  }
  // The count is tested first, so front and back are never called on an empty string.
  if (p.size() != 3 || d.front() != 'M' || d.back() != 'Z') {
    ADD_FAILURE() << "una freccia che non è M L L Z: " << d;
    return f;
  }
  f.punta = p[0];
  f.ala1 = p[1];
  f.ala2 = p[2];
  return f;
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
  // The dots, the tour's runs of legs and its arrowheads, in three groups:
  // the dots over the tour or under it.
  for (int gruppo = 0; gruppo < 3; ++gruppo) {
    // The groups are told apart by their stroke attribute and not by their position, so the dots
    // may come before or after the tour.
    const std::string_view g = Elemento(doc, "g", da);
    const std::size_t fine_gruppo = doc.find("</g>", da);
    if (g.find(" stroke=\"#222\"") != std::string_view::npos) {
      f.lato_puntino = Numero(Attributo(g, "stroke-width"));
      for (std::size_t p = doc.find("<path", da); p < fine_gruppo; p = doc.find("<path", p + 1)) {
        // Elemento moves the cursor it is given, so it gets a copy; the loop advances p by itself
        // and stops at the group's end.
        std::size_t qui = p;
        Puntini(Attributo(Elemento(doc, "path", qui), "d"), f.lato_puntino, f.puntini);
      }
    } else if (g.find(" stroke=\"none\"") != std::string_view::npos) {
      for (std::size_t p = doc.find("<path", da); p < fine_gruppo; p = doc.find("<path", p + 1)) {
        std::size_t qui = p;
        f.frecce.push_back(LeggiFreccia(Elemento(doc, "path", qui)));
      }
    } else {
      f.spessore = Numero(Attributo(g, "stroke-width"));
      for (std::size_t p = doc.find("<polyline", da); p < fine_gruppo; p = doc.find("<polyline", p + 1)) {
        std::size_t qui = p;
        const std::string_view spezzata = Elemento(doc, "polyline", qui);
        std::vector<Posizione> tratto = Vertici(Attributo(spezzata, "points"));
        if (tratto.empty()) {
          ADD_FAILURE() << "una spezzata vuota";
          continue;
        }
        if (!f.vertici.empty()) {
          // Each run starts where the one before ends.
          EXPECT_EQ(tratto.front().x, f.vertici.back().x);
          EXPECT_EQ(tratto.front().y, f.vertici.back().y);
          // The joint is already the last vertex stored, so it is dropped here, even when the
          // check above has failed.
          tratto.erase(tratto.begin());
        }
        // A first run of k vertices has k - 1 legs; in a later run, its joint removed, each vertex
        // left ends one leg. Two runs of 3 vertices give 2 + 2 colours and 5 vertices. This must
        // come before the vertices are appended, since it tests whether any are stored yet.
        f.colori.insert(f.colori.end(), f.vertici.empty() ? tratto.size() - 1 : tratto.size(),
                        Esadecimale(Attributo(spezzata, "stroke")));
        f.vertici.insert(f.vertici.end(), tratto.begin(), tratto.end());
      }
    }
    da = fine_gruppo;
  }
  const std::string_view fascia = Elemento(doc, "line", da);
  const std::string_view linea = Elemento(doc, "line", da);
  f.da = Coppia(linea, "x1", "y1");
  f.a = Coppia(linea, "x2", "y2");
  EXPECT_EQ(Attributo(linea, "stroke"), "#d22");
  // The ends are compared as written text, so both lines must spell their coordinates alike, not
  // just mean the same numbers.
  EXPECT_EQ(Attributo(fascia, "x1") + " " + Attributo(fascia, "y1") + " " + Attributo(fascia, "x2") + " " +
                Attributo(fascia, "y2"),
            Attributo(linea, "x1") + " " + Attributo(linea, "y1") + " " + Attributo(linea, "x2") + " " +
                Attributo(linea, "y2"));
  const std::string_view cerchio = Elemento(doc, "circle", da);
  f.anello = Coppia(cerchio, "cx", "cy");
  f.raggio = Numero(Attributo(cerchio, "r"));
  // Elemento leaves the cursor just after the opening tag, where Contenuto then reads; the label
  // must be read before the caption, as both are text elements.
  f.etichetta = Coppia(Elemento(doc, "text", da), "x", "y");
  f.testo_etichetta = Contenuto(doc, da);
  (void)Elemento(doc, "text", da);
  f.didascalia = Contenuto(doc, da);
  return f;
}

Posizione Scala::Su(std::int64_t x, std::int64_t y) const {
  // The differences are taken in 64 bits, as they can reach 4294967295. y is measured down from
  // ymax, which puts the highest point at y0.
  return {static_cast<double>(x0 + fattore * static_cast<long double>(x - xmin)),
          static_cast<double>(y0 + fattore * static_cast<long double>(ymax - y))};
}

bool Scala::Da(Posizione p, std::int64_t& x, std::int64_t& y) const {
  const long double dx = (static_cast<long double>(p.x) - x0) / fattore;
  const long double dy = (static_cast<long double>(p.y) - y0) / fattore;
  const long double rx = std::round(dx), ry = std::round(dy);
  // Over the full 32-bit range a unit is about 2.1e-7 pixels, so a quarter of one allows an error
  // of only some 5e-8 pixels. On failure x and y are left untouched.
  if (std::fabs(dx - rx) > 0.25L || std::fabs(dy - ry) > 0.25L) return false;
  x = xmin + static_cast<std::int64_t>(rx);
  y = ymax - static_cast<std::int64_t>(ry);
  return true;
}

Scala ScalaPer(const vint& x, const vint& y) {
  Scala s;
  // The coordinates are indexed from 1 to size(), and at least one point is required, since the
  // first one seeds the box.
  std::int64_t xmin = x[1], xmax = x[1], ymin = y[1], ymax = y[1];
  for (std::size_t k = 1; k <= x.size(); ++k) {
    xmin = std::min<std::int64_t>(xmin, x[k]), xmax = std::max<std::int64_t>(xmax, x[k]);
    ymin = std::min<std::int64_t>(ymin, y[k]), ymax = std::max<std::int64_t>(ymax, y[k]);
  }
  const long double larghezza = xmax - xmin, altezza = ymax - ymin;
  const long double lato = std::max(larghezza, altezza);
  // Coincident points have a box of side 0; the factor 1 avoids dividing by zero here and in Da.
  s.fattore = lato == 0 ? 1 : 920 / lato;
  // Half of the unused room goes on each side. For x from 0 to 10 with every y at 2, the factor is
  // 92, x0 is 40 and y0 is 40 + 920 / 2 = 500.
  s.x0 = 40 + (920 - s.fattore * larghezza) / 2;
  s.y0 = 40 + (920 - s.fattore * altezza) / 2;
  s.xmin = xmin;
  s.ymax = ymax;
  return s;
}

std::uint32_t Immagine::Colore(double x, double y) const {
  // Rounding down, where a cast would truncate toward zero, keeps -0.5 outside the image instead
  // of turning it into pixel 0.
  const auto i = static_cast<std::int64_t>(std::floor(x)), j = static_cast<std::int64_t>(std::floor(y));
  if (i < 0 || j < 0 || i >= std::int64_t{larghezza} || j >= std::int64_t{altezza}) {
    ADD_FAILURE() << "fuori dall'immagine: " << x << ", " << y;
    return 0;
  }
  // Rows follow one another without padding, four bytes a pixel, matching the row stride of 0 that
  // DecodificaPng passes to libpng.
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
  // The format must be set after the header is read and before the buffer is sized, because
  // PNG_IMAGE_SIZE depends on it.
  png.format = PNG_FORMAT_RGBA;
  immagine.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, immagine.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "PNG illeggibile: " << png.message;
    // The begin call succeeded, so libpng may still hold its read state; the partly filled buffer
    // is dropped and an empty image returned.
    png_image_free(&png);
    return {};
  }
  immagine.larghezza = png.width;
  immagine.altezza = png.height;
  return immagine;
}

std::string SuPath(const std::string& programma) {
  const char* path = std::getenv("PATH");
  std::istringstream cartelle(path == nullptr ? "" : path);
  for (std::string cartella; std::getline(cartelle, cartella, ':');) {
    const std::filesystem::path p = std::filesystem::path(cartella) / programma;
    // The first directory with an accessible match wins, in PATH order. Empty entries are skipped,
    // so the current directory is not searched through them.
    if (!cartella.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

}  // namespace figura
