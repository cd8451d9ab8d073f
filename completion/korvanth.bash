# bash completion for korvanth and korvanth-map: their options, the values an option
# takes, and file names where a file is expected.
#
# The options are read from the program's own --help, once per shell and program, so
# that completion offers just what the program's option table has: a value named FILE
# completes file names, DIR folders, a|b|c one of those words; N and TIME are typed.

# One line "LONG LETTER VALUE" per option of the program's --help ("-" for none).
_korvanth_options() {
    local program=$1 line
    local pattern='^  (-([[:alnum:]]), |    )--([[:alnum:]-]+)( ([^ ]+))?'
    "$program" --help 2>/dev/null | while IFS= read -r line; do
        [[ $line =~ $pattern ]] &&
            printf '%s %s %s\n' "${BASH_REMATCH[3]}" "${BASH_REMATCH[2]:--}" "${BASH_REMATCH[5]:--}"
    done
}

# The value name of the option written as `option` ("--output", "--out" or "-o"); empty
# when it is no option of the program or takes no value.
_korvanth_value_name() {
    local table=$1 option=$2 name letter value found= matches=0
    while read -r name letter value; do
        if [[ $option == "--$name" || ($letter != - && $option == "-$letter") ]]; then
            found=$value matches=1
            break
        fi
        # A long option may be shortened to the start of its name, where only one starts so.
        if [[ $option == --?* && "--$name" == "$option"* ]]; then
            found=$value
            ((matches += 1))
        fi
    done <<<"$table"
    ((matches == 1)) && [[ $found != - ]] && printf '%s' "$found"
}

_korvanth_complete() {
    local program=${COMP_WORDS[0]} current=${COMP_WORDS[COMP_CWORD]} option= index
    declare -gA _korvanth_tables
    [[ -n ${_korvanth_tables[$program]+set} ]] || _korvanth_tables[$program]=$(_korvanth_options "$program")
    local table=${_korvanth_tables[$program]}
    COMPREPLY=()

    # After "--" every word is a listing.
    for ((index = 1; index < COMP_CWORD; ++index)); do
        [[ ${COMP_WORDS[index]} == -- ]] && { _korvanth_files "$program" "$current"; return; }
    done
    # The value of the option before it: "--style P", or "--style=P", which bash splits
    # at the "=" into three words.
    if [[ $current == = ]]; then
        option=${COMP_WORDS[COMP_CWORD - 1]} current=
    elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif ((COMP_CWORD >= 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == -* ]]; then
        option=${COMP_WORDS[COMP_CWORD - 1]}
    fi
    local value_name=
    [[ -n $option ]] && value_name=$(_korvanth_value_name "$table" "$option")
    if [[ -n $value_name ]]; then
        case $value_name in
            *"|"*) mapfile -t COMPREPLY < <(compgen -W "${value_name//|/ }" -- "$current") ;;
            FILE) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$current") ;;
            DIR) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$current") ;;
        esac
        return
    fi

    if [[ $current == -* ]] || ! _korvanth_takes_word "$program"; then
        local name letter value options=()
        while read -r name letter value; do
            [[ -n $name ]] && options+=("--$name")
        done <<<"$table"
        mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$current")
        return
    fi
    _korvanth_files "$program" "$current"
}

# Whether the program takes words that are no options: its usage line ends with their
# name (the LISTING of korvanth-map); korvanth takes none.
_korvanth_takes_word() {
    "$1" --help 2>/dev/null | head -n 1 | grep -q '\] [A-Z]*$'
}

# A word that is no option: a file name, for a program that takes one.
_korvanth_files() {
    local program=$1 current=$2
    _korvanth_takes_word "$program" || return 0
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
}

complete -F _korvanth_complete korvanth korvanth-map
