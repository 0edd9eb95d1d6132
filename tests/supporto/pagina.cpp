#include "pagina.hpp"

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace pagina {
namespace {

const std::string DIAGNOSTICA = "DIAGNOSTICA";
const std::string STATO_DI_USCITA = "STATO DI USCITA";
const std::string ESEMPI = "ESEMPI";

// The escapes that the pages use, with the text each stands for. A font
// change is not among them: it opens or closes a placeholder.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> SEQUENZE{{
    {"\\-", "-"},
    {"\\(aq", "'"},
    {"\\e", "\\"},
    {"\\&", ""},
    {"\\ ", " "},
    {"\\(lq", "\u201C"},
    {"\\(rq", "\u201D"},
    {"\\(bu", "\u2022"},
}};

class Errore : public std::runtime_error {
 public:
  Errore(const std::string& percorso, int riga, const std::string& cosa)
      : std::runtime_error(percorso + ":" + std::to_string(riga) + ": " + cosa) {}
};

// One line of roff text as pieces: italics make a placeholder, and a font
// left in italics at the end of the line is an error.
std::vector<Pezzo> Pezzi(std::string_view riga) {
  std::vector<Pezzo> pezzi;
  Pezzo corrente;
  const auto chiudi = [&](bool corsivo) {
    if (!corrente.testo.empty()) pezzi.push_back(corrente);
    corrente = {"", corsivo};
  };
  for (std::size_t i = 0; i < riga.size();) {
    if (riga[i] != '\\') {
      corrente.testo += riga[i++];
      continue;
    }
    const std::string_view resto = riga.substr(i);
    if (resto.starts_with("\\fI")) {
      chiudi(true);
      i += 3;
      continue;
    }
    if (resto.starts_with("\\fB") || resto.starts_with("\\fR") || resto.starts_with("\\fP")) {
      chiudi(false);
      i += 3;
      continue;
    }
    bool nota = false;
    for (const auto& [sequenza, testo] : SEQUENZE) {
      if (resto.starts_with(sequenza)) {
        corrente.testo += testo;
        i += sequenza.size();
        nota = true;
        break;
      }
    }
    if (!nota) throw std::runtime_error("sequenza sconosciuta: " + std::string(resto.substr(0, 4)));
  }
  if (corrente.segnaposto) throw std::runtime_error("corsivo aperto alla fine della riga");
  chiudi(false);
  return pezzi;
}

std::string Semplice(std::string_view riga) {
  std::string testo;
  for (const Pezzo& p : Pezzi(riga)) testo += p.testo;
  return testo;
}

// A request's arguments: words separated by blanks, or between double quotes.
std::vector<std::string> Argomenti(std::string_view resto) {
  std::vector<std::string> argomenti;
  std::size_t i = 0;
  while (i < resto.size()) {
    if (resto[i] == ' ') {
      ++i;
      continue;
    }
    std::string parola;
    if (resto[i] == '"') {
      for (++i; i < resto.size() && resto[i] != '"'; ++i) parola += resto[i];
      ++i;
    } else {
      // An escaped blank is part of the word.
      for (; i < resto.size() && (resto[i] != ' ' || (i > 0 && resto[i - 1] == '\\')); ++i) parola += resto[i];
    }
    argomenti.push_back(parola);
  }
  return argomenti;
}

std::string Unisci(const std::vector<std::string>& parole) {
  std::string testo;
  for (const std::string& p : parole) {
    if (!testo.empty()) testo += ' ';
    testo += Semplice(p);
  }
  return testo;
}

// The status that the text after a message gives it, once and only once, as
// "Stato di uscita N.".
int Stato(const std::string& testo) {
  constexpr std::string_view FRASE = "Stato di uscita ";
  std::vector<int> stati;
  for (std::size_t i = testo.find(FRASE); i != std::string::npos; i = testo.find(FRASE, i + 1)) {
    const std::size_t cifre = i + FRASE.size();
    const std::size_t fine = testo.find_first_not_of("0123456789", cifre);
    if (fine == cifre || fine == std::string::npos || testo[fine] != '.') continue;
    stati.push_back(std::stoi(testo.substr(cifre, fine - cifre)));
  }
  if (stati.size() != 1) throw std::runtime_error("un messaggio senza uno e un solo \"Stato di uscita N.\"");
  return stati[0];
}

}  // namespace

