#include "trascrizione.hpp"

#include <iterator>
#include <sstream>
#include <utility>

#include "testi.hpp"

namespace prova {

std::string Trascrizione(const std::string& esempio, const std::function<std::string(const std::string&)>& esegui) {
  std::string trascrizione;
  std::string uscita;
  // The rebuilt text's length doubles as the reading position in the example, so output that
  // leaves it anywhere but at a prompt ends the loop.
  while (esempio.compare(trascrizione.size(), 2, "$ ") == 0) {
    const std::size_t inizio = trascrizione.size() + 2;
    const std::size_t fine = esempio.find('\n', inizio);
    if (fine == std::string::npos) break;
    const std::string comando = esempio.substr(inizio, fine - inizio);
    uscita = esegui(comando);
    trascrizione += "$ " + comando + "\n" + uscita;
  }
  // A last output of "5" with no newline ends as "5$"; empty output gets no closing prompt.
  if (!uscita.empty() && !uscita.ends_with('\n')) trascrizione += "$\n";
  return trascrizione;
}

std::vector<std::string> EsempiMarkdown(const std::string& testo) {
  std::vector<std::string> esempi;
  std::istringstream righe(testo);
  std::string blocco;
  bool dentro = false;
  for (std::string riga; std::getline(righe, riga);) {
    if (riga.starts_with("```")) {
      // Stored only at the closing fence, so a block left open is dropped.
      if (dentro && blocco.starts_with("$ ")) esempi.push_back(blocco);
      dentro = !dentro;
      blocco.clear();
    } else if (dentro) {
      blocco += riga + "\n";
    }
  }
  return esempi;
}

std::vector<std::string> Parole(const std::string& comando) {
  std::istringstream parole(comando);
  return {std::istream_iterator<std::string>(parole), std::istream_iterator<std::string>()};
}

std::optional<Corsa> EseguiComando(const std::string& comando, const std::filesystem::path& sorgenti,
                                   const Programmi& programmi) {
  std::vector<std::string> argomenti = Parole(comando);
  if (argomenti.empty()) return std::nullopt;
  const std::string nome = argomenti.front();
  argomenti.erase(argomenti.begin());
  for (std::string& a : argomenti) {
    if (a.starts_with("examples/")) a = (sorgenti / a).string();
  }
  if (nome == "cat") {
    Corsa c;
    for (const std::string& a : argomenti) c.out += LeggiFile(a);
    return c;
  }
  const auto programma = programmi.find(nome);
  if (programma == programmi.end()) return std::nullopt;
  Invocazione inv;
  inv.argomenti = std::move(argomenti);
  return Avvia(programma->second, nome, inv);
}

}  // namespace prova
