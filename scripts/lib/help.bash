# Sourced by the scripts: with -h or --help as the first argument, a script prints the comment at
# its top (what it does, its usage) and exits 0 before it installs, builds or runs anything.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/help.bash" && print_help_when_asked "$0" "$@"
print_help_when_asked() {
  local script="$1"
  shift
  if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
    awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$script"
    exit 0
  fi
}
