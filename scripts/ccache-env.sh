# Sourced by the build scripts: the compiler cache settings every build of the project shares.
# A clean clone elsewhere on the same machine reuses the cache (paths are taken relative to the
# clone), and the test programs' precompiled header is cached too. CI builds four configurations
# (normal, sanitized, thread-sanitized, fuzzing); a cache smaller than all four evicts one to
# make room for the next and every run starts cold.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
