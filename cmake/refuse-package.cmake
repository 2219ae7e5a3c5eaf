# Run by cpack before it packs a build without the report: the package's
# description promises quorvil-report, so such a package is not made.
message(FATAL_ERROR "quorvil-report was not built, and the package promises it: install Debian's "
                    "libcli11-dev and nlohmann-json3-dev, configure again, then make the package")
