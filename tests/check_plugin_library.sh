#!/usr/bin/env bash
# Checks that a plug-in library exports exactly c4d_main and needs only the C++ runtime.
set -euo pipefail
library=$1

exports=$(nm -D --defined-only "$library" | awk '{print $3}' | sort -u)
if [ "$exports" != "c4d_main" ]; then
  echo "exported symbols other than c4d_main:"; echo "$exports"; exit 1
fi

needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in $needed; do
  case "$lib" in
    libstdc++.so.*|libc.so.*|libm.so.*|libgcc_s.so.*|ld-linux*) ;;
    *) echo "needs a library beyond the C++ runtime: $lib"; exit 1 ;;
  esac
done
echo "exports: $exports; needs: $(echo $needed)"
