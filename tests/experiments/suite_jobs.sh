#!/bin/bash
# A small suite run end to end by the real geninst-cli: two instances, two
# solvers of the test's own, three seeds, its jobs run by the way named:
#   suite_jobs.sh CLI sh|parallel|slurm
# sh runs jobs.txt line by line from a folder whose name holds blanks, quotes
# and command substitutions, none of which may run; parallel runs it with GNU
# parallel; slurm submits it to a one-node Slurm of the test's own (its own
# munge key and socket), stopped at the end. Exit 77 (skipped) where the tool
# is missing or Slurm cannot start, with the reason.
set -u
cli=$1
way=$2
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*" >&2; exit 77; }

# The solvers: each writes a solution that says what it was given, and a
# line on its output.
mkdir "$scratch/bin"
cat > "$scratch/bin/solve-a" <<'SOLVER'
#!/bin/sh
printf 'Route #1: 2 3\nCost %s\n' "$3" > "$2"
echo "a solved $1"
SOLVER
cat > "$scratch/bin/solve-b" <<'SOLVER'
#!/bin/sh
printf 'Route #1: 3 2\nCost %s\n' "$(( $2 + 100 ))" > "$1"
echo "b solved" >&2
SOLVER
chmod +x "$scratch/bin/solve-a" "$scratch/bin/solve-b"

if [ "$way" = sh ]; then
  # Every kind of word the shell could take as its own, and the marker that
  # any of them would make if it ran.
  dir="$scratch/it's a \"suite\" \$(touch $scratch/marker) \`touch $scratch/marker\`; touch $scratch/marker"
else
  dir="$scratch/suite"
fi
"$cli" suite "$dir" --a 6 --b 2,3 --capacity 100 --seeds 1-3 --time 60 \
  --run "a=$scratch/bin/solve-a {instance} {solution} {seed}" \
  --run "b=$scratch/bin/solve-b {solution} {seed}" > "$scratch/suite.out" 2>&1 ||
  fail "suite: $(cat "$scratch/suite.out")"
[ "$(wc -l < "$dir/jobs.txt")" -eq 12 ] || fail "jobs.txt has not 12 lines"

case $way in
sh)
  sh "$dir/jobs.txt" || fail "the jobs ended with $?"
  ;;
parallel)
  command -v parallel > /dev/null || skip "GNU parallel is not installed (scripts/setup --test)"
  parallel --will-cite -j 4 < "$dir/jobs.txt" || fail "parallel ended with $?"
  ;;
slurm)
  for program in munged slurmctld slurmd sbatch scontrol; do
    command -v "$program" > /dev/null || PATH=$PATH:/usr/sbin command -v "$program" > /dev/null ||
      skip "$program is not installed (scripts/setup --test)"
  done
  export PATH=$PATH:/usr/sbin
  slurm=$scratch/slurm
  mkdir -p "$slurm/state" "$slurm/spool" "$slurm/out"
  head -c 1024 /dev/urandom > "$slurm/munge.key"
  chmod 600 "$slurm/munge.key"
  chmod 755 "$scratch" "$slurm"
  munged --foreground --force --key-file="$slurm/munge.key" --socket="$slurm/munge.sock" \
    --pid-file="$slurm/munged.pid" --seed-file="$slurm/munge.seed" \
    --log-file="$slurm/munged.log" > "$slurm/munged.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$slurm/munge.sock" ] && break; sleep 0.1; done
  [ -S "$slurm/munge.sock" ] || skip "munged did not start: $(tail -3 "$slurm/munged.out")"
  node=$(hostname -s)
  user=$(id -un)
  # Ports of their own, so that another Slurm on the machine stays apart.
  port=$((20000 + RANDOM % 20000))
  cat > "$slurm/slurm.conf" <<CONF
ClusterName=geninsttest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$slurm/munge.sock
CredType=cred/munge
SlurmUser=$user
SlurmdUser=$user
StateSaveLocation=$slurm/state
SlurmdSpoolDir=$slurm/spool
SlurmctldPidFile=$slurm/slurmctld.pid
SlurmdPidFile=$slurm/slurmd.pid
SlurmctldLogFile=$slurm/slurmctld.log
SlurmdLogFile=$slurm/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
SlurmdParameters=config_overrides
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$slurm/slurm.conf
  slurmctld -D -f "$SLURM_CONF" > "$slurm/slurmctld.out" 2>&1 &
  pids+=($!)
  slurmd -D -f "$SLURM_CONF" -N "$node" > "$slurm/slurmd.out" 2>&1 &
  pids+=($!)
  up=false
  for _ in $(seq 60); do
    if sinfo -h -N -o %t 2>/dev/null | grep -qx idle; then up=true; break; fi
    sleep 0.5
  done
  $up || skip "Slurm did not start: $(tail -3 "$slurm/slurmctld.log" "$slurm/slurmd.log" 2>&1)"
  (cd "$slurm/out" && sh "$dir/submit-slurm.sh" --quiet) || fail "submit-slurm.sh ended with $?"
  # Until the queue is empty (sbatch --wait looks only every few seconds).
  for _ in $(seq 600); do
    [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
    sleep 0.2
  done
  [ -z "$(squeue -h -o %i)" ] || fail "the Slurm jobs did not end: $(squeue 2>&1)"
  # An array task whose job failed leaves its line in its output.
  for output in "$slurm"/out/*; do
    [ -s "$output" ] && fail "a task said: $(cat "$output")"
  done
  ;;
esac

[ -e "$scratch/marker" ] && fail "a word of the folder's name ran as a command"
for instance in A6-B2-Q100 A6-B3-Q100; do
  [ -f "$dir/instances/$instance.vrp" ] || fail "no $instance.vrp"
  for seed in 1 2 3; do
    run=$dir/solutions/$instance
    [ "$(cat "$run/a-$seed.sol")" = "$(printf 'Route #1: 2 3\nCost %s' "$seed")" ] ||
      fail "a-$seed.sol of $instance: $(cat "$run/a-$seed.sol" 2>&1)"
    [ "$(cat "$run/a-$seed.log")" = "a solved $dir/instances/$instance.vrp" ] ||
      fail "a-$seed.log of $instance: $(cat "$run/a-$seed.log" 2>&1)"
    [ "$(sed -n 2p "$run/b-$seed.sol")" = "Cost $((seed + 100))" ] ||
      fail "b-$seed.sol of $instance: $(cat "$run/b-$seed.sol" 2>&1)"
    [ "$(cat "$run/b-$seed.log")" = "b solved" ] || fail "b-$seed.log of $instance"
    for solver in a b; do
      record=$run/$solver-$seed.run
      for line in "name=$solver" "seed=$seed" "exit_status=0" "timed_out=0" \
        "instance=$dir/instances/$instance.vrp" "solution=$run/$solver-$seed.sol" \
        "timeout_seconds=60"; do
        grep -qxF -- "$line" "$record" || fail "$record lacks $line: $(cat "$record" 2>&1)"
      done
      grep -qx 'wall_seconds=[0-9]*\.[0-9][0-9][0-9]' "$record" || fail "$record has no wall time"
    done
  done
done
# Nothing but the solutions, their records and logs, none left half written.
extra=$(find "$dir/solutions" -type f ! -name '*.sol' ! -name '*.run' ! -name '*.log')
[ -z "$extra" ] || fail "left in solutions/: $extra"
[ "$(find "$dir/solutions" -type f | wc -l)" -eq 36 ] || fail "not 36 files in solutions/"
echo "$way: 12 jobs run"
