#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, skipping what is present.
# Run it directly (`tools/install-deps.sh [--tests]`) or source it for install_deps and build_jobs.

# Build tools and libraries: configuring any preset needs all of them.
BISTRO_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-dejavu-core
  libnotify4  # desktop reminders; loaded at run time, the game runs without it
)
# Only the tests need these: a virtual X display for rendering checks, clang with libFuzzer for
# the fuzz targets (the fuzz preset) and Python for the kill test.
BISTRO_TEST_PACKAGES=(xvfb xauth clang-14 libclang-rt-14-dev python3)

# install_deps [--tests]
install_deps() {
  local packages=("${BISTRO_PACKAGES[@]}")
  if [[ "${1:-}" == "--tests" ]]; then packages+=("${BISTRO_TEST_PACKAGES[@]}"); fi

  local missing=() package
  for package in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != "installed" ]]; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} == 0)); then return 0; fi

  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "error: not root and sudo is not available; install as root: apt-get install -y ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# Parallel build jobs: the number of cores, kept between 2 and 4.
build_jobs() {
  local cores
  cores=$(nproc 2>/dev/null || echo 2)
  if ((cores < 2)); then cores=2; elif ((cores > 4)); then cores=4; fi
  echo "$cores"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  install_deps "$@"
fi
