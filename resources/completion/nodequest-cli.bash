# bash completion for nodequest-cli
_nodequest_cli() {
    local cur prev command
    COMPREPLY=()
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    local commands="search upnp onvif setup batch-setup fw-version restart factory-default get-config api check-passwords report upgrade config-upload adapters packet"
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            --log) ((i++)) ;;
            -*) ;;
            *) command="${COMP_WORDS[i]}"; break ;;
        esac
    done

    case "$prev" in
        --log|--record|--devices|--command-file|--file|--fleet|--since|--list|--results|--out)
            COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --format)
            case "$command" in
                search) COMPREPLY=($(compgen -W "table json csv" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "table json" -- "$cur")) ;;
            esac
            return ;;
        --delay) COMPREPLY=($(compgen -W "short middle long" -- "$cur")); return ;;
        --protocol) COMPREPLY=($(compgen -W "TCP HttpCmd UDP" -- "$cur")); return ;;
        --sort) COMPREPLY=($(compgen -W "MODEL PROJ NAME IP PORT NETMASK MAC" -- "$cur")); return ;;
        --mode) COMPREPLY=($(compgen -W "NoChange Increment Decrement" -- "$cur")); return ;;
        --adapter) COMPREPLY=($(compgen -W "all $(hostname -I 2>/dev/null)" -- "$cur")); return ;;
    esac

    local device="--devices --user --password --format --help"
    local options
    case "$command" in
        "") COMPREPLY=($(compgen -W "$commands --log --help" -- "$cur")); return ;;
        search) options="--adapter --delay --relay --protocol --project --sort --format --check --since --help" ;;
        upnp) options="--all --format --help" ;;
        onvif)
            # "onvif time" reads or sets camera clocks, "onvif snapshot" saves their pictures; plain "onvif"
            # lists the cameras.
            if [[ " ${COMP_WORDS[*]:2:COMP_CWORD-2} " == *" time "* ]]; then
                options="--set --ntp --keep-time-zone --devices --user --password --format --help"
            elif [[ " ${COMP_WORDS[*]:2:COMP_CWORD-2} " == *" snapshot "* ]]; then
                options="--out-dir --devices --user --password --format --help"
            else
                options="time snapshot --adapter --delay --onvif-range --all --info --user --password --format --help"
            fi ;;
        setup) options="--mac --dhcp --static --ip --netmask --gateway --dns --adapter --relay --delay --user --password --help" ;;
        batch-setup) options="--mac --dhcp --static --start-ip --netmask --gateway --dns --adapter --relay --delay --user --password --help" ;;
        restart) options="$device --dvr" ;;
        get-config) options="$device --command-file" ;;
        api) options="$device --command --start --mode" ;;
        upgrade|config-upload) options="$device --file" ;;
        check-passwords) options="--devices --list --max-attempts --format --help" ;;
        report) options="--devices --results --out --help" ;;
        adapters) options="--format --help" ;;
        packet) options="build decode --help" ;;
        *) options="$device" ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _nodequest_cli nodequest-cli
