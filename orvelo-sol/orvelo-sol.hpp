// The tour-length program: reads a file of points with integer coordinates
// and measures the closed tour that starts at point 1, always moves on to the
// nearest point not yet visited (the lowest number among equally near ones)
// and finally returns to point 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common.hpp"

// Point k has the coordinates x[k], y[k], for k from 1 to x.size(); both
// vectors have the same length.
struct Punti {
  vint x;
  vint y;
};

// The point file's name, the one argument; a wrong command line fails with
// the message and the usage text.
std::string InterpretaLineaComando(std::span<const char* const> argv);

// The usage text for the invocation name `comando`.
std::string StampaIstruzioni(std::string_view comando);

// Reads the count N and then N pairs of coordinates; whatever follows the
// N-th pair is not read. `blocco` is the size of the reads. A regular file
// longer than `parte` bytes after the count is read in parts of that size on
// as many threads as the machine runs at once, with the same outcome.
inline constexpr std::size_t PARTE = std::size_t{4} << 20;
Punti CaricaPunti(const std::string& NomeFile, std::size_t blocco = LettoreBlocchi::BLOCCO,
                  std::size_t parte = PARTE);

// The Euclidean distance: the squared distance formed exactly, converted to
// double, then square-rooted.
double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The length of the nearest-neighbour tour through the points, legs summed in
// tour order with the leg back to point 1 last. Takes the vectors over so
// that their storage can serve the search.
double CalcolaPercorso(vint x, vint y);

// The point numbers in tour order, point 1 first; none for no points.
std::vector<std::uint32_t> OrdinePercorso(vint x, vint y);

namespace messaggi {

inline Failure ConteggioMancante(std::string_view nome) {
  return {EXIT_FILEFORMAT, "Il file " + std::string(nome) + " non inizia con il numero dei punti!\n"};
}
inline Failure ConteggioFuoriIntervallo(std::string_view nome) {
  return {EXIT_FILEFORMAT,
          "Numero dei punti fuori dall'intervallo a 32 bit nel file " + std::string(nome) + "!\n"};
}
inline Failure ConteggioMinoreDiUno(std::string_view nome) {
  return {EXIT_FILEFORMAT, "Il numero dei punti nel file " + std::string(nome) + " è minore di 1!\n"};
}
inline Failure PuntiMancanti(std::string_view nome, std::int32_t Num) {
  return {EXIT_FILEFORMAT, "Il file " + std::string(nome) + " contiene meno dei " + std::to_string(Num) +
                               " punti dichiarati!\n"};
}
inline Failure CoordinataNonIntera(std::string_view nome, std::int64_t punto) {
  return {EXIT_FILEFORMAT,
          "Coordinata non intera al punto " + std::to_string(punto) + " del file " + std::string(nome) + "!\n"};
}
inline Failure CoordinataFuoriIntervallo(std::string_view nome, std::int64_t punto) {
  return {EXIT_FILEFORMAT, "Coordinata fuori dall'intervallo a 32 bit al punto " + std::to_string(punto) +
                               " del file " + std::string(nome) + "!\n"};
}

}  // namespace messaggi
