#!/usr/bin/env bash
# debian-source.sh PACKAGE FOLDER: fetches Debian's source package PACKAGE
# of this release into FOLDER and unpacks it there, with Debian's patches,
# as FOLDER/PACKAGE. apt checks it against the archive's signed index; the
# lists are kept in FOLDER, so no deb-src line or root is needed.
set -euo pipefail
package=$1
folder=$(realpath -m "$2")
[[ -d $folder/$package ]] && exit 0
. /etc/os-release
mkdir -p "$folder/apt/lists/partial" "$folder/apt/parts" "$folder/apt/cache"
cat >"$folder/apt/parts/debian-sources.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$folder/apt/parts"
  -o "Dir::State::Lists=$folder/apt/lists" -o "Dir::Cache=$folder/apt/cache" -o APT::Sandbox::User=root)
[[ -n $(ls "$folder/apt/lists" | grep Sources) ]] || apt-get "${apt_options[@]}" update >/dev/null
cd "$folder"
rm -rf "$package.unpacking"
mkdir "$package.unpacking"
(cd "$package.unpacking" && apt-get "${apt_options[@]}" source --download-only "$package" >/dev/null &&
  dpkg-source -x ./*.dsc "$package" >/dev/null)
mv "$package.unpacking/$package" "$package"
rm -rf "$package.unpacking"
