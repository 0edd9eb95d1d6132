// Point sets of every shape that makes a spatial index or a picture
// stumble: small ranges full of equal distances, coincident points, a few
// sites repeated, points on one line (upright, level and diagonal), a
// lattice, clusters, a crowd beside one far point, a few far places full of
// points, the full 32-bit range and its ends, a small box far from the
// origin; and plain uniform points. Made from a seed, for the index's, the
// tour's and the drawing's tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "punti.hpp"
#include "vint.hpp"

namespace forme {

using comune::vint;

struct Forma {
  const char* nome;
  void (*genera)(std::mt19937&, int, vint&, vint&);
};

inline std::int32_t Uniforme(std::mt19937& gen, std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(a, b)(gen));
}

inline const Forma FORME[] = {
    {"uniforme",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) x.push_back(Uniforme(g, 0, 99999)), y.push_back(Uniforme(g, 0, 99999));
     }},
    {"intervallo piccolo",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const int r = std::uniform_int_distribution<int>(0, 6)(g);
       for (int i = 0; i < n; ++i) x.push_back(Uniforme(g, -r, r)), y.push_back(Uniforme(g, -r, r));
     }},
    {"tutti uguali",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const std::int32_t a = Uniforme(g, -5, 5), b = Uniforme(g, -5, 5);
       for (int i = 0; i < n; ++i) x.push_back(a), y.push_back(b);
     }},
    {"pochi siti ripetuti",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       std::vector<std::pair<std::int32_t, std::int32_t>> siti(std::uniform_int_distribution<std::size_t>(2, 6)(g));
       for (auto& s : siti) s = {Uniforme(g, -1000, 1000), Uniforme(g, -1000, 1000)};
       for (int i = 0; i < n; ++i) {
         const auto& s = siti[std::uniform_int_distribution<std::size_t>(0, siti.size() - 1)(g)];
         x.push_back(s.first), y.push_back(s.second);
       }
     }},
    {"su una retta",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) x.push_back(7), y.push_back(Uniforme(g, -50, 50));
     }},
    {"sulla diagonale",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         const std::int32_t t = Uniforme(g, -100000, 100000);
         x.push_back(t), y.push_back(-t + Uniforme(g, 0, 1));
       }
     }},
    {"reticolo",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const int lato = std::uniform_int_distribution<int>(1, 20)(g);
       for (int i = 0; i < n; ++i) x.push_back(3 * (i % lato)), y.push_back(3 * (i / lato));
       for (std::size_t i = x.size(); i > 1; --i) {  // the lattice in a random order
         const std::size_t j = std::uniform_int_distribution<std::size_t>(1, i)(g);
         std::swap(x[i], x[j]);
         std::swap(y[i], y[j]);
       }
     }},
    {"grappoli",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         const std::int64_t cx = (i % 3) * 100000, cy = (i % 2) * -70000;
         x.push_back(Uniforme(g, cx - 20, cx + 20)), y.push_back(Uniforme(g, cy - 20, cy + 20));
       }
     }},
    // Nearly every point in a small square, and one far off: cells laid out
    // by the range alone would put the whole crowd in one.
    {"folla e un punto lontano",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         if (i == n / 2) {
           x.push_back(2000000000), y.push_back(-2000000000);
         } else {
           x.push_back(Uniforme(g, 0, 300)), y.push_back(Uniforme(g, 0, 300));
         }
       }
     }},
    // A few places far apart, each holding many points: runs longer than
    // the vector loops read at once, seen from the place itself and from
    // 2^24 to 2^31 away.
    {"siti lontani ripetuti",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       std::vector<std::pair<std::int32_t, std::int32_t>> siti(std::uniform_int_distribution<std::size_t>(2, 4)(g));
       for (auto& s : siti) s = {Uniforme(g, -(1 << 29), 1 << 29), Uniforme(g, -(1 << 29), 1 << 29)};
       for (int i = 0; i < n; ++i) {
         const auto& s = siti[std::uniform_int_distribution<std::size_t>(0, siti.size() - 1)(g)];
         x.push_back(s.first), y.push_back(s.second);
       }
     }},
    {"intervallo a 32 bit",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         // Extremes often, so that squares far beyond 2^50 meet.
         const auto estremo = [&] {
           return std::uniform_int_distribution<int>(0, 2)(g) == 0
                      ? Uniforme(g, -2147483648LL, 2147483647LL)
                      : (Uniforme(g, 0, 1) != 0 ? 2147483647 - Uniforme(g, 0, 3) : -2147483647 - 1 + Uniforme(g, 0, 3));
         };
         x.push_back(estremo()), y.push_back(estremo());
       }
     }},
    // Points at almost one distance from point 1, about 2^20, among others
    // spread 2^23 around: their squares, near 2^40, lie closer together than
    // single precision tells apart.
    {"quasi equidistanti",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       x.push_back(0), y.push_back(0);
       for (int i = 1; i < n; ++i) {
         if (i % 3 == 0) {
           x.push_back(Uniforme(g, -(1 << 23), 1 << 23)), y.push_back(Uniforme(g, -(1 << 23), 1 << 23));
           continue;
         }
         const double angolo = std::uniform_real_distribution<double>(0, 6.283185307179586)(g);
         x.push_back(static_cast<std::int32_t>(std::lround(1048576 * std::cos(angolo))));
         y.push_back(static_cast<std::int32_t>(std::lround(1048576 * std::sin(angolo))));
       }
     }},
    // Distances just around 2^25, where distinct squares start to share a
    // double square root.
    {"quadrati vicini a 2^50",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         x.push_back(Uniforme(g, 0, 3) * 33554432 + Uniforme(g, -3, 3));
         y.push_back(Uniforme(g, 0, 3) * 33554432 + Uniforme(g, -3, 3));
       }
     }},
    {"retta orizzontale",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) x.push_back(Uniforme(g, -40, 40)), y.push_back(-3);
     }},
    // Neighbours one unit apart at both ends of the range, where the scale
    // is smallest: they must stay apart, and in order, on the canvas.
    {"estremi a 32 bit",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const auto estremo = [&] {
         return Uniforme(g, 0, 1) != 0 ? 2147483647 - Uniforme(g, 0, 2) : -2147483647 - 1 + Uniforme(g, 0, 2);
       };
       for (int i = 0; i < n; ++i) x.push_back(estremo()), y.push_back(estremo());
     }},
    // A small box far from the origin: the picture works on offsets.
    {"grappolo lontano",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i)
         x.push_back(2147483647 - Uniforme(g, 0, 6)), y.push_back(-2147483648 + Uniforme(g, 0, 3));
     }},
};

// A set of up to `massimo` points of the shape, from the seed.
inline orvelo::Punti Genera(const Forma& forma, std::uint32_t seme, int massimo) {
  std::mt19937 gen(seme);
  orvelo::Punti p;
  forma.genera(gen, Uniforme(gen, 1, massimo), p.x, p.y);
  return p;
}

// The points with these coordinates, point k at x[k - 1], y[k - 1].
inline orvelo::Punti DaValori(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y) {
  orvelo::Punti p;
  for (const auto v : x) p.x.push_back(v);
  for (const auto v : y) p.y.push_back(v);
  return p;
}

}  // namespace forme
