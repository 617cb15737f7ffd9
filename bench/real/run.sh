#!/usr/bin/env bash
# Quorin's cycle on real installers (figures in ../README.md): for each installer a fresh machine
# with old content, `quorin-cli save`, the installer into drive C:, `quorin-cli find`, then
# `quorin-cli delete --yes`, once plain and once with Backup followed by `quorin-cli restore`.
# Reports per installer what find listed and what the host tree shows new, what the delete left,
# which old entries it touched, its time against `rm -rf` of the same entries, and how close the
# restore came to the installed tree. Exit status 1 when an entry was left or an old one touched.
#   deb: Debian packages unpacked with `dpkg -x` into the drive's root: ncurses-term (2,900
#        entries, a third of them relative links, and terminfo names that differ only in case,
#        2/2621A and 2/2621a), tzdata (deep zoneinfo folders, links across them) and less (0755
#        programs and links in usr/bin beside an old program);
#   npm: `npm install --ignore-scripts` of eslint, mocha and chai in a project folder (about
#        2,200 entries: node_modules/.bin links, dot-files of the packages);
#   npm_large: the same of a web project's tool chain (about 44,700 entries).
# Downloads are cached in CACHE (~/.cache/quorin-bench-real): the .deb files and npm's cache,
# filled by one install outside the cycles; every cycle then installs with npm --offline, so a
# second run needs no network. Settings: CACHE, DEBS ("ncurses-term tzdata less"), INSTALLERS
# ("deb npm npm_large"), and those of cycle.sh (BIN, KEEP=1).
set -euo pipefail

source "$(dirname "$0")/cycle.sh"
cache=${CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorin-bench-real}
debs=${DEBS:-ncurses-term tzdata less}
installers=${INSTALLERS:-deb npm npm_large}

# Versions pinned at the top; what they pull in is resolved once and kept in npm's cache. The
# large set is a web project's tool chain (about 44,700 entries); its peers are taken as npm 6 did.
npm_small='{
  "name": "quorin-bench-project",
  "version": "1.0.0",
  "private": true,
  "devDependencies": { "eslint": "8.57.0", "mocha": "10.2.0", "chai": "4.3.10" }
}'
npm_large='{
  "name": "quorin-bench-project",
  "version": "1.0.0",
  "private": true,
  "devDependencies": { "eslint": "8.57.0", "mocha": "10.2.0", "chai": "4.3.10", "jest": "29.7.0",
    "webpack": "5.90.3", "webpack-cli": "5.1.4", "@babel/core": "7.24.0",
    "@babel/preset-env": "7.24.0", "typescript": "5.4.2", "react-scripts": "5.0.1" }
}'
npm_flags=(--ignore-scripts --no-audit --no-fund --legacy-peer-deps)

# The .deb of each package in DEBS, downloaded once into the cache.
fetch_deb() {
    mkdir -p "$cache/debs"
    local package
    for package in $debs; do
        if ! compgen -G "$cache/debs/${package}_*.deb" >/dev/null; then
            echo "downloading $package" >&2
            (cd "$cache/debs" && apt-get download "$package" >&2)
        fi
    done
}

deb_files() {
    local package
    for package in $debs; do
        compgen -G "$cache/debs/${package}_*.deb" | sort | tail -n 1
    done
}

# Old content in folders the packages fill: the installer has to add to them, the delete must
# keep them.
prepare_deb() {
    local drive=$1
    mkdir -p "$drive/usr/bin" "$drive/usr/share/doc/old-package" "$drive/usr/share/terminfo/2"
    printf '#!/bin/sh\necho old\n' >"$drive/usr/bin/oldtool"
    chmod 0755 "$drive/usr/bin/oldtool"
    printf 'old copyright\n' >"$drive/usr/share/doc/old-package/copyright"
    printf 'old entry\n' >"$drive/usr/share/terminfo/2/2621-old"
}

install_deb() {
    local drive=$1 deb
    for deb in $(deb_files); do
        dpkg -x "$deb" "$drive/"
    done
}

# npm's cache filled by one install of the package.json $1 in a scratch folder, once per file.
fetch_package_json() {
    local stamp
    stamp=$cache/npm-complete-$(printf '%s' "$1" | sha256sum | cut -c1-16)
    if [ ! -e "$stamp" ]; then
        echo "filling npm's cache" >&2
        local scratch=$work/npm-fetch
        rm -rf "$scratch"
        mkdir -p "$scratch"
        printf '%s\n' "$1" >"$scratch/package.json"
        (cd "$scratch" && npm_config_cache=$cache/npm npm install "${npm_flags[@]}" \
            --prefer-offline >&2)
        touch "$stamp"
    fi
}

# The project folder with the package.json $2 on the drive $1.
prepare_project() {
    mkdir -p "$1/PROJECT"
    printf '%s\n' "$2" >"$1/PROJECT/package.json"
}

install_project() {
    (cd "$1/PROJECT" && npm_config_cache=$cache/npm npm install "${npm_flags[@]}" --offline)
}

fetch_npm() { fetch_package_json "$npm_small"; }
prepare_npm() { prepare_project "$1" "$npm_small"; }
install_npm() { install_project "$1"; }
fetch_npm_large() { fetch_package_json "$npm_large"; }
prepare_npm_large() { prepare_project "$1" "$npm_large"; }
install_npm_large() { install_project "$1"; }

check_programs
bench_work quorin-bench-real
for name in $installers; do
    "fetch_$name"
done
for name in $installers; do
    case $name in
    deb) installer deb "deb: dpkg -x of $(deb_files | xargs -n 1 basename | tr '\n' ' ')" ;;
    npm) installer npm "npm: npm install --ignore-scripts of eslint 8.57.0, mocha 10.2.0, chai 4.3.10" ;;
    npm_large) installer npm_large "npm_large: npm install --ignore-scripts of a web tool chain (jest, webpack, babel, typescript, react-scripts, eslint, mocha, chai)" ;;
    esac
done
report_total
