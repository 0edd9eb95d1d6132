#include "riduzione.hpp"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "lettore-blocchi.hpp"

namespace verifica {

using namespace comune;

namespace {

bool EUnoSpazio(char c) { return Spazio(static_cast<unsigned char>(c)); }

std::string Unisci(std::span<const std::string_view> pezzi) {
  std::string testo;
  testo.reserve(std::accumulate(pezzi.begin(), pezzi.end(), std::size_t{0},
                                [](std::size_t n, std::string_view p) { return n + p.size(); }));
  for (const std::string_view p : pezzi) testo += p;
  return testo;
}

}  // namespace

// Dropping a piece leaves the words around it apart: each keeps the
// whitespace after it.
std::vector<std::string_view> Pezzi(std::string_view testo) {
  std::vector<std::string_view> pezzi;
  std::size_t i = 0;
  while (i < testo.size()) {
    const std::size_t inizio = i;
    while (i < testo.size() && !EUnoSpazio(testo[i])) ++i;
    while (i < testo.size() && EUnoSpazio(testo[i])) ++i;
    pezzi.push_back(testo.substr(inizio, i - inizio));
  }
  return pezzi;
}

bool Risorse::Prova() {
  if (arresto_ == Arresto::Nessuno && prove_ == 0) arresto_ = Arresto::Prove;
  if (arresto_ == Arresto::Nessuno && std::chrono::steady_clock::now() >= scadenza_) arresto_ = Arresto::Tempo;
  if (arresto_ != Arresto::Nessuno) return false;
  --prove_;
  return true;
}

std::string Riduci(std::string_view testo, const Disaccordo& disaccordo, Risorse& risorse) {
  std::vector<std::string_view> pezzi = Pezzi(testo);
  bool interrotta = false;
  // True when `prova` is kept: the pieces it holds become the current ones.
  const auto tenta = [&](std::vector<std::string_view> prova) {
    if (!risorse.Prova()) {
      interrotta = true;
      return false;
    }
    if (!disaccordo(Unisci(prova))) return false;
    pezzi = std::move(prova);
    return true;
  };
  std::size_t parti = 2;
  while (pezzi.size() >= 2 && !interrotta) {
    parti = std::min(parti, pezzi.size());
    const auto confine = [&](std::size_t k) { return static_cast<std::ptrdiff_t>(k * pezzi.size() / parti); };
    bool ridotto = false;
    // A part on its own first, so that one word among many is found in as
    // many steps as there are halvings.
    for (std::size_t k = 0; k < parti && !ridotto && !interrotta; ++k) {
      ridotto = tenta({pezzi.begin() + confine(k), pezzi.begin() + confine(k + 1)});
    }
    if (ridotto) {
      parti = 2;
      continue;
    }
    // Then everything but a part: with two parts, that part is the other one,
    // already tried.
    for (std::size_t k = 0; parti > 2 && k < parti && !ridotto && !interrotta; ++k) {
      std::vector<std::string_view> resto(pezzi.begin(), pezzi.begin() + confine(k));
      resto.insert(resto.end(), pezzi.begin() + confine(k + 1), pezzi.end());
      ridotto = tenta(std::move(resto));
    }
    if (ridotto) {
      parti = std::max<std::size_t>(parti - 1, 2);
    } else if (parti == pezzi.size()) {
      // No single word can go: the text is as small as this search makes it.
      break;
    } else {
      parti = std::min(parti * 2, pezzi.size());
    }
  }
  return Unisci(pezzi);
}

std::size_t Parole(std::string_view testo) {
  std::size_t parole = 0;
  bool dentro = false;
  for (const char c : testo) {
    const bool spazio = EUnoSpazio(c);
    if (!spazio && !dentro) ++parole;
    dentro = !spazio;
  }
  return parole;
}

std::string_view Parola(std::string_view testo, std::size_t da) {
  std::size_t inizio = std::min(da, testo.size());
  while (inizio < testo.size() && EUnoSpazio(testo[inizio])) ++inizio;
  std::size_t fine = inizio;
  while (fine < testo.size() && !EUnoSpazio(testo[fine])) ++fine;
  return testo.substr(inizio, fine - inizio);
}

}  // namespace verifica
