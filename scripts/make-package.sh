# Sourced by the package checks: make_package GENERATOR BUILD builds the
# build folder's package with cpack in a scratch folder, removed at exit,
# and sets `work` to that folder and `version` to the package's version.
make_package() {
  local generator=$1 build
  build=$(cd "$2" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && cpack -G "$generator" --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
}
