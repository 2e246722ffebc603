# Sourced by tools/run-tests and tools/release: finds the pyenv CPythons and
# keeps the runner's tools environment (tools/requirements.txt) up to date.
# Expects `root` (the project folder) to be set.

pyenv_root=${PYENV_ROOT:-$(pyenv root 2>/dev/null || echo "${HOME:-/root}/.pyenv")}

python_for() {  # python_for 3.13 -> the newest CPython 3.13.x under pyenv
  local found
  found=$(ls -d "$pyenv_root"/versions/"$1".*/bin/python 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -z "$found" ] || ! "$found" -c '' 2>/dev/null; then
    echo "$(basename "$0"): CPython $1 not found under $pyenv_root/versions; install it with: pyenv install $1" >&2
    return 1
  fi
  echo "$found"
}

fresh_venv() {  # fresh_venv DIR VERSION: a new, empty virtual environment
  local python
  python=$(python_for "$2") || return 1
  rm -rf "$1"
  "$python" -m venv "$1"
}

pip_in() {  # pip_in VENV ARGS...: pip install, its output kept in VENV/pip.log
  "$1/bin/python" -m pip install --disable-pip-version-check "${@:2}" >"$1/pip.log" 2>&1 || {
    grep -v "^WARNING: Location" "$1/pip.log" | tail -n 30 >&2; echo "$(basename "$0"): pip install ${*:2} failed (log: $1/pip.log)" >&2
    return 1; }
}

tools_venv() {  # -> path of the tools environment, installed or updated as needed
  local venv="$root/build/tools" python stamp
  python=$(python_for 3.9) || return 1
  stamp="$("$python" -V 2>&1) $(cat "$root/tools/requirements.txt" "$root/tests/requirements.txt" | cksum)"
  if [ ! -x "$venv/bin/python" ] || [ "$(cat "$venv/.installed" 2>/dev/null)" != "$stamp" ]; then
    echo "== setting up the tools environment (CPython 3.9, tools/requirements.txt)" >&2
    fresh_venv "$venv" 3.9 && pip_in "$venv" -r "$root/tools/requirements.txt" \
      && echo "$stamp" >"$venv/.installed" || return 1
  fi
  echo "$venv"
}
