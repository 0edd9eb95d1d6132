#include "verifica.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "esecuzione.hpp"
#include "esiti.hpp"
#include "giudizio.hpp"
#include "riduzione.hpp"

namespace verifica {
namespace {

namespace fs = std::filesystem;

// A directory made afresh under the system's temporary directory (TMPDIR),
// removed with everything in it when this goes out of scope.
class Cartella {
 public:
  Cartella() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string modello = ((ec ? fs::path("/tmp") : base) / "verifica-mirtalo-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr) throw Impossibile("Impossibile creare la cartella di lavoro " + modello);
    percorso_ = modello;
  }
  Cartella(const Cartella&) = delete;
  Cartella& operator=(const Cartella&) = delete;
  ~Cartella() {
    std::error_code ec;
    fs::remove_all(percorso_, ec);
  }
  [[nodiscard]] const fs::path& percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

void ScriviFile(const fs::path& percorso, const std::string& contenuto) {
  std::ofstream f(percorso, std::ios::binary);
  f.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
  f.close();
  if (!f) throw Impossibile("Impossibile scrivere il file " + percorso.string());
}

// A line on standard output at once: each case can take up to the limit,
// and the learner sees the ones already judged.
void Stampa(const std::string& riga) {
  Scrivi(riga);
  if (std::fflush(stdout) != 0) throw messaggi::Scrittura();
}

// The solution's count on a case. A solution that gives none leaves nothing
// to compare with: the check stops there.
std::int64_t Atteso(const Richiesta& richiesta, const Caso& caso, const fs::path& cartella, const std::string& file) {
  const Esecuzione e = Lancia(richiesta.soluzione, {file}, cartella, LIMITE_PREDEFINITO);
  if (const std::optional<std::string> difetto = Difetto(e, LIMITE_PREDEFINITO)) {
    throw Impossibile("La soluzione " + richiesta.soluzione + " non ha dato un conteggio sul caso " + caso.nome + ": " +
                      *difetto);
  }
  return *ConteggioRiportato(e.out);
}

// The failed case's file cut down to where the exercise build's count
// still differs from the solution's, and the line that shows it. Each run
// keeps the case's limit; a run that gives no count is no difference.
std::string Ridotta(const Richiesta& richiesta, const Caso& caso, const fs::path& cartella, std::int64_t atteso,
                    std::int64_t ottenuto) {
  const std::string file = caso.nome + "-ridotto.txt";
  std::pair<std::int64_t, std::int64_t> conteggi{atteso, ottenuto};
  const Riduzione riduzione = Riduci(
      caso.contenuto,
      [&](std::string_view testo) {
        ScriviFile(cartella / file, std::string(testo));
        const std::int64_t giusto = Atteso(richiesta, caso, cartella, file);
        const Esecuzione e = Lancia(richiesta.esercizio, {file}, cartella, richiesta.limite);
        if (Difetto(e, richiesta.limite)) return false;
        const std::int64_t contato = *ConteggioRiportato(e.out);
        if (contato == giusto) return false;
        // The text just tried becomes the smallest one so far.
        conteggi = {giusto, contato};
        return true;
      },
      std::chrono::steady_clock::now() + TEMPO_RIDUZIONE);
  return RigaRidotta(riduzione, conteggi.first, conteggi.second);
}

}  // namespace

bool Verifica(const std::vector<Caso>& casi, const Richiesta& richiesta) {
  // The programs are started from the scratch directory, where a case's
  // file is a short relative name: their own names must not depend on the
  // directory the checker was started from.
  const std::string soluzione = fs::absolute(richiesta.soluzione).string();
  const std::string esercizio = fs::absolute(richiesta.esercizio).string();
  const Richiesta assoluta{soluzione, esercizio, richiesta.limite};
  const Cartella cartella;
  std::size_t superati = 0;
  for (const Caso& caso : casi) {
    const std::string file = caso.nome + ".txt";
    ScriviFile(cartella.percorso() / file, caso.contenuto);
    const std::int64_t atteso = Atteso(assoluta, caso, cartella.percorso(), file);
    const Giudizio giudizio =
        Giudica(atteso, Lancia(esercizio, {file}, cartella.percorso(), richiesta.limite), richiesta.limite);
    if (giudizio.superato) ++superati;
    Stampa(Riga(caso, giudizio));
    if (giudizio.ottenuto) Stampa(Ridotta(assoluta, caso, cartella.percorso(), atteso, *giudizio.ottenuto));
  }
  Stampa(Riepilogo(superati, casi.size()));
  return superati == casi.size();
}

}  // namespace verifica
