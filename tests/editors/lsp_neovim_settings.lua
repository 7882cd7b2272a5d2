-- SPDX-License-Identifier: Apache-2.0
-- Copyright 2027 The libvesk_camprofiles Authors

-- Headless Neovim (0.7) set up by docs/editors.md's client with its
-- settings member in the start_client call: opens VESK_FILE and writes the
-- first diagnostics it is sent to VESK_OUT as LINE:CHARACTER:SEVERITY:CODE,
-- so that the driver sees whether the settings reached the server. The
-- server holds its first diagnostics until the settings it asked for are
-- in, so the first ones are already those of the settings.
local out = {}
local function finish(status)
  vim.fn.writefile(out, os.getenv('VESK_OUT'))
  vim.cmd((status == 0) and 'qa!' or 'cquit 1')
end

local published
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  published = published or result
  return vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
end
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VESK_FILE')))
if not vim.wait(10000, function() return published ~= nil end, 20) then
  table.insert(out, 'FAILED: no diagnostics')
  finish(1)
end
for _, d in ipairs(published.diagnostics) do
  table.insert(out, string.format('%d:%d:%d:%s', d.range.start.line, d.range.start.character,
    d.severity, d.code))
end
finish(0)
