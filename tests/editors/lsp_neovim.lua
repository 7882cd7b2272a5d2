-- SPDX-License-Identifier: Apache-2.0
-- Copyright 2026 The libvesk_camprofiles Authors

-- Headless Neovim (0.7) with its own LSP client on vesk-camprofiles-check
-- --lsp, set up by the lines of docs/editors.md alone: the driver puts them in
-- init.lua and the checker on PATH. Run as: nvim --headless -c 'luafile
-- lsp_neovim.lua' with VESK_FILE, VESK_FILE_ALL, VESK_OTHER, VESK_OUT, VESK_FIXED and
-- VESK_FIXED_ALL in the environment. It writes what it found to VESK_OUT,
-- line by line, and exits 0 when every step got an answer (what the answers
-- hold, the driver compares).
local file = os.getenv('VESK_FILE')
local out = {}
local function say(line) table.insert(out, line) end
local function finish(status)
  vim.fn.writefile(out, os.getenv('VESK_OUT'))
  vim.cmd((status == 0) and 'qa!' or 'cquit 1')
end
local function fail(why)
  say('FAILED: ' .. why)
  finish(1)
end

local published = {}
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  table.insert(published, result)
  return vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
end
-- Opening the file is all it takes: the page's autocommand starts the
-- server and attaches it.
vim.cmd('edit ' .. vim.fn.fnameescape(file))
local buffer = vim.api.nvim_get_current_buf()
local client
vim.wait(10000, function()
  for _, attached in pairs(vim.lsp.buf_get_clients(buffer)) do client = attached end
  return client ~= nil
end, 20)
if not client then fail('the lines of docs/editors.md attached no client to ' .. vim.bo.filetype) end
local id = client.id

-- The raw diagnostics, as the server sent them: line and UTF-16 column.
local function waitFor(count)
  local seen = #published
  if not vim.wait(10000, function() return #published >= count end, 20) then
    fail('no diagnostics after ' .. seen .. ' publications')
  end
  return published[#published].diagnostics
end
local function sayDiagnostics(diagnostics)
  for _, d in ipairs(diagnostics) do
    say(string.format('%d:%d:%d:%s', d.range.start.line, d.range.start.character,
      d.severity, d.code))
  end
end
sayDiagnostics(waitFor(1))
say('--')
-- Notes stand in the message, which is all Neovim 0.7 shows of them.
local shown = vim.diagnostic.get(buffer)[1]
say('note: ' .. ((shown and shown.message or ''):match('\n([^\n]*)') or 'none'))

local function request(method, params)
  local response = client.request_sync(method, params, 10000, buffer)
  if not response or response.err then fail(method .. ' got no answer') end
  return response.result
end
local function at(line, character)
  return { textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = line, character = character } }
end

-- The code action of the misspelt attribute's fix-it, made.
local actions = request('textDocument/codeAction', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  range = { start = { line = 3, character = 52 }, ['end'] = { line = 3, character = 52 } },
  context = { diagnostics = {} },
})
local chosen
for _, action in ipairs(actions or {}) do
  if action.kind == 'quickfix' and action.isPreferred then chosen = chosen or action end
end
if not chosen then fail('no preferred quickfix') end
say('action: ' .. chosen.title)
vim.lsp.util.apply_workspace_edit(chosen.edit, client.offset_encoding)
local lines = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
vim.fn.writefile(lines, os.getenv('VESK_FIXED'))
local count = #published
sayDiagnostics(waitFor(count + 1))
say('--')

-- Typing mends the size list: the blank after its comma goes.
local line = vim.api.nvim_buf_get_lines(buffer, 4, 5, false)[1]
local blank = line:find(', ', 1, true)
vim.api.nvim_buf_set_text(buffer, 4, blank, 4, blank + 1, {})
count = #published
sayDiagnostics(waitFor(count + 1))
say('--')

local hover = request('textDocument/hover', at(2, 120))
say('hover: ' .. (hover and hover.contents.value or 'nothing'):gsub('\n', ' | '))

-- Completion after name="..." in a start tag being typed.
vim.api.nvim_buf_set_lines(buffer, 7, 7, false, { '    <Package name="com.example.new" ' })
local completion = request('textDocument/completion', at(7, 36))
local items = completion and (completion.items or completion) or {}
say('completion: ' .. (items[1] and items[1].label or 'nothing'))

-- Completion as a user gets it in insert mode, through the omnifunc the
-- set-up sets: Neovim filters and inserts by itself, and shows what is left.
local function omni(line, text)
  vim.api.nvim_buf_set_lines(buffer, line, line, false, { text })
  vim.api.nvim_win_set_cursor(0, { line + 1, #text })
  if vim.bo[buffer].omnifunc ~= 'v:lua.vim.lsp.omnifunc' then
    fail('the set-up\'s lines set no omnifunc')
  end
  -- The answer comes while insert mode waits in VeskWait, as it comes
  -- while a user waits; then the first match is taken.
  VeskWait = function()
    vim.wait(5000, function() return vim.api.nvim_get_current_line() ~= text end, 20)
  end
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(
    'A<C-x><C-o><Cmd>lua VeskWait()<CR><C-y><Esc>', true, false, true), 'x', false)
  local made = vim.api.nvim_buf_get_lines(buffer, line, line + 1, false)[1]
  vim.api.nvim_buf_set_lines(buffer, line, line + 1, false, {})
  return made
end
say('omni name: ' .. omni(8, '    <EvictedPackage comingname="com.example.o'))
say('omni attribute: ' .. omni(8, '    <Package name="com.example.new"'))
say('omni element: ' .. omni(8, '    <Pa'))

local definition = request('textDocument/definition', at(6, 60))
if definition and definition[1] then definition = definition[1] end
say(string.format('definition: %d:%d', definition.range.start.line,
  definition.range.start.character))

-- source.fixAll.vesk on a fresh copy of the file, written as it stands
-- then, for the driver to hold against --fix.
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VESK_FILE_ALL')))
local all = vim.api.nvim_get_current_buf()
local allUri = vim.uri_from_bufnr(all)
if not vim.wait(10000, function()
  for _, p in ipairs(published) do if p.uri == allUri then return true end end
  return false
end, 20) then fail('no diagnostics for the second file') end
local response = client.request_sync('textDocument/codeAction', {
  textDocument = { uri = allUri },
  range = { start = { line = 0, character = 0 }, ['end'] = { line = 0, character = 0 } },
  context = { diagnostics = {}, only = { 'source.fixAll.vesk' } },
}, 10000, all)
if not response or response.err or not response.result or not response.result[1] then
  fail('no source.fixAll.vesk')
end
say('fixAll: ' .. response.result[1].kind)
vim.lsp.util.apply_workspace_edit(response.result[1].edit, client.offset_encoding)
vim.fn.writefile(vim.api.nvim_buf_get_lines(all, 0, -1, false), os.getenv('VESK_FIXED_ALL'))

-- An XML file that is no profile file gets no client, and so no "no
-- Package element".
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VESK_OTHER')))
vim.wait(500)
say('other.xml: ' .. (#vim.lsp.buf_get_clients(0) == 0 and 'no client' or 'a client'))

vim.lsp.stop_client(id)
vim.wait(5000, function() return client.is_stopped() end, 20)
finish(0)
