#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tavrelo 3 in Release into build/ and starts the editor: ./run.sh [song.tav]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target tavrelo tavrelo-cli
if [ -x "$here/build/tavrelo" ]; then
  exec "$here/build/tavrelo" "$@"
fi
exec "$here/build/tavrelo-cli" --help
