# Shared by windows.sh and the Windows screenshot: Qt for MinGW-w64, the Wine session, the
# portable zip and its check. Sourced after common.sh, with ROOT set to the repository.

VORNAK_QT_VERSION=6.4.2
# Where the MinGW-w64 runtime DLLs live (the posix thread variant of g++ 12).
VORNAK_MINGW_DLL_DIRS=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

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

# Whether a built or prepared Qt tree is there, so that nothing needs building.
vornak_windows_qt_at_hand()
{
    [ -f "${VORNAK_QT_MINGW:-$HOME/.cache/vornak/qt-$VORNAK_QT_VERSION-mingw64}/lib/cmake/Qt6/Qt6Config.cmake" ] ||
        [ -n "$(vornak_windows_qt_cache)" ]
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
    # No Mono, no Gecko, and no menu builder, which would write desktop entries of the installer's
    # shortcuts into the host's home.
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    export WINEPATH="Z:$VORNAK_QT_MINGW/bin;Z:${VORNAK_MINGW_DLL_DIRS[0]};Z:${VORNAK_MINGW_DLL_DIRS[1]};Z:$ROOT/build-windows/bin"
    export WINEQT_PLUGIN_PATH="Z:$VORNAK_QT_MINGW/plugins"
    # The offscreen platform on Windows reads fonts from a folder of its own.
    export WINEQT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/dejavu"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wineserver -w
        [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot could not create $WINEPREFIX" >&2; return 1; }
    fi
    vornak_wine_private_shell_folders
    wineserver -p
    VORNAK_WINE_STARTED=1
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

# Wine links the prefix's Documents, Desktop, Downloads, Music, Pictures, Videos and Templates to
# the host's home when it makes or updates a prefix: the tests would read and write there, and fail when
# those folders change. Real folders inside the prefix take their place, Wine's update of the
# prefix (which would link them again) is turned off, and the shell folders of the registry must
# name folders of drive C, the prefix's own.
vornak_wine_private_shell_folders()
{
    local folder outside
    while read -r folder; do
        rm "$folder"
        mkdir "$folder"
    done < <(find "$WINEPREFIX/drive_c/users" -type l)
    echo disable >"$WINEPREFIX/.update-timestamp"
    outside=$(find "$WINEPREFIX/drive_c/users" -type l)
    [ -z "$outside" ] || { echo "The Wine prefix still links out of itself: $outside" >&2; return 1; }
    outside=$(sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\\(User \)\?Shell Folders\]/,/^$/p' \
        "$WINEPREFIX/user.reg" | grep '^"' | grep -v -E '=(str\(2\):)?"(%USERPROFILE%|C:)' || true)
    [ -z "$outside" ] || { echo "Shell folders outside the Wine prefix: $outside" >&2; return 1; }
}

# Stops what vornak_wine_start and vornak_xvfb_start started; the caller traps EXIT with it.
vornak_windows_stop()
{
    [ -n "${VORNAK_WINE_STARTED:-}" ] && wineserver -k 2>/dev/null
    [ -n "${VORNAK_XVFB_PID:-}" ] && kill "$VORNAK_XVFB_PID" 2>/dev/null
    return 0
}

# Copies into the folder $1 every DLL that its executables and DLLs (plugins included) import,
# directly or not, from the build's folder $2, Qt and the MinGW-w64 runtime; Windows' own DLLs
# are found nowhere here.
vornak_windows_copy_imports()
{
    local folder=$1 build_bin=$2 changed=1 file dll dir
    while [ "$changed" = 1 ]; do
        changed=0
        while read -r dll; do
            [ -e "$folder/$dll" ] && continue
            for dir in "$build_bin" "$VORNAK_QT_MINGW/bin" "${VORNAK_MINGW_DLL_DIRS[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    cp "$dir/$dll" "$folder/"
                    changed=1
                    break
                fi
            done
        done < <(shopt -s nullglob
            for file in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll; do
                x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'
            done | sort -u)
    done
}

# SOURCE_DATE_EPOCH, the time every file of the zip and the installer carries: the caller's, else
# the last commit's.
vornak_windows_source_date()
{
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null) || {
            echo "Not a git checkout: set SOURCE_DATE_EPOCH to the release's time." >&2
            return 1
        }
    fi
    export SOURCE_DATE_EPOCH
}

# Stages the portable program folder from the build $1 into $2 (emptied first), with the modes
# and the time of SOURCE_DATE_EPOCH on every file. The folder holds no Storage.ini, so Settings.ini
# is kept beside the executable (a USB stick copy).
vornak_windows_stage()
{
    local build=$1 stage=$2
    rm -rf "$stage"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses"
    # What windeployqt would gather for a Widgets program with the native style; the icon is
    # built in as PNG, so no image format plugin is needed.
    # The window library is loaded at run time, so no import names it; the rest follows the imports.
    cp "$build/bin/vornak.exe" "$build/bin/vornak.com" "$build/bin/vornak-window.dll" "$stage/"
    cp "$VORNAK_QT_MINGW/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$VORNAK_QT_MINGW/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    vornak_windows_copy_imports "$stage" "$build/bin"
    x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.com "$stage"/*.dll "$stage"/*/*.dll
    # The data as installed: from the sources, never a Settings.ini a run left in build/bin.
    cp -r "$ROOT/data/Words" "$ROOT/data/Languages" "$ROOT/data/Rules" "$ROOT/data/History.txt" "$stage/"
    find "$stage" \( -name '*.pot' -o -name '.keep' \) -delete
    cp "$ROOT/LICENSE" "$stage/LICENSE.txt"
    cp "$build/package-files/copyright" "$stage/COPYRIGHT.txt"
    cp /usr/share/doc/libqt6core6/copyright "$stage/licenses/Qt.txt"
    cp /usr/share/common-licenses/LGPL-3 "$stage/licenses/LGPL-3.txt"
    cat /usr/share/doc/gcc-mingw-w64-base/copyright /usr/share/doc/mingw-w64-common/copyright \
        >"$stage/licenses/MinGW-w64-runtime.txt"
    find "$stage" -type d -exec chmod 755 {} +
    find "$stage" -type f -exec chmod 644 {} +
    find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
}

# Packs the staged folder $1 into the zip $2: entries in sorted order, DOS times in UTC, no extra
# fields (owners, access times).
vornak_windows_pack_zip()
{
    local stage=$1 zip=$2
    rm -f "$zip"
    (cd "$(dirname "$stage")" && find "$(basename "$stage")" -type f | LC_ALL=C sort |
        TZ=UTC zip -q -X -D "$zip" -@)
}

# Builds the installer $2 from the staged folder $1 (cmake/vornak.nsi) and the facts of the build
# $3 (its generated/installer/build.nsh): the file lists in sorted order.
vornak_windows_pack_installer()
{
    local stage=$1 installer=$2 build=$3 lists file dir last=""
    lists=$(mktemp -d)
    cp "$build/generated/icons/vornak.ico" "$build/generated/installer/build.nsh" "$stage/LICENSE.txt" "$lists/"
    while read -r file; do
        dir=$(dirname "$file")
        if [ "$dir" != "$last" ]; then
            echo "SetOutPath \"\$INSTDIR${dir#.}\"" | tr / '\\'
            last=$dir
        fi
        echo "File \"$stage/${file#./}\""
    done < <(cd "$stage" && find . -type f | LC_ALL=C sort) >"$lists/install.nsh"
    (cd "$stage" && find . -type f | LC_ALL=C sort) | sed 's|^\./\(.*\)$|${EACH_FILE} "\1"|' | tr / '\\' >"$lists/files.nsh"
    (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | sed 's|^\./\(.*\)$|RMDir "$INSTDIR\\\1"|' |
        tr / '\\' >"$lists/folders.nsh"
    rm -f "$installer"
    local sign=()
    [ "${VORNAK_SIGN:-0}" = 1 ] && sign=(-DSIGN_COMMAND="\"$ROOT/scripts/windows-sign.sh\"")
    makensis -V2 -NOCD -DOUTFILE="$installer" -DFILES="$lists" "${sign[@]}" "$ROOT/cmake/vornak.nsi" >/dev/null
    rm -rf "$lists"
    [ "${VORNAK_SIGN:-0}" != 1 ] || "$ROOT/scripts/windows-sign.sh" "$installer"
}

# The portable zip and the installer of the build $1; prints their paths. Both are packed a second
# time from a second staging, and must come out byte for byte the same.
vornak_windows_package()
{
    local build=$1 version name
    vornak_windows_source_date
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    name="vornak-$version-windows-x64"
    rm -rf "$build/zip" "$build/repack"
    vornak_windows_stage "$build" "$build/zip/$name"
    vornak_windows_pack_zip "$build/zip/$name" "$build/$name.zip"
    vornak_windows_pack_installer "$build/zip/$name" "$build/$name-setup.exe" "$build"
    vornak_windows_stage "$build" "$build/repack/$name"
    vornak_windows_pack_zip "$build/repack/$name" "$build/repack/$name.zip"
    vornak_windows_pack_installer "$build/repack/$name" "$build/repack/$name-setup.exe" "$build"
    local file
    for file in "$name.zip" "$name-setup.exe"; do
        cmp -s "$build/$file" "$build/repack/$file" || { echo "$file differs when packed twice" >&2; return 1; }
    done
    rm -rf "$build/repack"
    echo "$build/$name.zip"
    echo "$build/$name-setup.exe"
}

# The signed zip and installer of the build $1 in the folder $2 (made afresh), under the same names
# as the unsigned ones; prints their paths. What is ours is signed (the programs, our DLLs, the
# installer and the uninstaller it writes), not Qt's or the runtime's DLLs, which are theirs.
# VORNAK_SIGN_PKCS12 and the rest as scripts/windows-sign.sh reads them.
vornak_windows_package_signed()
{
    local build=$1 out=$2 version name
    vornak_windows_source_date
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    name="vornak-$version-windows-x64"
    export VORNAK_SIGN_URL=${VORNAK_SIGN_URL:-$(sed -n 's/^!define WEBSITE "\(.*\)"$/\1/p' "$build/generated/installer/build.nsh")}
    rm -rf "$out"
    vornak_windows_stage "$build" "$out/stage/$name"
    "$ROOT/scripts/windows-sign.sh" "$out/stage/$name"/vornak.exe "$out/stage/$name"/vornak.com \
        "$out/stage/$name"/vornak-core.dll "$out/stage/$name"/vornak-window.dll
    # Signed files are new files: the same mode and time as every other one.
    chmod 644 "$out/stage/$name"/*.exe "$out/stage/$name"/*.com "$out/stage/$name"/*.dll
    touch --date="@$SOURCE_DATE_EPOCH" "$out/stage/$name"/*
    vornak_windows_pack_zip "$out/stage/$name" "$out/$name.zip"
    VORNAK_SIGN=1 vornak_windows_pack_installer "$out/stage/$name" "$out/$name-setup.exe" "$build"
    rm -rf "$out/stage"
    echo "$out/$name.zip"
    echo "$out/$name-setup.exe"
}

# Unpacks the zip $1 into a fresh folder and runs the program from it the way a user would from
# a console, with nothing on the DLL search path but Windows itself: the batch writes its file
# and Settings.ini beside the executable, --clipboard loads the window library; prints the time
# of one batch run.
vornak_windows_smoke()
{
    local zip=$1 dir program
    dir=$(mktemp -d)
    (cd "$dir" && cmake -E tar xf "$zip")
    program=$(find "$dir" -name vornak.exe)
    (
        cd "$(dirname "$program")"
        unset WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
        wine ./vornak.exe --file out.txt </dev/null
        [ "$(grep -c $'\r$' out.txt)" -ge 1 ] && [ -f Settings.ini ] ||
            { echo "The unpacked zip's batch run wrote no list" >&2; exit 1; }
        # The window library, Qt's GUI and the windows platform plugin come from the folder too.
        wine ./vornak.exe --clipboard </dev/null ||
            { echo "The unpacked zip's --clipboard run failed" >&2; exit 1; }
        local start end
        start=$(date +%s%N)
        for _ in 1 2 3 4 5; do wine ./vornak.exe --file out.txt </dev/null; done
        end=$(date +%s%N)
        echo "batch run (--file, 5 passwords) under Wine: $(((end - start) / 5000000)) ms"
    )
    rm -rf "$dir"
}
