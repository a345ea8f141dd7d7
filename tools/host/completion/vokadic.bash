# bash completion for the vokadic tools. Headwords come from the
# dictionary itself (vokadic --prefix), so they follow --dict and the
# config file.

_vokadic_dictionary_options() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == --dict ]]; then
      printf '%s\n' --dict "${COMP_WORDS[i + 1]}"
    fi
  done
}

# True when no word but options stands before the one being completed: a
# command may go there.
_vokadic_at_first_word() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --dict|--half|--prefix|--glob|--match|--search|--say|--say-to|--export-anki|--before) ((i++)) ;;
      -*) ;;
      *) return 1 ;;
    esac
  done
}

_vokadic() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --dict) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --half) COMPREPLY=($(compgen -W "2 3 5 10 20" -- "$cur")); return ;;
    --match) COMPREPLY=($(compgen -W "exact prefix substring suffix re regexp soundex lev word first
                                     last nearest ." -- "$cur")); return ;;
    --say-to|--export-anki) COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--dict --json --whole --related --phrases --translate --half
                             --prefix --glob --match --all --info --search --color=auto --color=always
                             --color=never --no-pager --say --say-to --history --export-anki
                             --before --help --version" -- "$cur"))
    return
  fi
  local options
  mapfile -t options < <(_vokadic_dictionary_options)
  # vokadic matches headwords as it looks them up (case folded), so its
  # list is taken as it is.
  local IFS=$'\n'
  COMPREPLY=($(vokadic "${options[@]}" --prefix "$cur" 2>/dev/null | head -n 200))
  if _vokadic_at_first_word; then
    COMPREPLY+=($(compgen -W $'lookup\nnext\nprev\npage' -- "$cur"))
  fi
}
complete -F _vokadic vokadic

_vokadic_folder_tool() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -o|--output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "stardict dictfmt" -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    local options
    case ${COMP_WORDS[0]##*/} in
      vokadic-build) options="--output --quiet --allow-empty --finish --search-index --use-order
                              --help --version" ;;
      vokadic-check) options="--quiet --help --version" ;;
      vokadic-dump) options="--output --help --version" ;;
      vokadic-export) options="--format --output --name --help --version" ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case ${COMP_WORDS[0]##*/} in
    vokadic-build) COMPREPLY=($(compgen -f -- "$cur")) ;;
    *) COMPREPLY=($(compgen -d -- "$cur")) ;;
  esac
}
complete -F _vokadic_folder_tool vokadic-build vokadic-check vokadic-dump vokadic-export

_vokadic_server() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --dict) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --dict-listen) COMPREPLY=($(compgen -W "127.0.0.1:2628 off" -- "$cur")); return ;;
    --http-listen) COMPREPLY=($(compgen -W "127.0.0.1:8628 off" -- "$cur")); return ;;
    --allow-origin|--max-connections|--dict-idle-timeout|--http-idle-timeout|--request-timeout|--threads)
      return ;;
  esac
  COMPREPLY=($(compgen -W "--dict --dict-listen --http-listen --allow-origin --max-connections
                           --dict-idle-timeout --http-idle-timeout --request-timeout --threads
                           --reload-on-change --help --version" -- "$cur"))
}
complete -F _vokadic_server vokadic-server
