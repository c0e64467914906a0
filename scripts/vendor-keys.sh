#!/usr/bin/env bash
# Makes this machine's secrets for the vendor stand-in and the program: a
# daily-file password and an Ed25519 key pair for installer signatures.
#
# usage: vendor-keys.sh --vendor FILE [--program FILE] [--force]
#
#   --vendor FILE   the stand-in's settings: daily_file_password and
#                   signing_key (the secret Ed25519 seed, 64 hex digits)
#   --program FILE  the program's settings: daily_file_password and
#                   update_public_key are set in it (other lines are kept)
#
# An existing --vendor file is reused unless --force is given, so the program
# and the stand-in keep agreeing. Both files are written with mode 0600. The
# secrets are never printed.
set -euo pipefail

die() { echo "vendor-keys: $*" >&2; exit 1; }

vendor="" program="" force=0
while [ $# -gt 0 ]; do
  case "$1" in
    --vendor) vendor=${2:-}; shift 2 ;;
    --program) program=${2:-}; shift 2 ;;
    --force) force=1; shift ;;
    *) die "unknown option $1" ;;
  esac
done
[ -n "$vendor" ] || die "usage: $0 --vendor FILE [--program FILE] [--force]"
command -v openssl >/dev/null || die "openssl is not installed (scripts/install-deps.sh)"
command -v xxd >/dev/null || die "xxd is not installed (scripts/install-deps.sh)"
umask 077

value_of() {  # value_of KEY FILE
  [ -f "$2" ] || return 0
  sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" "$2" | tail -n 1
}

# A PKCS#8 DER Ed25519 private key is this fixed prefix and the 32-byte seed;
# its public key DER ends in the 32 bytes of the key.
readonly der_prefix=302e020100300506032b657004220420

# public_key_of SEED_HEX -> public key hex
public_key_of() {
  printf '%s%s' "$der_prefix" "$1" | xxd -r -p |
    openssl pkey -inform DER -pubout -outform DER | tail -c 32 | xxd -p | tr -d '\n'
}

password=$(value_of daily_file_password "$vendor")
seed=$(value_of signing_key "$vendor")
if [ "$force" = 1 ] || [ -z "$password" ] || ! [[ "$seed" =~ ^[0-9a-f]{64}$ ]]; then
  password=$(head -c 96 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9' | head -c 22)
  [ ${#password} -eq 22 ] || die "could not make a password"
  seed=$(openssl genpkey -algorithm ed25519 -outform DER | tail -c 32 | xxd -p | tr -d '\n')
  [[ "$seed" =~ ^[0-9a-f]{64}$ ]] || die "could not make a signing key"
  mkdir -p "$(dirname "$vendor")"
  tmp="$vendor.tmp.$$"
  {
    echo "# The vendor stand-in's secrets (made by scripts/vendor-keys.sh); keep private."
    echo "daily_file_password=$password"
    echo "signing_key=$seed"
  } > "$tmp"
  chmod 600 "$tmp"
  mv "$tmp" "$vendor"
fi
chmod 600 "$vendor"
public=$(public_key_of "$seed")
[[ "$public" =~ ^[0-9a-f]{64}$ ]] || die "could not derive the public key"

if [ -n "$program" ]; then
  mkdir -p "$(dirname "$program")"
  tmp="$program.tmp.$$"
  {
    if [ -f "$program" ]; then
      grep -Ev '^[[:space:]]*(daily_file_password|update_public_key)[[:space:]]*=' "$program" || true
    fi
    echo "daily_file_password=$password"
    echo "update_public_key=$public"
  } > "$tmp"
  chmod 600 "$tmp"
  mv "$tmp" "$program"
fi
