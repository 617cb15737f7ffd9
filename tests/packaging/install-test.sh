#!/bin/sh
# Installs the build ($1) into a temporary prefix, checks the layout, and runs the installed
# programs from an unrelated folder on a fresh demo machine.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in bin/quorin bin/quorin-cli bin/os2ini bin/quorin-demo-install \
    share/quorin/Quorin.HLP share/applications/quorin.desktop \
    share/icons/hicolor/32x32/apps/quorin.png \
    share/man/man1/quorin.1 share/man/man1/quorin-cli.1 share/man/man1/os2ini.1 \
    share/man/man1/quorin-demo-install.1; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done

for program in quorin quorin-cli os2ini quorin-demo-install; do
    "$prefix/bin/$program" --version | grep -q "^$program 0.99" || fail "$program --version"
    "$prefix/bin/$program" --help >/dev/null || fail "$program --help"
done

# From another folder, without a drive table: the demo machine is made in XDG_DATA_HOME, with
# the installed help file in its program directory.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
unset OS2_DRIVES OS2_BOOTDRIVE
export XDG_DATA_HOME=$tmp/data QT_QPA_PLATFORM=offscreen
"$prefix/bin/quorin-cli" status >/dev/null 2>&1 || fail "quorin-cli status on the demo machine"
cmp -s "$prefix/share/quorin/Quorin.HLP" "$tmp/data/quorin/drive_c/QUORIN/Quorin.HLP" ||
    fail "help file not in the demo machine's program directory"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "files left in the folder it was started from"
"$prefix/bin/quorin-demo-install" >/dev/null || fail "quorin-demo-install"
[ -d "$tmp/data/quorin/drive_d/STERNW" ] || fail "sample program not installed"
echo "installed layout and programs: ok"
