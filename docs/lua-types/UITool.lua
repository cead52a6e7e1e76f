---@meta
-- The classes of the module "UITool" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

UITool = {}

---Node component.
---@class UITool.PSlider: engine.Selectable
---@field m_FillRect engine.RectTransform
---@field m_HandleRect engine.RectTransform
---@field m_Direction UITool.PSlider.Direction
---@field m_MinValue number
---@field m_MaxValue number
---@field m_WholeNumbers boolean
---@field m_Value number
---@field minValueToScale number
---@field minValueNoScale number
---@field m_OnValueChanged UITool.PSlider.SliderEvent
---@field fillRect engine.RectTransform
---@field handleRect engine.RectTransform
---@field direction UITool.PSlider.Direction
---@field minValue number
---@field maxValue number
---@field wholeNumbers boolean
---@field value number
---@field normalizedValue number
---@field onValueChanged UITool.PSlider.SliderEvent
UITool.PSlider = {}
PSlider = UITool.PSlider

---@param currentValue engine.Color in and out: also returned
---@param newValue engine.Color
---@return boolean, engine.Color
function UITool.PSlider.SetColor(currentValue, newValue) end

---@param currentValue any in and out: also returned
---@param newValue any
---@return boolean, any
function UITool.PSlider.SetStruct(currentValue, newValue) end

---@param currentValue any in and out: also returned
---@param newValue any
---@return boolean, any
function UITool.PSlider.SetClass(currentValue, newValue) end

---@param position engine.Vector2
---@return engine.Vector3
function UITool.PSlider.RelativeMouseAtScaled(position) end

---@param eventData engine.PointerEventData
---@param position? engine.Vector2 in and out: also returned
---@return boolean, engine.Vector2
function UITool.PSlider.GetRelativeMousePositionForDrag(eventData, position) end

---@param input number
---@param sendCallback? boolean default true
function UITool.PSlider:Set(input, sendCallback) end

---@param input number
function UITool.PSlider:SetValueWithoutNotify(input) end

---@param direction UITool.PSlider.Direction
---@param includeRectLayouts boolean
function UITool.PSlider:SetDirection(direction, includeRectLayouts) end

---@param executing integer
function UITool.PSlider:Rebuild(executing) end

function UITool.PSlider:LayoutComplete() end

function UITool.PSlider:GraphicUpdateComplete() end

function UITool.PSlider:HandleAnimationApplied() end

---Enumeration: integer values, read-only.
---@enum UITool.PSlider.Direction
UITool.PSlider.Direction = {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}
Direction = UITool.PSlider.Direction

---Enumeration: integer values, read-only.
---@enum UITool.PSlider.Axis
UITool.PSlider.Axis = {
    Horizontal = 0,
    Vertical = 1,
}
Axis = UITool.PSlider.Axis

---Class: `SliderEvent({field = value, ...})` makes one.
---@class UITool.PSlider.SliderEvent
UITool.PSlider.SliderEvent = {}
SliderEvent = UITool.PSlider.SliderEvent

---@param call fun(arg1: number)
---@return integer
function UITool.PSlider.SliderEvent:AddListener(call) end

---@param id integer
---@return boolean
function UITool.PSlider.SliderEvent:RemoveListener(id) end

function UITool.PSlider.SliderEvent:RemoveAllListeners() end

---@param value number
function UITool.PSlider.SliderEvent:Invoke(value) end
