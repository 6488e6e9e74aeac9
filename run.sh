#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vornak with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}"
vornak_build
exec build/bin/vornak "$@"
