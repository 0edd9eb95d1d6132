#include "verifica.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cartella-temporanea.hpp"
#include "esecuzione.hpp"
#include "esiti.hpp"
#include "giudizio.hpp"
#include "lasciati.hpp"
#include "prefisso.hpp"
#include "riduzione.hpp"

namespace verifica {

namespace {

namespace fs = std::filesystem;

// The scratch directory, or the failure that says why there is none.
CartellaTemporanea CartellaDiLavoro() {
  constexpr std::string_view PREFISSO = "verifica-mirtalo";
  try {
    return CartellaTemporanea(PREFISSO);
  } catch (const std::system_error&) {
    throw Impossibile("Impossibile creare la cartella di lavoro " + CartellaTemporanea::Modello(PREFISSO));
  }
}

// A line on standard output at once: each case can take up to the limit,
// and the learner sees the ones already judged.
void Stampa(const std::string& riga) {
  comune::Scrivi(riga);
  if (std::fflush(stdout) != 0) throw comune::messaggi::Scrittura();
}

// What every run of the check shares: the programs, by absolute names; the
// scratch directory they run in; the exercise build's limit, shortened once
// a run is stopped at it.
class Prove {
 public:
  Prove(const Richiesta& richiesta, const fs::path& lavoro)
      : soluzione_(fs::absolute(richiesta.soluzione).string()),
        esercizio_(fs::absolute(richiesta.esercizio).string()),
        lavoro_(lavoro),
        limite_(richiesta.limite) {}

  // The solution's count on the scratch file `file`. A solution that gives
  // none leaves nothing to compare with: the check stops there.
  [[nodiscard]] std::int64_t Atteso(const Caso& caso, const std::string& file) const {
    const Esecuzione e = Lancia(soluzione_, {file}, lavoro_, LIMITE_PREDEFINITO);
    if (const std::optional<std::string> difetto = Difetto(e, LIMITE_PREDEFINITO)) {
      throw Impossibile("La soluzione " + soluzione_ + " non ha dato un conteggio sul caso " + caso.nome + ": " +
                        *difetto);
    }
    return *ConteggioRiportato(e.out);
  }

  // The exercise build on the scratch file `file`, judged against `atteso`.
  Giudizio Esercizio(std::int64_t atteso, const std::string& file) {
    const std::chrono::milliseconds limite = limite_.Corrente();
    const Esecuzione e = Lancia(esercizio_, {file}, lavoro_, limite);
    if (e.fine == Fine::TempoScaduto) limite_.Scaduto();
    return Giudica(atteso, e, limite);
  }

  // Both counts on `testo`, written as the case's scratch file for trials;
  // nothing when the exercise build gives no count on it.
  std::optional<Confronto> Confronta(const Caso& caso, std::string_view testo) {
    const std::string file = caso.nome + "-prova.txt";
    ScriviFile(lavoro_ / file, testo);
    const std::int64_t atteso = Atteso(caso, file);
    const Giudizio g = Esercizio(atteso, file);
    if (g.superato) return Confronto{atteso, atteso};
    if (!g.ottenuto) return std::nullopt;
    return Confronto{atteso, *g.ottenuto};
  }

  [[nodiscard]] const fs::path& Lavoro() const { return lavoro_; }

 private:
  std::string soluzione_;
  std::string esercizio_;
  const fs::path& lavoro_;
  Limite limite_;
};

// A wrong count's file cut down, first to a prefix and then word by word,
// with the line of the word on which the counts part and the line of the
// smallest file found, which is left beside the case's. Both searches share
// one case's resources.
void Taglia(Prove& prove, const Lasciati& lasciati, const Caso& caso, Confronto sulTutto) {
  Risorse risorse(PROVE_RIDUZIONE, std::chrono::steady_clock::now() + TEMPO_RIDUZIONE);
  const Prefisso prefisso = TagliaPrefisso(
      caso.contenuto, sulTutto, [&](std::string_view testo) { return prove.Confronta(caso, testo); }, risorse);
  if (prefisso.separazione) Stampa(RigaSeparazione(*prefisso.separazione, prefisso.conteggi));
  Confronto conteggi = prefisso.conteggi;
  const std::string ridotto = Riduci(
      prefisso.testo,
      [&](std::string_view testo) {
        const std::optional<Confronto> c = prove.Confronta(caso, testo);
        if (!c || c->atteso == c->ottenuto) return false;
        // The text just tried becomes the smallest one so far.
        conteggi = *c;
        return true;
      },
      risorse);
  Stampa(RigaRidotta(ridotto, risorse.arresto(), conteggi, lasciati.Lascia(caso, Lasciato::Ridotto, ridotto)));
}

// One case: its line, and for a wrong count the lines of its cutting. True
// when it passed.
bool Esamina(Prove& prove, const Lasciati& lasciati, const Caso& caso) {
  const std::string file = caso.nome + ".txt";
  ScriviFile(prove.Lavoro() / file, caso.contenuto);
  const std::int64_t atteso = prove.Atteso(caso, file);
  const Giudizio giudizio = prove.Esercizio(atteso, file);
  const std::string lasciato = giudizio.superato ? "" : lasciati.Lascia(caso, Lasciato::Caso, caso.contenuto);
  Stampa(Riga(caso, giudizio, lasciato));
  if (giudizio.ottenuto) Taglia(prove, lasciati, caso, {atteso, *giudizio.ottenuto});
  return giudizio.superato;
}

}  // namespace

bool EsaminaEsercizio(const std::vector<Caso>& casi, const Richiesta& richiesta) {
  const Lasciati lasciati(richiesta.cartella, casi);
  const CartellaTemporanea lavoro = CartellaDiLavoro();
  // The programs are started from the scratch directory, where a case's
  // file is a short relative name: their own names must not depend on the
  // directory the checker was started from.
  Prove prove(richiesta, lavoro.percorso());
  std::size_t superati = 0;
  // In the table's order, each line printed as soon as its case is judged.
  std::ranges::for_each(casi, [&](const Caso& caso) { superati += Esamina(prove, lasciati, caso) ? 1 : 0; });
  Stampa(Riepilogo(superati, casi.size()));
  return superati == casi.size();
}

}  // namespace verifica
