# Shared set-up of the screenshot scripts (sourced, not run). After `screens_init NAME`:
#   $root  the source tree;  $zarn  the game (ZARN=path/to/zarn, else build/gcc, release or debug);
#   $work  a temporary folder removed at exit; SDL draws off-screen.
screens_init() {
    local name="$1"
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    zarn="${ZARN:-}"
    if [[ -z "$zarn" ]]; then
        for preset in gcc release debug; do
            if [[ -x "$root/build/$preset/app/zarn/zarn" ]]; then
                zarn="$root/build/$preset/app/zarn/zarn"
                break
            fi
        done
    fi
    if [[ -z "$zarn" || ! -x "$zarn" ]]; then
        echo "$name: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
        exit 2
    fi
    zarn="$(realpath "$zarn")"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
}

# Plays a script on the profile $work/profile.sqlite (seed 1) in folder DIR, where its screenshots
# land; a failing script prints its failing line and ends the run.
#   screens_play DIR SCRIPT [more options of the game]
screens_play() {
    local dir="$1" script="$2"
    shift 2
    (cd "$dir" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" "$@" \
        --script "$script" >"$work/log.txt" 2>&1) || {
        grep -E "zscript:" "$work/log.txt" >&2 || tail -5 "$work/log.txt" >&2
        exit 1
    }
}
