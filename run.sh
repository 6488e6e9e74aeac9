#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vornak with the given arguments. What the set-up and
# the build print goes to standard error, so "./run.sh --stdout" gives only passwords on standard output.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
{
    vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}"
    vornak_build
} >&2
exec build/bin/vornak "$@"
