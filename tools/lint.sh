#!/usr/bin/env bash
# Checks the format of the sources, and that no folder includes one to its right.
set -uo pipefail
cd "$(dirname "$0")/.."

house=(host core tui app panels editor fileops archives disktools desk comm main)
platform=(unistd fcntl termios dirent poll signal csignal pwd grp spawn pty filesystem pthread dlfcn iconv glob fnmatch
    wordexp sched semaphore\.h netdb langinfo libgen ftw fts mntent utime sys/ linux/ net/ netinet/ arpa/)
status=0

sources() { find "$@" \( -name '*.cpp' -o -name '*.h' \) -not -path './build/*' 2>/dev/null; }

# forbid <complaint> <pattern> <files>...
forbid() {
    local complaint=$1 pattern=$2
    shift 2
    if (($# > 0)) && grep -HnE "$pattern" "$@"; then
        echo "^ $complaint" >&2
        status=1
    fi
}

any_of() { (IFS='|' && echo "($*)"); }

for i in "${!house[@]}"; do
    folder=${house[i]}
    mapfile -t files < <(sources "$folder")
    forbid "$folder/ includes a folder to its right" \
        "#include \"(resources/)?$(any_of "${house[@]:i+1}" loader tests)/" "${files[@]}"
    if [[ $folder != host ]]; then
        forbid "only host/ and loader/ may reach the platform" "#include <$(any_of "${platform[@]}")" "${files[@]}"
        forbid "errno is read in host/ alone, which turns it into a DOS error" '\berrno\b|<c?errno(\.h)?>' "${files[@]}"
    fi
done

# Every file that includes a header pays for what the header includes.
mapfile -t files < <(find . -name '*.h' -not -path './build/*')
forbid "headers stay light: these belong in .cpp files" '#include <(iostream|sstream|regex|ranges)>' "${files[@]}"

mapfile -t files < <(sources loader)
forbid "loader/ stands on host/ alone" "#include \"$(any_of "${house[@]:1}" resources tests)/" "${files[@]}"

sources . | xargs -P "$(nproc)" -n 50 clang-format --dry-run --Werror || status=1
exit $status
