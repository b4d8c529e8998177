-- Neovim's own language client against orth lsp: the diagnostics of a
-- Markdown file are exactly orth check's findings at the same places, a
-- quick fix changes the buffer and its diagnostic goes, and the add command
-- writes the personal lexicon. Run by scripts/run-lsp-tests, which passes:
--   ORTH_PROGRAM   the orth command
--   ORTH_DOC       the Markdown file
--   ORTH_EXPECTED  orth check --json of that file
--   ORTH_USER      the personal lexicon
--   ORTH_MODES     1 once markup modes mask the server's text
local orth = os.getenv('ORTH_PROGRAM')
local doc = os.getenv('ORTH_DOC')
local user = os.getenv('ORTH_USER')
local modes = os.getenv('ORTH_MODES') == '1'
-- The word inside a code span, which Markdown mode leaves unchecked.
local code_word = 'codde'

local function fail(message)
  io.stderr:write('lsp-test: FAILED: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function say(message)
  io.stdout:write('lsp-test: ' .. message .. '\n')
end

local function sorted_diagnostics(buf)
  local list = vim.diagnostic.get(buf)
  table.sort(list, function(a, b)
    return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col)
  end)
  return list
end

local expected = {}
for _, line in ipairs(vim.fn.readfile(os.getenv('ORTH_EXPECTED'))) do
  local finding = vim.fn.json_decode(line)
  if not (modes and finding.word == code_word) then
    table.insert(expected, finding)
  end
end
if #expected < 4 then fail('orth check found only ' .. #expected .. ' findings') end

vim.cmd('edit ' .. vim.fn.fnameescape(doc))
local buf = vim.api.nvim_get_current_buf()
local exit_code = nil
local client_id = vim.lsp.start_client({
  name = 'orth',
  cmd = { orth, 'lsp', '--user', user },
  root_dir = vim.fn.fnamemodify(doc, ':h'),
  flags = { debounce_text_changes = 0 },
  on_exit = function(code) exit_code = code end,
})
if not client_id then fail('the client did not start') end
vim.lsp.buf_attach_client(buf, client_id)

local function wait_for_count(count, what)
  local started = vim.loop.hrtime()
  if not vim.wait(10000, function() return #vim.diagnostic.get(buf) == count end, 5) then
    fail(what .. ': ' .. #vim.diagnostic.get(buf) .. ' diagnostics, not ' .. count)
  end
  return (vim.loop.hrtime() - started) / 1e6
end

-- Every finding of orth check, at the same place, and nothing else.
wait_for_count(#expected, 'after opening')
local diagnostics = sorted_diagnostics(buf)
for i, finding in ipairs(expected) do
  local d = diagnostics[i]
  local line = vim.api.nvim_buf_get_lines(buf, finding.line - 1, finding.line, true)[1]
  -- orth check's columns count characters; Neovim's count bytes.
  local col = vim.str_byteindex(line, finding.column - 1)
  if d.lnum ~= finding.line - 1 or d.col ~= col then
    fail(string.format('%s: at %d:%d, not %d:%d', finding.word, d.lnum, d.col, finding.line - 1, col))
  end
  if line:sub(d.col + 1, d.end_col) ~= finding.word then
    fail(string.format('%s: the diagnostic covers "%s"', finding.word, line:sub(d.col + 1, d.end_col)))
  end
end
say(#expected .. ' diagnostics, each at orth check\'s place')
if modes then
  for _, d in ipairs(diagnostics) do
    if d.message:find(code_word, 1, true) then fail('a word in a code span was reported') end
  end
else
  say('skipped: the word in a code span (until markup modes mask the server\'s text)')
end

local function actions_at(d)
  vim.api.nvim_win_set_cursor(0, { d.lnum + 1, d.col })
  local params = vim.lsp.util.make_range_params(0, 'utf-16')
  params.context = { diagnostics = {} }
  local replies = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction', params, 5000)
  if not replies or not replies[client_id] or not replies[client_id].result then
    fail('no code actions')
  end
  return replies[client_id].result
end

-- The first finding's preferred quick fix is orth check's first proposal.
local first = expected[1]
local proposal = first.replacement ~= vim.NIL and first.replacement or first.suggestions[1].word
local fix = nil
for _, action in ipairs(actions_at(diagnostics[1])) do
  if action.isPreferred then fix = action end
end
if not fix or fix.title ~= 'Change to "' .. proposal .. '"' then
  fail('the preferred fix is not "' .. proposal .. '"')
end
vim.lsp.util.apply_workspace_edit(fix.edit, 'utf-16')
local line = vim.api.nvim_buf_get_lines(buf, first.line - 1, first.line, true)[1]
if not line:find(proposal, 1, true) or line:find(first.word, 1, true) then
  fail('the line after the fix: ' .. line)
end
local elapsed = wait_for_count(#expected - 1, 'after the quick fix')
say(string.format('quick fix applied; diagnostics updated %.0f ms after the edit', elapsed))

-- Adding a word to the personal lexicon takes its diagnostic away.
local second = sorted_diagnostics(buf)[1]
local add = nil
for _, action in ipairs(actions_at(second)) do
  if action.command and action.command.command == 'orth.addWord' then add = action.command end
end
if not add then fail('no add command') end
local client = vim.lsp.get_client_by_id(client_id)
client.request_sync('workspace/executeCommand', add, 5000, buf)
wait_for_count(#expected - 2, 'after adding ' .. add.arguments[1])
local lexicon = table.concat(vim.fn.readfile(user), '\n')
if not lexicon:find(add.arguments[1], 1, true) then fail('the personal lexicon lacks the word') end
say('added "' .. add.arguments[1] .. '" to the personal lexicon')

vim.lsp.stop_client(client_id)
if not vim.wait(5000, function() return exit_code ~= nil end, 10) then fail('the server did not end') end
if exit_code ~= 0 then fail('the server ended with status ' .. exit_code) end
say('passed')
vim.cmd('qall!')
