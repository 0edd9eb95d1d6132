// Runs the examples of a Markdown text, the README, with the programs found
// in the folders given, and fails when one of them prints other than the
// text shows. Every command runs on the files beside the text (its
// examples/ folder); cat is read here.
//   trascrizioni [--mostra] [--ogni-programma] TESTO.md CARTELLA...
// --mostra prints each transcript as it runs; --ogni-programma fails when a
// program of the folders is run by no example.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "processo.hpp"
#include "testi.hpp"
#include "trascrizione.hpp"

namespace {

namespace fs = std::filesystem;

struct Uso {
  bool mostra = false;
  bool ogni_programma = false;
  fs::path testo;
  std::vector<fs::path> cartelle;
};

// The programs of the folders, each by its name: the first folder that holds
// it wins.
prova::Programmi Programmi(const std::vector<fs::path>& cartelle) {
  prova::Programmi programmi;
  for (const fs::path& c : cartelle) {
    for (const fs::directory_entry& f : fs::directory_iterator(c)) {
      if (!f.is_regular_file() || (f.status().permissions() & fs::perms::owner_exec) == fs::perms::none) continue;
      programmi.emplace(f.path().filename().string(), f.path().string());
    }
  }
  return programmi;
}

}  // namespace

int main(int argc, char** argv) {
  Uso uso;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--mostra") {
      uso.mostra = true;
    } else if (a == "--ogni-programma") {
      uso.ogni_programma = true;
    } else if (uso.testo.empty()) {
      uso.testo = fs::absolute(a);
    } else {
      uso.cartelle.emplace_back(a);
    }
  }
  if (uso.testo.empty() || uso.cartelle.empty()) {
    std::cerr << "uso: trascrizioni [--mostra] [--ogni-programma] TESTO.md CARTELLA...\n";
    return 2;
  }
  const fs::path sorgenti = uso.testo.parent_path();
  const auto programmi = Programmi(uso.cartelle);
  std::set<std::string> eseguiti;
  bool fallito = false;
  const auto esegui = [&](const std::string& comando) {
    const std::optional<prova::Corsa> c = prova::EseguiComando(comando, sorgenti, programmi);
    if (!c) {
      std::cerr << "trascrizioni: un comando sconosciuto: " << comando << "\n";
      fallito = true;
      return std::string();
    }
    eseguiti.insert(prova::Parole(comando).front());
    if (c->status != 0 || !c->err.empty()) {
      std::cerr << "trascrizioni: " << comando << " esce con lo stato " << c->status << " e scrive:\n" << c->err;
      fallito = true;
    }
    return c->out;
  };
  const std::vector<std::string> esempi = prova::EsempiMarkdown(prova::LeggiFile(uso.testo));
  for (const std::string& esempio : esempi) {
    const std::string trascrizione = prova::Trascrizione(esempio, esegui);
    if (uso.mostra) std::cout << trascrizione << "\n";
    if (trascrizione != esempio) {
      std::cerr << "trascrizioni: un esempio di " << uso.testo.string() << " non è quello che i programmi stampano.\n"
                << "-- nel testo:\n"
                << esempio << "-- ora:\n"
                << trascrizione;
      fallito = true;
    }
  }
  if (uso.ogni_programma) {
    for (const auto& [nome, percorso] : programmi) {
      if (!eseguiti.contains(nome)) {
        std::cerr << "trascrizioni: nessun esempio esegue " << nome << "\n";
        fallito = true;
      }
    }
  }
  if (fallito) return 1;
  std::cout << esempi.size() << " esempi, gli stessi byte\n";
  return 0;
}
