# Sourced by the benchmark scripts: won_data GAME BUILD LAST prints a data folder with levels
# 1 to LAST won, made once by a headless autoplay and kept in the build folder, so each run
# can play the level after them on a copy of it.
won_data() {
    won="$2/bench-data-won-1-$3"
    if [ ! -f "$won/.complete" ]; then
        rm -rf "$won"
        "$1" --headless --autoplay --levels "1-$3" --data-dir "$won" >/dev/null 2>&1
        touch "$won/.complete"
    fi
    printf '%s\n' "$won"
}
