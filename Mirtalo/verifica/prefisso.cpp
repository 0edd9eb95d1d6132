#include "prefisso.hpp"

#include <algorithm>
#include <vector>

#include "lettore-blocchi.hpp"

namespace verifica {
namespace {

// Where the prefix of k words ends, for k from 0 to the number of words:
// after the whitespace that follows the k-th word (for k = 0, after the
// whitespace before the first word).
std::vector<std::size_t> Fini(std::string_view testo) {
  std::vector<std::size_t> fini{0};
  for (const std::string_view pezzo : Pezzi(testo)) {
    const std::size_t fine = fini.back() + pezzo.size();
    // Whitespace before the first word only moves where no words end.
    if (fini.size() == 1 && comune::Spazio(static_cast<unsigned char>(pezzo.front()))) {
      fini.back() = fine;
    } else {
      fini.push_back(fine);
    }
  }
  return fini;
}

}  // namespace

Prefisso TagliaPrefisso(std::string_view testo, Confronto sulTutto, const Confronta& confronta, Risorse& risorse) {
  const std::vector<std::size_t> fini = Fini(testo);
  // Invariant: the counts differ on the prefix of `alta` words, with
  // `conteggi`; they do not on that of `bassa` words, once one is known.
  std::size_t alta = fini.size() - 1;
  Confronto conteggi = sulTutto;
  std::optional<std::size_t> bassa;
  // False when the resources have run out and nothing was tried.
  const auto prova = [&](std::size_t k) {
    if (!risorse.Prova()) return false;
    const std::optional<Confronto> c = confronta(testo.substr(0, fini[k]));
    if (c && c->atteso != c->ottenuto) {
      alta = k;
      conteggi = *c;
    } else {
      bassa = k;
    }
    return true;
  };
  for (std::size_t k = 0; k < alta; k = std::max<std::size_t>(1, 2 * k)) {
    if (!prova(k) || alta == k) break;
  }
  while (bassa && alta - *bassa > 1) {
    if (!prova(*bassa + (alta - *bassa) / 2)) break;
  }
  Prefisso prefisso{std::string(testo.substr(0, fini[alta])), conteggi, std::nullopt};
  if (bassa && *bassa + 1 == alta)
    prefisso.separazione = Separazione{alta, fini[alta - 1], std::string(Parola(testo, fini[alta - 1]))};
  return prefisso;
}

}  // namespace verifica
