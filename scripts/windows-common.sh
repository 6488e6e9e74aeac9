# Shared by windows.sh and the Windows screenshot: Qt for MinGW-w64, the Wine session, the
# portable zip and its check. Sourced after common.sh, with ROOT set to the repository.

VORNAK_QT_VERSION=6.4.2
VORNAK_MINGW_RUNTIME=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)

# Sets VORNAK_QT_MINGW to a usable Qt for MinGW-w64: the given or default folder, unpacked from
# the prepared tree beside the repository when that exists, else built from Debian's source.
vornak_windows_qt()
{
    VORNAK_QT_MINGW=${VORNAK_QT_MINGW:-$HOME/.cache/vornak/qt-$VORNAK_QT_VERSION-mingw64}
    export VORNAK_QT_MINGW
    [ -f "$VORNAK_QT_MINGW/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    local tree
    tree=$(vornak_windows_qt_cache)
    mkdir -p "$(dirname "$VORNAK_QT_MINGW")"
    local unpack
    unpack=$(mktemp -d "$(dirname "$VORNAK_QT_MINGW")/unpack.XXXXXX")
    if [ -n "$tree" ]; then
        echo "Unpacking Qt for MinGW-w64 from $tree"
        tar -xJf "$tree" -C "$unpack"
    else
        vornak_windows_build_qt "$unpack/qt-mingw"
    fi
    rm -rf "$VORNAK_QT_MINGW"
    mv "$unpack/qt-mingw" "$VORNAK_QT_MINGW"
    rm -rf "$unpack"
}

# The prepared tree: beside a clone (CI checks out next to shared/) or beside the worktrees.
vornak_windows_qt_cache()
{
    local candidate
    for candidate in "$ROOT/../shared/cache" "$ROOT/../../shared/cache"; do
        if [ -f "$candidate/qt-$VORNAK_QT_VERSION-mingw64.tar.xz" ]; then
            echo "$(cd "$candidate" && pwd)/qt-$VORNAK_QT_VERSION-mingw64.tar.xz"
            return 0
        fi
    done
}

# Builds qtbase for MinGW-w64 from Debian's qt6-base source package into the prefix $1, against
# the host's Qt of the same version for moc, rcc and uic.
vornak_windows_build_qt()
{
    local prefix=$1 work sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    vornak_install_packages dpkg-dev
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        echo "Adding a deb-src entry for Debian's own archive (Qt's source)"
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                $sudo tee /etc/apt/sources.list.d/vornak-deb-src.sources >/dev/null
        else
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                $sudo tee /etc/apt/sources.list.d/vornak-deb-src.list >/dev/null
        fi
        $sudo apt-get update -qq
    fi
    work=$(mktemp -d)
    echo "Building Qt $VORNAK_QT_VERSION for MinGW-w64 in $work (about 15 minutes on 15 cores)"
    (cd "$work" && apt-get source -qq qt6-base >/dev/null)
    local source
    source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    # Debian's source leaves out the wintab header, hence no tablet events; nothing of OpenGL,
    # D-Bus, SQL, network or printing is needed.
    cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DVORNAK_QT_MINGW="$prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_network=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF >/dev/null
    cmake --build "$work/build" --parallel
    cmake --install "$work/build" >/dev/null
    rm -rf "$work"
}

# A private Wine session for the build: its own prefix, created once, and a persistent server
# whose helper processes are started here, detached, so that no test inherits them (ctest would
# wait for them to close its output pipe). Qt, the MinGW runtime and the program folder are on the
# DLL search path. Wine keeps the Unix side's QT_ variables from Windows programs: the WINEQT_
# ones reach them as QT_.
vornak_wine_start()
{
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local runtime
    runtime="Z:$VORNAK_QT_MINGW/bin;Z:$(dirname "${VORNAK_MINGW_RUNTIME[0]}");Z:$(dirname "${VORNAK_MINGW_RUNTIME[2]}")"
    export WINEPATH="$runtime;Z:$ROOT/build-windows/bin"
    export WINEQT_PLUGIN_PATH="Z:$VORNAK_QT_MINGW/plugins"
    # The offscreen platform on Windows reads fonts from a folder of its own.
    export WINEQT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/dejavu"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
    fi
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
    trap 'wineserver -k 2>/dev/null || true' EXIT
}
