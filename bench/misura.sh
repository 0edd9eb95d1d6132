# Timing helpers shared by the benchmark scripts; they expect $dati, the
# directory of the run's data, to exist.

# Runs a command with its standard output into a fresh file $1; sets
# secondi (wall clock) and mib (peak resident memory).
misura() {
  local uscita="$1"
  shift
  rm -f "$uscita"
  local inizio="$EPOCHREALTIME"
  /usr/bin/time -f %M -o "$dati/.rss" "$@" >"$uscita"
  local fine="$EPOCHREALTIME"
  secondi=$(awk -v a="$inizio" -v b="$fine" 'BEGIN { printf "%.3f", b - a }')
  mib=$(awk '{ printf "%.1f", $1 / 1024 }' "$dati/.rss")
}

# The fastest of three runs, with its peak memory.
misura_programma() {
  local migliore="" migliore_mib=""
  for _ in 1 2 3; do
    misura "$@"
    if [[ -z "$migliore" ]] || awk -v a="$secondi" -v b="$migliore" 'BEGIN { exit !(a < b) }'; then
      migliore="$secondi"
      migliore_mib="$mib"
    fi
  done
  secondi="$migliore"
  mib="$migliore_mib"
}

# The program's time over the yardstick's: N.NNx, or 1/N when N times faster.
rapporto() { awk -v a="$1" -v b="$2" 'BEGIN { if (a * 10 >= b) printf "%.2fx", a / b; else printf "1/%.0f", b / a }'; }
