#!/usr/bin/env bash
# Fetches and unpacks Debian's source packages of the Qt modules that the Windows build needs,
# into DIR, without touching the system's apt configuration: apt gets a source list and a state
# folder of its own. Prints nothing but progress; the unpacked trees are DIR/<package>-<version>.
# Usage: fetch_sources.sh DIR PACKAGE...
set -euo pipefail
dir="$1"; shift
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"

# The same mirrors the system uses, for source packages; a machine without a deb822 list falls
# back to Debian's own.
list="$dir/apt/sources.list"
uris=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
[ -n "$uris" ] || uris=http://deb.debian.org/debian
printf 'deb-src %s bookworm main\ndeb-src %s bookworm-updates main\n' "$uris" "$uris" >"$list"

apt_opts=(-o "Dir::Etc::SourceList=$list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -qq
cd "$dir"
for pkg in "$@"; do
    if ! ls -d "$pkg"-*/ >/dev/null 2>&1; then
        apt-get "${apt_opts[@]}" source --download-only -qq "$pkg"
        dsc=$(ls "${pkg}"_*.dsc | sort -V | tail -1)
        dpkg-source --no-check -x "$dsc" >/dev/null
    fi
done
