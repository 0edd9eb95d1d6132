// Reads the source of a manual page written in the man(7) macros: the titles
// of its sections, the messages that DIAGNOSTICA lists with their exit
// statuses, the statuses that STATO DI USCITA lists and the transcripts of
// ESEMPI. A message is a literal block (.EX to .EE) followed by a text that
// gives its status as "Stato di uscita N."; a word in italics inside it is a
// placeholder, which the program replaces with a file name or a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagina {

struct Pezzo {
  std::string testo;
  bool segnaposto = false;
};

struct Diagnostica {
  std::vector<Pezzo> pezzi;  // the message, line breaks included
  int stato = 0;

  // The message as the page writes it, each placeholder between < and >.
  [[nodiscard]] std::string Testo() const;
  // Whether `testo` is the message, each placeholder standing for a value
  // within a line, the empty one included.
  [[nodiscard]] bool Corrisponde(std::string_view testo) const;
};

struct Pagina {
  std::vector<std::string> sezioni;       // in page order
  std::vector<Diagnostica> diagnostiche;  // in page order
  std::vector<int> stati;                 // the tags of STATO DI USCITA
  std::vector<std::string> esempi;        // each literal block of ESEMPI
};

// The page at `percorso`. Anything the reader does not know (an escape, a
// request inside a literal block, a message without a status) is an error,
// thrown as std::runtime_error with the line it is on: a page that the test
// cannot read is never taken as a page without messages.
Pagina Leggi(const std::string& percorso);

}  // namespace pagina
