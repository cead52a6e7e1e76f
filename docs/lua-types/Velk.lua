---@meta
-- The classes of the module "Velk" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

Velk = {}
Velk.UI = {}

---Node component.
---@class Velk.UI.UnderLineText2: engine.Component
---@field useGradientColor boolean
---@field gradientColor1 engine.Color
---@field gradientColor2 engine.Color
---@field gradientColor3 engine.Color
---@field gradientColor4 engine.Color
---@field useAlign boolean
---@field wordSpace number
---@field lineSpace number
---@field useUnderline boolean
---@field ignoreBreakSign boolean
---@field _lineHeight number
---@field lineHeightJustify boolean
---@field lineOffset number
---@field lineColor engine.Color
---@field lineAlignToMiddle boolean
---@field useCustomLineIndexArray boolean
---@field useTag_u boolean
---@field useRectBtns boolean
---@field customLineIndexArray integer[][]
---@field halfLineHeight number
---@field onUnderlineClick fun(arg1: integer)
---@field lineHeight number
Velk.UI.UnderLineText2 = {}
UnderLineText2 = Velk.UI.UnderLineText2

---@param callback fun(arg1: integer)
function Velk.UI.UnderLineText2:BindBtnCallback(callback) end

---@return boolean
function Velk.UI.UnderLineText2:IsInit() end
