#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ for a while each, one after the other.
#   tools/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
# Builds them with clang in build-fuzz (address and undefined-behaviour sanitizers).
# Each target starts from its kept inputs (fuzz/corpus/<name>/); what it learns goes to
# build-fuzz/fuzz-work/<name>/ and a failing input to build-fuzz/fuzz-findings/, never
# into the project: a finding is fixed, then its input is added to the kept ones.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTAVREN_FUZZ=ON -DTAVREN_TESTS=OFF
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p "$dir/fuzz-findings"
status=0
for name in "${targets[@]}"; do
  mkdir -p "$dir/fuzz-work/$name"
  echo "== $name, ${seconds} s"
  if ! "$dir/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$dir/fuzz-findings/$name-" \
       "$dir/fuzz-work/$name" "fuzz/corpus/$name" 2> "$dir/fuzz-work/$name.log"; then
    echo "!! $name found a failing input (see $dir/fuzz-findings/ and $dir/fuzz-work/$name.log)"
    tail -n 30 "$dir/fuzz-work/$name.log"
    status=1
    continue
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units|^stat::average_exec_per_sec' \
    "$dir/fuzz-work/$name.log" || true
done
exit $status
