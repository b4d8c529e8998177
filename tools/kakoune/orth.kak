# Orth as the checker of Kakoune's own spell script: ':spell en',
# 'spell-next', 'spell-replace' and 'spell-add' run 'orth --byte-offsets -a
# -l en' in the place of the checker the script names. Source it from the
# kakrc after the script is loaded:  source /usr/local/share/kak/orth.kak
evaluate-commands %sh{
    sed -E -e 's/^define-command /define-command -override /' \
           -e 's/"[a-z]+ (--byte-offsets )?-a /"orth \1-a /' \
           "${kak_runtime}/rc/tools/spell.kak"
}
