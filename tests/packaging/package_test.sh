#!/usr/bin/env bash
# Makes the Debian package of the build and checks what it holds and needs:
#     package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/tessaline_*.deb)
[ -f "$deb" ] || fail "no package"
info=$(dpkg-deb --field "$deb" Package Version Depends)
echo "$info"
grep -q "^Package: tessaline$" <<<"$info" || fail "package name"
grep -q "^Version: 1.0$" <<<"$info" || fail "package version"
# From the programs' links (dpkg-shlibdeps) and the list of what is loaded without a link.
for dep in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libqt6svg6 fonts-liberation; do
    grep -q "$dep" <<<"$info" || fail "Depends lacks $dep"
done
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/tessaline ./usr/bin/tessaline-cli ./usr/share/tessaline/data.dat \
         ./usr/share/applications/tessaline.desktop ./usr/share/mime/packages/tessaline.xml \
         ./usr/share/icons/hicolor/256x256/apps/tessaline.png; do
    grep -q " $f\$" <<<"$contents" || fail "$f missing from the package"
done
echo "$(basename "$deb") is complete"
