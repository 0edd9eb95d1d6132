// The folder where a failed case's files stay for the learner to open once
// the check is over: the case's own file, and the smallest file found on
// which the counts still differ.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "casi.hpp"

namespace verifica {

enum class Lasciato {
  Caso,    // the case's file, "<name>.txt"
  Ridotto  // the smallest file found, "<name>-ridotto.txt"
};

// A case's file of that kind, by its name alone.
std::string NomeLasciato(const Caso& caso, Lasciato tipo);

class Lasciati {
 public:
  // Makes the folder if it is missing, and removes from it every file that
  // an earlier check may have left for these cases, and nothing else: after
  // the check, the folder holds this check's failed cases alone, beside
  // whatever else the learner keeps there. A folder that cannot be made or
  // an old file that cannot be removed stops the check.
  Lasciati(std::filesystem::path cartella, const std::vector<Caso>& casi);

  // Writes the file and gives its name as the report shows it: the folder as
  // it was given, then the file's name.
  [[nodiscard]] std::string Lascia(const Caso& caso, Lasciato tipo, std::string_view contenuto) const;

 private:
  std::filesystem::path cartella_;
};

// Writes `contenuto` as the file at `percorso`; a file that cannot be
// written stops the check.
void ScriviFile(const std::filesystem::path& percorso, std::string_view contenuto);

}  // namespace verifica
