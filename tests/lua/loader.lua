-- What require says when a module cannot be had (run by `pmodule --lua` over the fixture content).

-- A module that does not compile is a compile error, with the place of the fault.
local ok, err = pcall(require, "broken")
assert(not ok and err:find("error loading module 'broken' from broken.lua.txt", 1, true), err)
assert(err:find("broken.lua.txt:3:", 1, true) and not err:find("not found", 1, true), err)

-- A missing module says where it was looked for.
ok, err = pcall(require, "not.there")
assert(not ok and err:find("module 'not.there' not found", 1, true), err)
assert(err:find("in the packaged store", 1, true) and err:find("MResInner.txt has no line for it", 1, true), err)

-- A file of the packaged store that its map does not name: the message says which line to add.
ok, err = pcall(require, "unlisted")
assert(not ok and err:find('add "unlisted.lua.txt": "unlisted.lua" to MResInner.txt', 1, true), err)
return true
