-- Headless Neovim (0.7) with its own LSP client on vesk-camprofiles-check
-- --lsp. Run as: nvim --headless --clean -c 'luafile lsp_neovim.lua' with
-- VESK_CHECKER, VESK_FILE, VESK_OUT and VESK_FIXED in the environment. It
-- writes what it found to VESK_OUT, line by line, and exits 0 when every
-- step got an answer (what the answers hold, the driver compares).
local checker = os.getenv('VESK_CHECKER')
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

vim.cmd('edit ' .. vim.fn.fnameescape(file))
local buffer = vim.api.nvim_get_current_buf()
local published = {}
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  table.insert(published, result)
  return vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
end
local id = vim.lsp.start_client({
  name = 'vesk-camprofiles-check',
  cmd = { checker, '--lsp' },
  root_dir = vim.fn.fnamemodify(file, ':h'),
})
if not id then fail('the client did not start') end
vim.lsp.buf_attach_client(buffer, id)
local client = vim.lsp.get_client_by_id(id)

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
  if action.kind == 'quickfix' then chosen = chosen or action end
end
if not chosen then fail('no quickfix') end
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

local definition = request('textDocument/definition', at(6, 60))
if definition and definition[1] then definition = definition[1] end
say(string.format('definition: %d:%d', definition.range.start.line,
  definition.range.start.character))

vim.lsp.stop_client(id)
vim.wait(5000, function() return client.is_stopped() end, 20)
finish(0)
