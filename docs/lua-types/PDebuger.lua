---@meta
-- The classes of the module "PDebuger" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

PDebuger = {}

---Enumeration: integer values, read-only.
---@enum PDebuger.DebugLevel
PDebuger.DebugLevel = {
    None = 0,
    Error = 1,
    Warning = 2,
    Log = 3,
}
DebugLevel = PDebuger.DebugLevel

---Static class: call `PDebug.Name(...)`.
---@class PDebuger.PDebug
---@field debugLevel PDebuger.DebugLevel
---@field logFileDir string
---@field errNum integer read-only
---@field logFileName string read-only
---@field logMaxNum integer read-only
---@field logFileMaxNum integer read-only
PDebuger.PDebug = {}
PDebug = PDebuger.PDebug

---@overload fun(msg: string, args: any[])
---@param msg string
function PDebuger.PDebug.Log(msg) end

---@overload fun(msg: string, args: any[])
---@param msg string
function PDebuger.PDebug.LogWarning(msg) end

---@overload fun(msg: string, args: any[])
---@param msg string
function PDebuger.PDebug.LogError(msg) end

---@return string
function PDebuger.PDebug.GenLogFileName() end
