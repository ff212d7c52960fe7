#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree and the Debian package: `cmake --install` into a scratch prefix holds the
# programs, menu entry, software-centre entry (valid for appstreamcli), manuals and copyright;
# `cpack -G DEB` makes a package that declares its library dependencies and that lintian
# passes without errors. A part whose tool is missing is skipped with a message.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d /tmp/tavrelo-package-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

DESTDIR="" cmake --install "$build" --prefix "$scratch/usr" >/dev/null
metainfo="$scratch/usr/share/metainfo/org.tavrelo.tavrelo.metainfo.xml"
for file in bin/tavrelo bin/tavrelo-cli share/applications/tavrelo.desktop share/metainfo/org.tavrelo.tavrelo.metainfo.xml \
  share/mime/packages/tavrelo.xml share/icons/hicolor/scalable/apps/tavrelo.svg share/man/man1/tavrelo.1.gz \
  share/man/man1/tavrelo-cli.1.gz share/doc/tavrelo/copyright share/doc/tavrelo/changelog.Debian.gz; do
  [[ -f "$scratch/usr/$file" ]] || { echo "not installed: $file"; exit 1; }
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo"
else
  echo "SKIPPED: the metainfo check needs appstreamcli (Debian package appstream)"
fi

if command -v dpkg-shlibdeps >/dev/null && command -v lintian >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
  deb="$(ls "$scratch"/deb/tavrelo_*_*.deb)"
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "Depends: $depends"
  for library in libqt6widgets6 libportaudio2 libc6; do
    grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library"; exit 1; }
  done
  contents="$(dpkg-deb -c "$deb")"
  grep -q './usr/share/metainfo/org.tavrelo.tavrelo.metainfo.xml' <<<"$contents" ||
    { echo "the package lacks the metainfo file"; exit 1; }
  if ! report="$(lintian --fail-on error "$deb" 2>&1)"; then
    echo "$report"
    echo "lintian reports errors"
    exit 1
  fi
  grep -v 'root privileges' <<<"$report" || true
else
  echo "SKIPPED: the package check needs dpkg-shlibdeps and lintian (Debian packages dpkg-dev, lintian)"
fi
echo "package checks passed"
