#include "orvelo-sol.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 u128;

// One coordinate of point `punto`; the end of the file before it means that
// the file holds fewer than the declared points.
std::int32_t LeggiCoordinata(LettoreBlocchi& in, std::int32_t Num, std::size_t punto) {
  std::int32_t v = 0;
  switch (LeggiIntero(in, v)) {
    case Conversione::Valore:
      return v;
    case Conversione::Fine:
      throw messaggi::PuntiMancanti(in.nome(), Num);
    case Conversione::FuoriIntervallo:
      throw messaggi::CoordinataFuoriIntervallo(in.nome(), static_cast<std::int64_t>(punto));
    case Conversione::NonIntero:
      break;
  }
  throw messaggi::CoordinataNonIntera(in.nome(), static_cast<std::int64_t>(punto));
}

}  // namespace

std::string StampaIstruzioni(std::string_view comando) {
  return std::string(comando) + " nomefile\nnomefile: file contenente le coordinate\n";
}

std::string InterpretaLineaComando(std::span<const char* const> argv) {
  if (argv.size() != 2) {
    const std::string_view comando = argv.empty() ? "orvelo-sol" : argv[0];
    throw Failure(EXIT_COMMANDLINE, std::string(messaggi::LINEA_COMANDO) + StampaIstruzioni(comando));
  }
  return CopiaNome(argv[1], EXIT_COMMANDLINE);
}

Punti CaricaPunti(const std::string& NomeFile, std::size_t blocco) {
  LettoreBlocchi in(NomeFile, blocco);
  std::int32_t Num = 0;
  switch (LeggiIntero(in, Num)) {
    case Conversione::Valore:
      break;
    case Conversione::FuoriIntervallo:
      throw messaggi::ConteggioFuoriIntervallo(NomeFile);
    case Conversione::Fine:
    case Conversione::NonIntero:
      throw messaggi::ConteggioMancante(NomeFile);
  }
  if (Num < 1) throw messaggi::ConteggioMinoreDiUno(NomeFile);
  const auto n = static_cast<std::size_t>(Num);

  // Every number after the count takes at least two bytes (a blank or a sign,
  // and a digit), so a pair takes four: a count that the file cannot hold
  // fails before anything is allocated for it.
  const auto rimanenti = in.Rimanenti();
  if (rimanenti && *rimanenti / 4 < n) throw messaggi::PuntiMancanti(NomeFile, Num);

  // A regular file has just been shown to hold room for every pair; from a
  // pipe the vectors grow with the pairs that actually arrive.
  const std::size_t riserva = rimanenti ? n : std::min<std::size_t>(n, std::size_t{1} << 16);
  Punti punti;
  Alloca("*px", [&] { punti.x.reserve(riserva); });
  Alloca("*pyfs", [&] { punti.y.reserve(riserva); });
  for (std::size_t k = 1; k <= n; ++k) {
    const std::int32_t cx = LeggiCoordinata(in, Num, k);
    const std::int32_t cy = LeggiCoordinata(in, Num, k);
    Alloca("*px", [&] { punti.x.push_back(cx); });
    Alloca("*pyfs", [&] { punti.y.push_back(cy); });
  }
  return punti;
}

double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Each difference needs 33 bits and the sum of the squares 65.
  const auto dx = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(x2) - x1));
  const auto dy = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(y2) - y1));
  const u128 quadrato = static_cast<u128>(dx * dx) + static_cast<u128>(dy * dy);
  return std::sqrt(static_cast<double>(quadrato));
}

double CalcolaPercorso(vint x, vint y) {
  const std::size_t Num = x.size();
  auto Visited = Alloca("Visited", [&] { return std::vector<bool>(Num + 1); });
  std::size_t p = 1;
  Visited[1] = true;
  double distTot = 0;
  for (std::size_t cont = 1; cont < Num; ++cont) {
    std::size_t pMin = 0;
    double distMin = std::numeric_limits<double>::max();
    for (std::size_t pp = 1; pp <= Num; ++pp) {
      if (Visited[pp]) continue;
      const double dist = Distanza(x[p], y[p], x[pp], y[pp]);
      if (dist < distMin) {
        distMin = dist;
        pMin = pp;
      }
    }
    p = pMin;
    Visited[pMin] = true;
    distTot += distMin;
  }
  return distTot + Distanza(x[p], y[p], x[1], y[1]);
}
