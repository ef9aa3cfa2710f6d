# The sanitizers' run-time options, sourced by scripts/test-sanitizers and scripts/fuzz.
# UBSan stops at the first report, so it fails the test that met it instead of scrolling past.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$sanitizers_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The software GL driver is unloaded when the window closes, before the leak check runs, so what
# it keeps for the process's life would be reported from an unknown module that no suppression
# can name. Loaded from the start, it stays to the end.
preload=()
for lib in /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  if [ -e "$lib" ]; then
    preload+=("$lib")
  fi
done
if [ ${#preload[@]} -gt 0 ]; then
  LD_PRELOAD="$(IFS=:; echo "${preload[*]}")${LD_PRELOAD:+:$LD_PRELOAD}"
  export LD_PRELOAD
fi
unset preload lib
