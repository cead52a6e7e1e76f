#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: it only
# runs apt-get (and its update) when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config make clang-format
  # fuzzing and the thread sanitizer builds
  clang libclang-rt-14-dev
  # Lua
  liblua5.4-dev lua-lpeg-dev lua-socket-dev
  # JSON
  nlohmann-json3-dev
  # the process allocator
  libmimalloc-dev
  # compression
  zlib1g-dev libbz2-dev libzip-dev
  # crypto, digests, TLS
  libssl-dev libxxhash-dev
  # HTTP client and loopback servers
  libcurl4-openssl-dev libcpp-httplib-dev
  # images, text
  libstb-dev libutfcpp-dev libpcre2-dev libfreetype-dev fonts-dejavu-core
  # audio files
  libsndfile1-dev
  # video files
  libtheora-dev libogg-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # references of the benchmarks: JSON (never linked into the product) and the Lua interpreter
  rapidjson-dev lua5.4
  # reference tools used by tests (digests and codecs compared against them)
  coreutils xxhash gzip bzip2 openssl zip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
