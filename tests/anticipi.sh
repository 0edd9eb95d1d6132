#!/usr/bin/env bash
# The prefetches that a function's source asks for are in the program as
# built. A compiler may drop a prefetch whose result nothing uses, and a
# program without them only runs slower, so that no other test would tell.
#   anticipi.sh PROGRAMMA OBJDUMP FUNZIONE MINIMO
# FUNZIONE is a demangled name up to its parameters; MINIMO, how many
# prefetch instructions its code must hold at the least.
set -euo pipefail
programma=$1 objdump=$2 funzione=$3 minimo=$4
quanti=$("$objdump" -d -C --no-show-raw-insn "$programma" | awk -v f="<$funzione(" '
  index($0, f) && /:$/ { dentro = 1; trovata = 1; next }
  dentro && /^$/ { dentro = 0 }
  dentro && /\tprefetch/ { n++ }
  END { print (trovata ? n + 0 : -1) }')
if ((quanti < 0)); then
  echo "$funzione non compare in $programma" >&2
  exit 1
fi
if ((quanti < minimo)); then
  echo "$funzione: $quanti istruzioni di prefetch in $programma, attese almeno $minimo" >&2
  exit 1
fi
echo "$funzione: $quanti istruzioni di prefetch"
