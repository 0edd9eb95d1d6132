/*
 * Prepares the learner's folder and writes the failed cases' files into it. The constructor
 * deletes old files under the names that Lascia later writes, both built by NomeLasciato, so it
 * has to run before the first file is left.
 */
#include "lasciati.hpp"

#include <fstream>
#include <system_error>
#include <utility>

#include "esiti.hpp"

namespace verifica {

namespace fs = std::filesystem;

std::string NomeLasciato(const Caso& caso, Lasciato tipo) {
  return caso.nome + (tipo == Lasciato::Ridotto ? "-ridotto.txt" : ".txt");
}

void ScriviFile(const fs::path& percorso, std::string_view contenuto) {
  std::ofstream f(percorso, std::ios::binary);
  f.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
  f.close();
  // Closing flushes what is still buffered, so this one test after it catches a failed open, write
  // or flush.
  if (!f) throw Impossibile("Impossibile scrivere il file " + comune::NomeVisibile(percorso.string()));
}

Lasciati::Lasciati(fs::path cartella, const std::vector<Caso>& casi) : cartella_(std::move(cartella)) {
  std::error_code ec;
  fs::create_directories(cartella_, ec);
  if (ec || !fs::is_directory(cartella_)) {
    throw Impossibile("Impossibile creare la cartella " + comune::NomeVisibile(cartella_.string()));
  }
  for (const Caso& caso : casi) {
    for (const Lasciato tipo : {Lasciato::Caso, Lasciato::Ridotto}) {
      const fs::path vecchio = cartella_ / NomeLasciato(caso, tipo);
      // A missing file is not an error for fs::remove, so a first check passes through here
      // unhindered.
      if (fs::remove(vecchio, ec); ec) {
        throw Impossibile("Impossibile togliere il file " + comune::NomeVisibile(vecchio.string()));
      }
    }
  }
}

std::string Lasciati::Lascia(const Caso& caso, Lasciato tipo, std::string_view contenuto) const {
  const fs::path percorso = cartella_ / NomeLasciato(caso, tipo);
  ScriviFile(percorso, contenuto);
  return comune::NomeVisibile(percorso.string());
}

}  // namespace verifica
