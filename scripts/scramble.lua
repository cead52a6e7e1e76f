-- Scrambles a text file with the content folder's scramble key, as shipped Lua sources are:
--   IN=content/demo/lua-src/Main.lua OUT=content/demo/catalog-src/base/Main.lua.txt \
--     build/default/app/player/pmodule --content content/demo --lua scripts/scramble.lua
local input, output = os.getenv("IN"), os.getenv("OUT")
assert(input and output, "set IN and OUT")
local bytes = PEncode.Encrypt(input)
assert(bytes, "could not read " .. input)
local f = assert(io.open(output, "wb"))
f:write(bytes)
f:close()
print("scrambled " .. input .. " into " .. output)
