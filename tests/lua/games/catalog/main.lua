-- A text and a sprite from a catalog packed with pmpack:
--   pmpack catalog-src/pack.json catalog && pmodule --content . --lua main.lua
local res = PSltCtr.Slt("PResCtr", true)

-- Read the catalog's configuration and the index files of its local labels.
local ready
res:InitMResQuick(nil, function(ok) ready = ok end)
while ready == nil do coroutine.yield() end
assert(ready, "the catalog's configuration and labels loaded")

-- A text by its name in the label's sources, a sprite by its name in the label's resources.
local text = res:GetSrcContent("welcome.txt")
assert(text, "the text is there")
print((text:gsub("%s+$", "")))
local coin = res:LoadRes("Sprite", "coin", 1)
assert(coin, "the sprite is there")
print(coin.name .. " is " .. coin.texture.width .. " x " .. coin.texture.height .. " pixels")
return 0
