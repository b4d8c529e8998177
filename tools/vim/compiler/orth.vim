" Vim compiler file for orth: ':compiler orth' then ':make' checks the
" current file; each finding lands in the quickfix list at its line and
" column (counted in bytes, as Vim counts them).
if exists("current_compiler")
  finish
endif
let current_compiler = "orth"
if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif
CompilerSet makeprg=orth\ check\ --byte-columns\ %:S
CompilerSet errorformat=%f:%l:%c:\ %m