std::string Diagnostica::Testo() const {
  std::string testo;
  for (const Pezzo& p : pezzi) testo += p.segnaposto ? "<" + p.testo + ">" : p.testo;
  return testo;
}

namespace {

// Whether `testo` is the pieces from `i` on, each placeholder standing for
// any characters of a line, none included (an empty file name).
bool Da(const std::vector<Pezzo>& pezzi, std::size_t i, std::string_view testo) {
  if (i == pezzi.size()) return testo.empty();
  const Pezzo& p = pezzi[i];
  if (!p.segnaposto) return testo.starts_with(p.testo) && Da(pezzi, i + 1, testo.substr(p.testo.size()));
  for (std::size_t n = 0; n <= testo.size() && (n == 0 || testo[n - 1] != '\n'); ++n) {
    if (Da(pezzi, i + 1, testo.substr(n))) return true;
  }
  return false;
}

}  // namespace

bool Diagnostica::Corrisponde(std::string_view testo) const { return Da(pezzi, 0, testo); }

Pagina Leggi(const std::string& percorso) {
  std::ifstream file(percorso);
  if (!file) throw std::runtime_error("la pagina " + percorso + " non si apre");
  Pagina pagina;
  std::string sezione;
  bool inBlocco = false;
  std::vector<Pezzo> blocco;
  // A message whose status is still to come, and the text read after it.
  std::optional<Diagnostica> aperta;
  std::string dopo;
  bool etichetta = false;  // the next line is a tag of STATO DI USCITA

  const auto chiudiMessaggio = [&] {
    if (!aperta) return;
    try {
      aperta->stato = Stato(dopo);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string(e.what()) + ": " + aperta->Testo());
    }
    pagina.diagnostiche.push_back(*aperta);
    aperta.reset();
  };

  std::string riga;
  for (int numero = 1; std::getline(file, riga); ++numero) {
    try {
      if (riga.starts_with(".\\\"") || riga.starts_with("'\\\"") || riga == ".") continue;
      const bool richiesta = riga.starts_with('.') || riga.starts_with('\'');
      const std::string nome = richiesta ? riga.substr(1, riga.find(' ') - 1) : "";
      const std::vector<std::string> argomenti = richiesta && riga.find(' ') != std::string::npos
                                                     ? Argomenti(riga.substr(riga.find(' ') + 1))
                                                     : std::vector<std::string>{};

      if (inBlocco) {
        if (!richiesta) {
          for (Pezzo& p : Pezzi(riga)) blocco.push_back(std::move(p));
          blocco.push_back({"\n", false});
          continue;
        }
        if (nome != "EE") throw std::runtime_error("una richiesta dentro un blocco: " + riga);
        inBlocco = false;
        if (sezione == DIAGNOSTICA) {
          aperta = Diagnostica{blocco, 0};
          dopo.clear();
        } else if (sezione == ESEMPI) {
          Diagnostica esempio{blocco, 0};
          for (const Pezzo& p : blocco) {
            if (p.segnaposto) throw std::runtime_error("un segnaposto in un esempio: " + p.testo);
          }
          pagina.esempi.push_back(esempio.Testo());
        }
        continue;
      }

      if (nome == "SH") {
        chiudiMessaggio();
        sezione = Unisci(argomenti);
        pagina.sezioni.push_back(sezione);
        continue;
      }
      if (nome == "EX") {
        chiudiMessaggio();
        inBlocco = true;
        blocco.clear();
        continue;
      }
      if (sezione == STATO_DI_USCITA && nome == "TP") {
        etichetta = true;
        continue;
      }
      const std::string testo = richiesta ? Unisci(argomenti) : Semplice(riga);
      if (etichetta) {
        pagina.stati.push_back(std::stoi(testo));
        etichetta = false;
        continue;
      }
      dopo += testo + " ";
    } catch (const std::exception& e) {
      throw Errore(percorso, numero, e.what());
    }
  }
  if (inBlocco) throw std::runtime_error(percorso + ": un blocco .EX senza .EE");
  try {
    chiudiMessaggio();
  } catch (const std::exception& e) {
    throw std::runtime_error(percorso + ": " + e.what());
  }
  return pagina;
}

}  // namespace pagina
