/*
 * Turns the record of one run into a verdict and into the lines the learner reads. Giudica asks
 * Difetto first, which looks at how the run ended and then at what it printed, and compares the
 * counts only when Difetto finds nothing wrong. ConteggioRiportato is the one test of a valid
 * report, used for the verdict, for reading the count and for finding a report buried in other
 * output. Program output and case contents go through Leggibile, which keeps them on one line.
 * Nothing is remembered between calls.
 */
#include "giudizio.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

#include "cornice.hpp"
#include "lettore-blocchi.hpp"

namespace verifica {

using namespace comune;
using namespace mirtalo;

std::string Conteggi(const Confronto& conteggi) {
  return "atteso " + std::to_string(conteggi.atteso) + ", ottenuto " + std::to_string(conteggi.ottenuto);
}

std::optional<std::int64_t> ConteggioRiportato(std::string_view out) {
  // The count is the run of digits at the end, with its sign; the whole text
  // must then be what the frame prints for it, which refuses a leading zero
  // or a plus sign as surely as any other difference.
  std::size_t inizio = out.size();
  while (inizio > 0 && out[inizio - 1] >= '0' && out[inizio - 1] <= '9') --inizio;
  if (inizio > 0 && out[inizio - 1] == '-') --inizio;
  std::int64_t conteggio = 0;
  const char* const fine = out.data() + out.size();
  const auto [fermo, errore] = std::from_chars(out.data() + inizio, fine, conteggio);
  // Empty text or text without a final digit leaves from_chars nothing to convert, and a count
  // beyond 64 bits is out of range: both set `errore`, so neither reaches the comparison below.
  if (errore != std::errc() || fermo != fine) return std::nullopt;
  if (Resoconto(conteggio) != out) return std::nullopt;
  return conteggio;
}

std::string Leggibile(std::string_view testo, std::uint64_t totale) {
  constexpr std::string_view CIFRE = "0123456789ABCDEF";
  // The bytes with an escape of their own, and the letter of each.
  constexpr std::string_view SPECIALI = "\n\t\r\v\f\"\\";
  // Same order as SPECIALI: the index found there picks the letter here, so an addition to one
  // needs its partner at the same position in the other.
  constexpr std::string_view LETTERE = "ntrvf\"\\";
  const std::string_view mostrato = testo.substr(0, MOSTRATI);
  std::string s = "\"";
  for (const char c : mostrato) {
    // Plain char may be signed; without the cast a byte such as 0xE8 would be negative and its
    // shift below would not give an index into CIFRE.
    const auto b = static_cast<unsigned char>(c);
    if (const std::size_t k = SPECIALI.find(c); k != std::string_view::npos) {
      s += '\\';
      s += LETTERE[k];
    } else if (b >= 0x20 && b < 0x7F) {
      s += c;
    } else {
      // Two hexadecimal digits, high half first: 0xE8 gives 14 and 8, shown as \xE8.
      s += "\\x";
      s += CIFRE[b >> 4U];
      s += CIFRE[b & 0xFU];
    }
  }
  s += '"';
  // `totale` can exceed even `testo`, because a captured stream drops its excess: with 65536 bytes
  // kept of 100000 written, the line says "i primi 200 di 100000 byte".
  if (totale > mostrato.size()) {
    s += " (i primi " + std::to_string(mostrato.size()) + " di " + std::to_string(totale) + " byte)";
  }
  return s;
}

std::string Leggibile(std::string_view testo) { return Leggibile(testo, testo.size()); }

namespace {

// The signal's usual name, SIGSEGV or SIGABRT, or its number.
std::string NomeSegnale(int segnale) {
  // The name comes without its prefix ("SEGV" for SIGSEGV), and is null for an unknown number,
  // which must not reach the std::string constructor.
  const char* nome = sigabbrev_np(segnale);
  return nome != nullptr ? "SIG" + std::string(nome) : std::to_string(segnale);
}

// Each part opens with "; " because the result is appended to a sentence already begun.
std::string Stampe(const Esecuzione& e) {
  if (e.byteOut == 0 && e.byteErr == 0) return "; non ha stampato nulla";
  std::string s;
  if (e.byteOut > 0) s += "; uscita standard: " + Leggibile(e.out, e.byteOut);
  if (e.byteErr > 0) s += "; errore standard: " + Leggibile(e.err, e.byteErr);
  return s;
}

// The report inside a longer text, and the text before and after it: the
// last place where the report's words are followed by a count that the
// frame prints as it is written there.
struct Contorno {
  std::string_view prima;
  std::string_view dopo;
};

// The views returned point into `out`, which must outlive them.
std::optional<Contorno> ResocontoFraAltro(std::string_view out) {
  const std::string zero = Resoconto(0);
  // The report for 0 ends in its single digit; without it, only the words before the count remain.
  const std::string_view parole = std::string_view(zero).substr(0, zero.size() - 1);
  // Searches backward from the end. A match at 0 must end the loop: `inizio - 1` would wrap to
  // npos and rfind would search the whole text again, without end.
  for (std::size_t inizio = out.rfind(parole); inizio != std::string_view::npos;
       inizio = inizio == 0 ? std::string_view::npos : out.rfind(parole, inizio - 1)) {
    std::size_t fine = inizio + parole.size();
    if (fine < out.size() && out[fine] == '-') ++fine;
    while (fine < out.size() && out[fine] >= '0' && out[fine] <= '9') ++fine;
    // The digits are taken to their end, so a count written "007" is refused whole and the search
    // moves on to an earlier match.
    if (ConteggioRiportato(out.substr(inizio, fine - inizio))) return Contorno{out.substr(0, inizio), out.substr(fine)};
  }
  return std::nullopt;
}

std::string Altro(const Contorno& contorno, const Esecuzione& e) {
  std::string s = "ha stampato altro oltre al resoconto";
  if (!contorno.prima.empty()) s += "; prima: " + Leggibile(contorno.prima);
  if (!contorno.dopo.empty()) s += "; dopo: " + Leggibile(contorno.dopo);
  if (e.byteErr > 0) s += "; errore standard: " + Leggibile(e.err, e.byteErr);
  return s;
}

}  // namespace

std::optional<std::string> Difetto(const Esecuzione& e, std::chrono::milliseconds limite) {
  switch (e.fine) {
    case Fine::TempoScaduto:
      return "tempo scaduto: fermato dopo " + std::to_string(limite.count()) + " ms" + Stampe(e);
    case Fine::Segnale:
      return "si è interrotto per il segnale " + NomeSegnale(e.codice) + Stampe(e);
    case Fine::Uscito:
      break;
  }
  if (e.codice != 0) return "è uscito con lo stato " + std::to_string(e.codice) + Stampe(e);
  // Output past what was kept is never the report, whatever was kept.
  if (e.byteOut == 0 && e.byteErr == 0) return "non ha stampato nulla";
  if (e.byteOut != e.out.size()) return "non ha stampato il resoconto" + Stampe(e);
  // A run that wrote only on standard error also enters here: its empty output holds no report, so
  // the message says so and Stampe adds the error text.
  if (!ConteggioRiportato(e.out)) {
    if (const std::optional<Contorno> contorno = ResocontoFraAltro(e.out)) return Altro(*contorno, e);
    return "non ha stampato il resoconto" + Stampe(e);
  }
  if (e.byteErr > 0) return "ha scritto sull'errore standard: " + Leggibile(e.err, e.byteErr);
  return std::nullopt;
}

Giudizio Giudica(std::int64_t atteso, const Esecuzione& e, std::chrono::milliseconds limite) {
  if (std::optional<std::string> difetto = Difetto(e, limite)) return {false, std::move(*difetto), std::nullopt};
  // The optional holds a value here: Difetto returns nothing only after the same call on the same
  // output has succeeded.
  const std::int64_t ottenuto = *ConteggioRiportato(e.out);
  if (ottenuto != atteso) return {false, Conteggi({atteso, ottenuto}), ottenuto};
  return {true, "superato", std::nullopt};
}

std::string Riga(const Caso& caso, const Giudizio& giudizio, std::string_view file) {
  std::string riga = caso.nome + " (" + caso.descrizione + "): " + giudizio.testo;
  if (!giudizio.superato) riga += "; file " + std::string(file) + ": " + Leggibile(caso.contenuto);
  return riga + "\n";
}

std::string RigaSeparazione(const Separazione& separazione, const Confronto& conteggi) {
  // The byte count is also the word's offset: in "a b c", word 3 comes after 4 bytes.
  return "  i conteggi si separano alla parola " + std::to_string(separazione.parola) + " (dopo " +
         std::to_string(separazione.byte) + " byte): " + Leggibile(separazione.mossa) + "; fino a questa " +
         Conteggi(conteggi) + "\n";
}

std::string RigaRidotta(std::string_view ridotto, Arresto arresto, const Confronto& conteggi, std::string_view file) {
  std::string riga = "  ridotto a ";
  const std::size_t parole = Parole(ridotto);
  // Zero words is a real outcome: the counts may differ on an empty text or on whitespace alone.
  if (parole == 0) {
    riga += "nessuna parola";
  } else if (parole == 1) {
    // Parola skips whitespace before the word, while the end of the line shows the text with all
    // its bytes.
    riga += "1 parola, " + Leggibile(Parola(ridotto, 0));
  } else {
    riga += std::to_string(parole) + " parole";
  }
  if (arresto == Arresto::Tempo) {
    riga += " (la ricerca si è fermata dopo " + std::to_string(TEMPO_RIDUZIONE.count()) + " s)";
  } else if (arresto == Arresto::Prove) {
    riga += " (la ricerca si è fermata dopo " + std::to_string(PROVE_RIDUZIONE) + " prove)";
  }
  return riga + ": " + Conteggi(conteggi) + "; file " + std::string(file) + ": " + Leggibile(ridotto) + "\n";
}

std::string Riepilogo(std::size_t superati, std::size_t casi) {
  // One case is singular in Italian: "1 caso su 12 superato".
  const bool uno = superati == 1;
  return std::to_string(superati) + (uno ? " caso su " : " casi su ") + std::to_string(casi) +
         (uno ? " superato\n" : " superati\n");
}

}  // namespace verifica
