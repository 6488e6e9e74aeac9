# Shared by run.sh, test.sh and the scripts and benchmarks: install what is missing, configure and
# build into build/, start a private X display. Sourced, not run.

# Installs the Debian packages given as arguments that are not installed yet.
vornak_install_packages()
{
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Missing packages (${missing[*]}) and no apt-get to install them." >&2
        return 1
    fi
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

VORNAK_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libxcb1-dev libwayland-dev pkg-config libbenchmark-dev libzxcvbn-dev)

# Configures (once) and builds build/ with the given extra CMake arguments.
vornak_build()
{
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    cmake -S "$root" -B "$root/build" -G Ninja "$@" >/dev/null
    cmake --build "$root/build"
}

# A private X display (DISPLAY is exported): Xvfb picks a free number and reports it. The caller
# stops it by VORNAK_XVFB_PID; what Xvfb said goes to standard error when it does not start.
vornak_xvfb_start()
{
    local fifo log
    fifo=$(mktemp -u)
    log=$(mktemp)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
    VORNAK_XVFB_PID=$!
    if ! read -r -t 20 VORNAK_XVFB_DISPLAY <"$fifo"; then
        cat "$log" >&2
        rm -f "$fifo" "$log"
        echo "Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo" "$log"
    export DISPLAY=":$VORNAK_XVFB_DISPLAY"
}
