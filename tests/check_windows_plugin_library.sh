#!/usr/bin/env bash
# Checks that a Windows plug-in DLL exports exactly c4d_main and imports only DLLs that every
# Windows has, so that no MinGW runtime DLL needs to lie beside it.
set -euo pipefail
objdump=$1
library=$2

headers=$("$objdump" -p "$library")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort -u)
if [ "$exports" != "c4d_main" ]; then
  echo "exported symbols other than c4d_main:"; echo "$exports"; exit 1
fi

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll|msvcrt.dll|ucrtbase.dll|api-ms-win-*.dll|ntdll.dll|user32.dll|advapi32.dll) ;;
    *) echo "imports a DLL that is not part of Windows: $dll"; exit 1 ;;
  esac
done
echo "exports: $exports; imports: $(echo $imports)"
