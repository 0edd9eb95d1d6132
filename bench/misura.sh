# Timing helpers shared by the benchmark scripts: every figure of the table
# is taken through these. They expect $radice, the sources' root, and, once a
# figure is taken, $dati, the directory of the run's data, to exist.

# The bench preset's build, where the benchmarks' programs are built and
# their data kept.
costruzione="$radice/build/bench"

# The build that every row of the programs is held against: the same
# programs at commit $RIFERIMENTO, built from that commit's own sources with
# its own bench preset under build/riferimento-COMMIT/, and timed in turn
# with the current build, run for run.
riferimento="${RIFERIMENTO:-51ffd05}"
sorgenti_riferimento="$radice/build/riferimento-$riferimento"
costruzione_riferimento="$sorgenti_riferimento/build/bench"

# Runs a command once with its standard output into $1, a file made afresh
# (or /dev/null); sets secondi (wall clock) and mib (peak resident memory).
misura() {
  local uscita="$1"
  shift
  [[ $uscita == /dev/null ]] || rm -f "$uscita"
  local inizio="$EPOCHREALTIME"
  /usr/bin/time -f %M -o "$dati/.rss" "$@" >"$uscita"
  local fine="$EPOCHREALTIME"
  secondi=$(awk -v a="$inizio" -v b="$fine" 'BEGIN { printf "%.3f", b - a }')
  mib=$(awk '{ printf "%.1f", $1 / 1024 }' "$dati/.rss")
}

# The fastest of $1 runs of the rest, as misura sets them.
migliore() {
  local volte="$1" tempo="" memoria=""
  shift
  for ((k = 0; k < volte; ++k)); do
    misura "$@"
    if [[ -z $tempo ]] || awk -v a="$secondi" -v b="$tempo" 'BEGIN { exit !(a < b) }'; then
      tempo="$secondi"
      memoria="$mib"
    fi
  done
  secondi="$tempo"
  mib="$memoria"
}

# The fastest of three runs.
misura_programma() { migliore 3 "$@"; }

# A program and the same program of the reference build in turn, $1 times
# each, the rest as misura takes it (the output file first); the command's
# words under the current build's folder, but for the data, name the
# reference's instead.
# Sets secondi and mib for the current build, secondi_rif and mib_rif for
# the reference, the fastest run of each; fails when the outputs differ.
in_turno() {
  local volte="$1" uscita="$2"
  shift 2
  local -a attuale=("$@") vecchio=()
  local parola
  for parola in "$@"; do
    if [[ $parola == "$costruzione"/* && $parola != "$dati"/* ]]; then
      vecchio+=("$costruzione_riferimento/${parola#"$costruzione"/}")
    else
      vecchio+=("$parola")
    fi
  done
  local t="" m="" t_rif="" m_rif=""
  for ((k = 0; k < volte; ++k)); do
    misura "$uscita" "${attuale[@]}"
    if [[ -z $t ]] || awk -v a="$secondi" -v b="$t" 'BEGIN { exit !(a < b) }'; then t="$secondi" m="$mib"; fi
    [[ $uscita == /dev/null ]] || mv "$uscita" "$uscita.attuale"
    misura "$uscita" "${vecchio[@]}"
    if [[ -z $t_rif ]] || awk -v a="$secondi" -v b="$t_rif" 'BEGIN { exit !(a < b) }'; then t_rif="$secondi" m_rif="$mib"; fi
    if [[ $uscita != /dev/null ]]; then
      cmp -s "$uscita" "$uscita.attuale" || { echo "${attuale[*]}: output differs from $riferimento's" >&2; exit 1; }
      mv "$uscita.attuale" "$uscita"
    fi
  done
  secondi="$t" mib="$m" secondi_rif="$t_rif" mib_rif="$m_rif"
}

# The reference's columns of a row: its time, and the current build's time
# over it.
colonne_riferimento() { echo "$secondi_rif | $(rapporto "$secondi" "$secondi_rif")"; }

# The program's time over the yardstick's: N.NNx, or 1/N when N times faster.
rapporto() { awk -v a="$1" -v b="$2" 'BEGIN { if (a * 10 >= b) printf "%.2fx", a / b; else printf "1/%.0f", b / a }'; }

# Builds the targets named with the bench preset, under build/bench, after
# installing what the machine lacks for it (/usr/bin/time, sqlite3).
costruisci() {
  "$radice/tools/dipendenze" bench
  (cd "$radice" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" --target "$@" >/dev/null)
}

# The same for the reference build: its sources taken from git once.
costruisci_riferimento() {
  if [[ ! -f $sorgenti_riferimento/CMakePresets.json ]]; then
    mkdir -p "$sorgenti_riferimento"
    git -C "$radice" archive "$riferimento" | tar -x -C "$sorgenti_riferimento"
  fi
  (cd "$sorgenti_riferimento" && cmake --preset bench >/dev/null &&
    cmake --build --preset bench -j "$(nproc)" --target "$@" >/dev/null)
}
