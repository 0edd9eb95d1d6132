#!/usr/bin/env bash
# The prefetches that a function's source asks for are in the program as
# built. A compiler may drop a prefetch whose result nothing uses, and a
# program without them only runs slower, so that no other test would tell.
#   anticipi.sh PROGRAMMA OBJDUMP FUNZIONE MINIMO
# FUNZIONE is a demangled name up to its parameters, which may name several
# functions (one in each file of an anonymous namespace, say): each of them
# must hold at least MINIMO prefetch instructions. The parts that the
# compiler moves out of a function, as unlikely to run, are not counted.
set -euo pipefail
programma=$1 objdump=$2 funzione=$3 minimo=$4
conti=$("$objdump" -d -C --no-show-raw-insn "$programma" | awk -v f="<$funzione(" '
  /^[0-9a-f]+ <.*>:$/ { dentro = index($0, f) && !index($0, "[clone .cold]"); if (dentro) n[++k] = 0 }
  dentro && /\tprefetch/ { ++n[k] }
  END { for (i = 1; i <= k; ++i) print n[i] }')
if [[ -z $conti ]]; then
  echo "$funzione non compare in $programma" >&2
  exit 1
fi
for quanti in $conti; do
  if ((quanti < minimo)); then
    echo "$funzione: $quanti istruzioni di prefetch in $programma, attese almeno $minimo" >&2
    exit 1
  fi
done
echo "$funzione: $(echo $conti | tr ' ' '/') istruzioni di prefetch"
