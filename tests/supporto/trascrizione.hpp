// The transcripts of the examples that the README and the manual pages show:
// a command after its prompt "$ ", then what it prints, as a user sees it in
// a terminal. One runner for every place that shows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace prova {

// The transcript of the commands that `esempio` shows, as `esegui` runs them
// now: each command after its prompt, then what it prints; after an output
// that does not end a line the next prompt follows on the same line, and a
// last one closes the example. Equal to `esempio` when the example is true.
std::string Trascrizione(const std::string& esempio, const std::function<std::string(const std::string&)>& esegui);

// The examples of a Markdown text: the body of each fenced block that starts
// with a prompt.
std::vector<std::string> EsempiMarkdown(const std::string& testo);

// A command's words, as the shell splits a command without quotes.
std::vector<std::string> Parole(const std::string& comando);

}  // namespace prova
