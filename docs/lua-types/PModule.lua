---@meta
-- The classes of the module "PModule" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

PModule = {}

---Interface.
---@class PModule.IPSlt
PModule.IPSlt = {}
IPSlt = PModule.IPSlt

---Class.
---@class PModule.PSlt
---@field m_IsDestroy boolean
---@field SltId integer read-only
PModule.PSlt = {}
PSlt = PModule.PSlt

---@param typeName string
---@return any
function PModule.PSlt.CreateNew(typeName) end

function PModule.PSlt:OnInitSlt() end

function PModule.PSlt:OnDestroySlt() end

function PModule.PSlt:OnRestartSlt() end

function PModule.PSlt:DestroySlt() end

---Node component.
---@class PModule.PSltMono: engine.Component
---@field m_IsDestroy boolean
---@field SltId integer read-only
PModule.PSltMono = {}
PSltMono = PModule.PSltMono

---@param typeName string
---@return any
function PModule.PSltMono.CreateNew(typeName) end

function PModule.PSltMono:OnInitSlt() end

function PModule.PSltMono:OnDestroySlt() end

function PModule.PSltMono:OnRestartSlt() end

function PModule.PSltMono:DestroySlt() end

---Class: `PAutoId({field = value, ...})` makes one.
---@class PModule.PAutoId
---@field AutoId integer read-only
PModule.PAutoId = {}
PAutoId = PModule.PAutoId

---@overload fun(self: PModule.PAutoId)
---@param idOri integer
---@param idMax integer
function PModule.PAutoId:Reset(idOri, idMax) end

---Static class: call `PSltCtr.Name(...)`.
---@class PModule.PSltCtr
PModule.PSltCtr = {}
PSltCtr = PModule.PSltCtr

---@param tp string
---@param emptyCreate? boolean default true
---@return any
function PModule.PSltCtr.Slt(tp, emptyCreate) end

---@param tp string
---@return boolean
function PModule.PSltCtr.DestroySlt(tp) end

function PModule.PSltCtr.DestroySltAll() end

function PModule.PSltCtr.RestartSltAll() end

function PModule.PSltCtr.RunOnStart() end

---Singleton controller on a node of its own ("singleton_PModule.PMTDispatcher"): reach it with `PSltCtr.Slt("PMTDispatcher", true)` and call its methods with `:`.
---@class PModule.PMTDispatcher: PModule.PSltMono
PModule.PMTDispatcher = {}
PMTDispatcher = PModule.PMTDispatcher

---@param callback fun()
function PModule.PMTDispatcher.Enqueue(callback) end

---Enumeration: integer values, read-only.
---@enum PModule.HF_ResMode
PModule.HF_ResMode = {
    IDE = 0,
    Debug_Test = 1,
    Debug_Normal = 2,
    Release = 3,
}
HF_ResMode = PModule.HF_ResMode

---Static class: call `MConfig.Name(...)`.
---@class PModule.MConfig
---@field SLT_PREORITY string[] read-only
---@field HF_ResMode_Name string[] read-only
---@field HF_TYPE PModule.HF_ResMode read-only
---@field VERSION_CLIENT string read-only
---@field VERSION_RES string
---@field ASSET_DIR string read-only
---@field MRES_NAME string read-only
---@field MRES_CONFIG_NAME string read-only
---@field MRES_INNER_NAME string read-only
---@field SCENE_FIRST string read-only
---@field MANIFEST_NAME string read-only
---@field TC_NAME string read-only
---@field TCDIR string read-only
---@field TCSDIR string read-only
---@field CFG_NAME string read-only
---@field QUALITY_KEYS table read-only
---@field URP_SUPPORT boolean read-only
---@field SCENE_CLEAN boolean read-only
---@field SOCKET_VERSION integer read-only
---@field SOCKET_BCID_MAX integer read-only
PModule.MConfig = {}
MConfig = PModule.MConfig

---Static class: call `MGameCfg.Name(...)`.
---@class PModule.MGameCfg
---@field ScreenSize any
---@field ScreenSafeAreaPadding any
PModule.MGameCfg = {}
MGameCfg = PModule.MGameCfg

---Static class: call `MPlayerPrefs.Name(...)`.
---@class PModule.MPlayerPrefs
---@field GameSoundEffects string read-only
---@field GameMusic string read-only
---@field GameSoundEffectsValue string read-only
---@field GameMusicValue string read-only
---@field GameVibrate string read-only
---@field AgreePolicy string read-only
---@field AgeRange string read-only
---@field login_didwhitelist string read-only
---@field ptipctr_fontsize string read-only
---@field skipable_labels_downloaded string read-only
---@field CacheCleanFlag string read-only
---@field LocalServerZone string read-only
---@field BasicAssetDownFinish string read-only
---@field SkipableAssetDownFinish string read-only
---@field analy_login_num string read-only
---@field canOffline string read-only
PModule.MPlayerPrefs = {}
MPlayerPrefs = PModule.MPlayerPrefs

---Static class: call `MCFGDataKey.Name(...)`.
---@class PModule.MCFGDataKey
---@field version_clientf string read-only
---@field version_client string read-only
---@field version_force string read-only
---@field version_normal string read-only
---@field version_preload string read-only
PModule.MCFGDataKey = {}
MCFGDataKey = PModule.MCFGDataKey

---Record: `MCFGData({field = value, ...})` makes one.
---@class PModule.MCFGData
---@field version_clientf string
---@field version_client string
---@field version_force string
---@field version_normal string
---@field version_preload string
PModule.MCFGData = {}
MCFGData = PModule.MCFGData

---Static class: call `SysCfgKeys.Name(...)`.
---@class PModule.SysCfgKeys
---@field sys_getLoginUrl string read-only
PModule.SysCfgKeys = {}
SysCfgKeys = PModule.SysCfgKeys

---Record: `PReadOnlyAttribute({field = value, ...})` makes one.
---@class PModule.PReadOnlyAttribute
PModule.PReadOnlyAttribute = {}
PReadOnlyAttribute = PModule.PReadOnlyAttribute

---Record: `PBeginReadOnlyGroupAttribute({field = value, ...})` makes one.
---@class PModule.PBeginReadOnlyGroupAttribute
PModule.PBeginReadOnlyGroupAttribute = {}
PBeginReadOnlyGroupAttribute = PModule.PBeginReadOnlyGroupAttribute

---Record: `PEndReadOnlyGroupAttribute({field = value, ...})` makes one.
---@class PModule.PEndReadOnlyGroupAttribute
PModule.PEndReadOnlyGroupAttribute = {}
PEndReadOnlyGroupAttribute = PModule.PEndReadOnlyGroupAttribute

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PlayerPrefsCtr", true)` and call its methods with `:`.
---@class PModule.PlayerPrefsCtr: PModule.PSlt
PModule.PlayerPrefsCtr = {}
PlayerPrefsCtr = PModule.PlayerPrefsCtr

---@param key string
---@return any
function PModule.PlayerPrefsCtr:GetData(key) end

---@param key string
---@param value string
function PModule.PlayerPrefsCtr:SetData(key, value) end

---@param key string
---@return boolean
function PModule.PlayerPrefsCtr:HasKey(key) end

---@param key string
function PModule.PlayerPrefsCtr:DeleteKey(key) end

function PModule.PlayerPrefsCtr:DeleteKeyAll() end

function PModule.PlayerPrefsCtr:Save() end

---Static class: call `PReflectCtr.Name(...)`.
---@class PModule.PReflectCtr
PModule.PReflectCtr = {}
PReflectCtr = PModule.PReflectCtr

---@param typeName string
---@param isEngineDomain? boolean default false
---@return any
function PModule.PReflectCtr.FindType(typeName, isEngineDomain) end

---@param typeName string
function PModule.PReflectCtr.RemoveCacheType(typeName) end

function PModule.PReflectCtr.ClearCacheTypes() end

---@overload fun(type: any, methodName: string, bindingFlags: integer, paramTypes: any): any
---@param type any
---@param methodName string
---@param paramTypes any
---@return any
function PModule.PReflectCtr.GetMethodExt(type, methodName, paramTypes) end

---@param className string
---@param methodName string
---@param paramTypes? any default nil
---@param genericType? any default nil
---@return any
function PModule.PReflectCtr.GetReflectMethod(className, methodName, paramTypes, genericType) end

---@param method any
---@param typeNames string[]
---@return any
function PModule.PReflectCtr.MakeGenericMethodExt(method, typeNames) end

---@param className string
---@param methodName string
---@param paramTypes any
---@param genericType any
---@param target any
---@param args any
---@return any
function PModule.PReflectCtr.ReflectMethodInvoke(className, methodName, paramTypes, genericType, target, args) end

---@param genericType any
---@param typeArgs string[]
---@return any
function PModule.PReflectCtr.GetReflectGenericType(genericType, typeArgs) end

---@param obj any
---@param name string
---@return any
function PModule.PReflectCtr.GetProperty(obj, name) end

---@param obj any
---@param name string
---@return any
function PModule.PReflectCtr.GetFieldInfo(obj, name) end

---@param obj any
---@param moduleName string
---@param className string
---@param fieldName string
---@return any
function PModule.PReflectCtr.GetFieldInfoValue(obj, moduleName, className, fieldName) end

---@param obj any
---@param eventName string
---@return boolean
function PModule.PReflectCtr.RemoveAllEvents(obj, eventName) end

---Interface.
---@class PModule.IPSingleton
PModule.IPSingleton = {}
IPSingleton = PModule.IPSingleton

function PModule.IPSingleton:InitSingleton() end

function PModule.IPSingleton:OnDestroySingleton() end

---@param destroyNode boolean
function PModule.IPSingleton:DestroySingleton(destroyNode) end

---Static class: call `PSingleton.Name(...)`.
---@class PModule.PSingleton
---@field isAppRunning boolean
PModule.PSingleton = {}
PSingleton = PModule.PSingleton

---Class: `PBaseCtr({field = value, ...})` makes one.
---@class PModule.PBaseCtr
PModule.PBaseCtr = {}
PBaseCtr = PModule.PBaseCtr

function PModule.PBaseCtr:Init() end

function PModule.PBaseCtr:Dispose() end

function PModule.PBaseCtr:Close() end

---Record: `PNotifyItem({field = value, ...})` makes one.
---@class PModule.PNotifyItem
---@field name string
---@field id integer
---@field orderId integer
---@field callback any read-only
PModule.PNotifyItem = {}
PNotifyItem = PModule.PNotifyItem

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PNotifyCtr", true)` and call its methods with `:`.
---@class PModule.PNotifyCtr: PModule.PSlt
PModule.PNotifyCtr = {}
PNotifyCtr = PModule.PNotifyCtr

---@param name string
---@param callback function
---@param orderId? integer default 0
---@param unique? integer default 0
---@return integer
function PModule.PNotifyCtr:AddNotify(name, callback, orderId, unique) end

---@param name string
---@param args? any[] default nil
function PModule.PNotifyCtr:SendNotify(name, args) end

---@param name string
---@param args any[]
function PModule.PNotifyCtr:SendNotifyByArgs(name, args) end

---@param id integer
---@return boolean
function PModule.PNotifyCtr:RemoveNotify(id) end

---@param name string
---@return boolean
function PModule.PNotifyCtr:RemoveNotifyByName(name) end

function PModule.PNotifyCtr:RemoveNotifyAll() end

---@param id integer
---@return boolean
function PModule.PNotifyCtr:IsExistNotify(id) end

function PModule.PNotifyCtr:OnDestroySlt() end

---Static class: call `NotifyKey.Name(...)`.
---@class PModule.NotifyKey
---@field sys_appctr_foreground string read-only
---@field sys_appctr_background string read-only
---@field sys_appctr_quit string read-only
---@field sys_appctr_sceneloaded string read-only
---@field sys_appctr_sceneunloaded string read-only
---@field sys_appctr_scenechanged string read-only
---@field sys_resctr_setquality string read-only
---@field sys_appctr_c2lua string read-only
---@field sys_nativelogion_applelogin string read-only
---@field sys_nativelogion_applelogincheck string read-only
---@field sys_nativelogion_googlelogin string read-only
---@field sys_nativelogion_googlelogincheck string read-only
---@field sys_nativelogion_googlegetprofile string read-only
---@field sys_fbctr_login string read-only
---@field sys_fbctr_logincheck string read-only
---@field sys_fbctr_getprofile string read-only
---@field sys_fbctr_logout string read-only
---@field sys_mlangctr_gettextsplit string read-only
---@field sys_mlangctr_getlangkey string read-only
---@field ui_animpack_event string read-only
---@field ui_ppnlctr_panelon string read-only
---@field ui_ppnlctr_paneloff string read-only
---@field ui_screennode_sizechanged string read-only
---@field sys_skipabledownload_finish string read-only
---@field ui_screengesture_ongesture string read-only
PModule.NotifyKey = {}
NotifyKey = PModule.NotifyKey

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PTimeCtr", true)` and call its methods with `:`.
---@class PModule.PTimeCtr: PModule.PSlt
PModule.PTimeCtr = {}
PTimeCtr = PModule.PTimeCtr

---@overload fun(date: base.Date): integer
---@overload fun(h: integer, m?: integer, s?: integer, t?: integer): integer
---@return integer
function PModule.PTimeCtr.GetTimeStampSec() end

---@overload fun(date: base.Date): integer
---@overload fun(h: integer, m?: integer, s?: integer, ms?: integer, t?: integer): integer
---@return integer
function PModule.PTimeCtr.GetTimeStampMSec() end

---@return number
function PModule.PTimeCtr.GetTimeZoneOffset() end

---@param timeStamp? integer default -1
---@param format? string default nil
---@param type? integer default 1
---@return string
function PModule.PTimeCtr.GetDateSec(timeStamp, format, type) end

---@param timeStamp? integer default -1
---@param format? string default nil
---@param type? integer default 1
---@return string
function PModule.PTimeCtr.GetDateMSec(timeStamp, format, type) end

---@param timeStamp? any default nil
---@param format? string default nil
---@return string
function PModule.PTimeCtr.GetDateString(timeStamp, format) end

---@param cb fun()
function PModule.PTimeCtr.OutputTime(cb) end

---@param key string
---@param showLog? boolean default true
---@param isMs? boolean default true
---@param suffix? string default ""
---@return integer
function PModule.PTimeCtr:DebugTimeStart(key, showLog, isMs, suffix) end

---@param key string
---@param showLog? boolean default true
---@param isMs? boolean default true
---@param suffix? string default ""
---@return integer
function PModule.PTimeCtr:DebugTime(key, showLog, isMs, suffix) end

---@param key string
---@param showLog? boolean default true
---@param isMs? boolean default true
---@return integer
function PModule.PTimeCtr:DebugTimeStartSeries(key, showLog, isMs) end

---@param key string
---@param subKey? string default nil
---@param showLog? boolean default true
---@param isMs? boolean default true
---@return integer
function PModule.PTimeCtr:DebugTimeSeries(key, subKey, showLog, isMs) end

---@param key string
---@return integer
function PModule.PTimeCtr:GetDebugTimeBeginTime(key) end

---@param key string
---@return table
function PModule.PTimeCtr:GetDebugTimeSeries(key) end

---@param key string
---@return any
function PModule.PTimeCtr:GetDebugTimeSeriesStr(key) end

---@param key? string default nil
function PModule.PTimeCtr:ClearDebugTime(key) end

function PModule.PTimeCtr:OnDestroySlt() end

---Static class: call `PUtil.Name(...)`.
---@class PModule.PUtil
PModule.PUtil = {}
PUtil = PModule.PUtil

---@param oriVersion string
---@param newVersion string
---@return integer
function PModule.PUtil.VersionCompare(oriVersion, newVersion) end

---@param text string
---@return boolean
function PModule.PUtil.IsInt(text) end

---@param hex string
---@return integer
function PModule.PUtil.Hex_to_Dec(hex) end

---@param hex string
---@return number
function PModule.PUtil.Hex_to_Dec01(hex) end

---@param value integer
---@return string
function PModule.PUtil.Dec_to_Hex(value) end

---@param value number
---@return string
function PModule.PUtil.Dec01_to_Hex(value) end

---@param value number
---@return integer
function PModule.PUtil.GetSign(value) end

---@param a any
---@param b any
---@return boolean
function PModule.PUtil.EqualsExt(a, b) end

---@param text string
---@param value string
---@param prePos integer in and out: also returned
---@param n integer
---@return integer, integer
function PModule.PUtil.StringIndexOf(text, value, prePos, n) end

---@param text string
---@param value string
---@param prePos integer in and out: also returned
---@param n integer
---@return integer, integer
function PModule.PUtil.StringLastIndexOf(text, value, prePos, n) end

---@param name string
---@return string
function PModule.PUtil.GetPathSafeName(name) end

---@param enumType string
---@param value integer
---@return any
function PModule.PUtil.ConvertToString(enumType, value) end

---@param enumType string
---@param name string
---@return integer
function PModule.PUtil.ConverToEnum(enumType, name) end

---@param json string
---@return table
function PModule.PUtil.GetDicFromString(json) end

---@param length integer
---@param type integer
---@return string
function PModule.PUtil.GetRandomString(length, type) end

---@param text string
---@return string
function PModule.PUtil.String2ByteArray(text) end

---@param bytes string
---@return string
function PModule.PUtil.ByteArray2String(bytes) end

---@param value integer
---@return string
function PModule.PUtil.Int2Byte(value) end

---@param bytes string
---@return integer
function PModule.PUtil.Byte2Int(bytes) end

---@param bytes string
---@return integer
function PModule.PUtil.Cstrlen(bytes) end

---@param units any[]
---@return integer
function PModule.PUtil.Wstrlen(units) end

---@param r number
---@param g number
---@param b number
---@return any
function PModule.PUtil.GetColor(r, g, b) end

---@param hex string
---@return any
function PModule.PUtil.GetColorFromString(hex) end

---@param color any
---@return string
function PModule.PUtil.EncodeColor(color) end

---@param text string
---@return any
function PModule.PUtil.DecodeColor(text) end

---@overload fun(min: number, max: number, precision: integer): number
---@param min integer
---@param max integer
---@return integer
function PModule.PUtil.RandomNumber(min, max) end

---@param min integer
---@param max integer
---@param count integer
---@param repeat_ boolean
---@return integer[]
function PModule.PUtil.RandomRange(min, max, count, repeat_) end

---@return any
function PModule.PUtil.GetRandomDir() end

---@param angle number
---@return any
function PModule.PUtil.GetVectorFromAngle(angle) end

---@param a any
---@param b any
---@return number
function PModule.PUtil.GetAngleFromDir(a, b) end

---@param dir any
---@param pos any
---@param target any
---@return number
function PModule.PUtil.GetAngleFromPos(dir, pos, target) end

---@param vector any
---@param type integer
---@return number
function PModule.PUtil.GetAngleFromVectorFloat(vector, type) end

---@param quaternion any
---@return any
function PModule.PUtil.ToEulerAngles(quaternion) end

---@param vector any
---@param radians number
---@return any
function PModule.PUtil.TransformVector2(vector, radians) end

---@param vector any
---@return any
function PModule.PUtil.Vector3Clone(vector) end

---@param list any[]
---@return any[]
function PModule.PUtil.Vector3ListClone(list) end

---@param list any[]
---@return any[]
function PModule.PUtil.Clone(list) end

---@param a any[]
---@param b any[]
---@return boolean
function PModule.PUtil.IsArrayIntersection(a, b) end

---@param dic table
---@return table
function PModule.PUtil.ReverseDictionary(dic) end

---@param dic table
---@return table
function PModule.PUtil.ReverseDictionarySgl(dic) end

---@param node engine.Node
function PModule.PUtil.Test_LogComponentsName(node) end

function PModule.PUtil.ClearConsole() end

---Static class: call `SystemExt.Name(...)`.
---@class PModule.SystemExt
PModule.SystemExt = {}
SystemExt = PModule.SystemExt

---@overload fun(value: integer): integer
---@overload fun(value: integer): integer
---@overload fun(value: integer): integer
---@overload fun(bytes: string): string
---@param value integer
---@return integer
function PModule.SystemExt.ToBigEndian(value) end

---@overload fun(value: integer): integer
---@overload fun(value: integer): integer
---@overload fun(value: integer): integer
---@param value integer
---@return integer
function PModule.SystemExt.FromBigEndian(value) end

---@param text string
---@return boolean
function PModule.SystemExt.IsIp(text) end

---@param text string
---@return boolean
function PModule.SystemExt.IsIpReg(text) end

---@param text string
---@return boolean
function PModule.SystemExt.HasIp(text) end

---@param repeatedKey boolean
---@param dicts any[]
---@return table
function PModule.SystemExt.DictionaryMerge(repeatedKey, dicts) end

---Enumeration: integer values, read-only.
---@enum PModule.NotExistMode
PModule.NotExistMode = {
    AddNew = 0,
    ReturnNull = 1,
}
NotExistMode = PModule.NotExistMode

---Static class: call `PNamedNodes.Name(...)`.
---@class PModule.PNamedNodes
PModule.PNamedNodes = {}
PNamedNodes = PModule.PNamedNodes

---@param name string
---@return engine.Node
function PModule.PNamedNodes.GetOrCreateNode(name) end

---@param nodeName string
---@param typeName string
---@param mode PModule.NotExistMode
---@return engine.Component
function PModule.PNamedNodes.GetComponent(nodeName, typeName, mode) end

---Enumeration: integer values, read-only.
---@enum PModule.JsonFormatting
PModule.JsonFormatting = {
    None = 0,
    Indented = 1,
}
JsonFormatting = PModule.JsonFormatting

---Class.
---@class PModule.JToken
PModule.JToken = {}
JToken = PModule.JToken

---@param key string
---@return PModule.JToken
function PModule.JToken:Get(key) end

---@param key string
---@param value any
function PModule.JToken:Set(key, value) end

---@return string
function PModule.JToken:ToString() end

---Static class: call `PDataParse.Name(...)`.
---@class PModule.PDataParse
PModule.PDataParse = {}
PDataParse = PModule.PDataParse

---@param json string
---@return any
function PModule.PDataParse.JSONParse(json) end

---@param json string
---@param callback fun(arg1: any)
function PModule.PDataParse.JSONParseThreaded(json, callback) end

---@param data any
---@return string
function PModule.PDataParse.JSONStringify(data) end

---@param json string
---@return any
function PModule.PDataParse.JSONParseLit(json) end

---@param obj any
---@return string
function PModule.PDataParse.JSONStringifyLit(obj) end

---@param json string
---@return PModule.JToken
function PModule.PDataParse.JSONParseNewtom(json) end

---@param obj any
---@return any
function PModule.PDataParse.JSONStringifyNewton(obj) end

---@param obj any
---@return any
function PModule.PDataParse.JSONStringifyNewtonSafe(obj) end

---@param obj any
---@param formatting? PModule.JsonFormatting default 0
---@return string
function PModule.PDataParse.Dump(obj, formatting) end

---@param text any
---@return any
function PModule.PDataParse.CSVParse(text) end

---Static class: call `EngineExt.Name(...)`.
---@class PModule.EngineExt
PModule.EngineExt = {}
EngineExt = PModule.EngineExt

---@overload fun(tr: engine.Node, name: any, depth: integer, exld?: engine.Node, idxArr?: any[], isFirst?: boolean): engine.Node
---@overload fun(tr: engine.Node, names: any[], idxArr?: any[]): engine.Node
---@overload fun(typeName: string, tr: engine.Node, name: any, exld?: engine.Node, idxArr?: any[]): any
---@overload fun(typeName: string, tr: engine.Node, name: any, depth: integer, exld?: engine.Node, idxArr?: any[]): any
---@overload fun(typeName: string, tr: engine.Node, names: any[], idxArr?: any[]): any
---@param tr engine.Node
---@param name any
---@param exld? engine.Node default nil
---@param idxArr? any[] default nil
---@param isFirst? boolean default true
---@return engine.Node
function PModule.EngineExt.GetNodeFromChild(tr, name, exld, idxArr, isFirst) end

---@overload fun(tr: engine.Node, name: any, depth: integer): engine.Node
---@overload fun(typeName: string, tr: engine.Node, name: any): any
---@overload fun(typeName: string, tr: engine.Node, name: any, depth: integer): any
---@param tr engine.Node
---@param name any
---@return engine.Node
function PModule.EngineExt.GetNodeFromParent(tr, name) end

---@overload fun(name: any, depth: integer, exld?: engine.Node): engine.Node
---@param name any
---@param exld? engine.Node default nil
---@return engine.Node
function PModule.EngineExt.GetNodeFromRoot(name, exld) end

---@param name any
---@return engine.Node
function PModule.EngineExt.GetNodeFromRootAll(name) end

---@overload fun(tr: engine.Node, name: any, childDepth: integer, parentDepth: integer): engine.Node
---@overload fun(typeName: string, tr: engine.Node, name: any): any
---@overload fun(typeName: string, tr: engine.Node, name: any, childDepth: integer, parentDepth: integer): any
---@param tr engine.Node
---@param name any
---@return engine.Node
function PModule.EngineExt.GetNode(tr, name) end

---@param tr engine.Node
---@param nodeName any
---@param typeName string
---@return engine.Component
function PModule.EngineExt.GetCpntFromChild(tr, nodeName, typeName) end

---@overload fun(typeName: string, tr: engine.Node, func?: fun(arg1: engine.Component): boolean): engine.Component
---@param tr engine.Node
---@param nodeName any
---@param typeName string
---@param isEngineDomain boolean
---@return engine.Component
function PModule.EngineExt.GetCpntFromParent(tr, nodeName, typeName, isEngineDomain) end

---@param nodeName any
---@param typeName string
---@param isEngineDomain boolean
---@return engine.Component
function PModule.EngineExt.GetCpntFromRoot(nodeName, typeName, isEngineDomain) end

---@param tr engine.Node
---@param nodeName string
---@param typeName string
---@param func? fun(arg1: engine.Component): boolean default nil
---@return engine.Component
function PModule.EngineExt.GetCpnt(tr, nodeName, typeName, func) end

---@param typeName string
---@param tr engine.Node
---@param list? any[] default nil in and out: also returned
---@param func? fun(arg1: engine.Component): boolean default nil
---@return boolean, any[]
function PModule.EngineExt.GetCpntsFromParent(typeName, tr, list, func) end

---@param tr engine.Node
---@return any[]
function PModule.EngineExt.GetChildren(tr) end

---@param tr engine.Node
---@param list? any[] default nil
---@return any[]
function PModule.EngineExt.GetChildrenDeep(tr, list) end

---@param tr engine.Node
---@param cb fun(arg1: engine.Node)
function PModule.EngineExt.RecursivelyChildren(tr, cb) end

---@param tr engine.Node
---@param cb fun(arg1: engine.Node)
---@return boolean
function PModule.EngineExt.RecursivelyChildrenActive(tr, cb) end

---@param tr engine.Node
---@param layer integer
---@return boolean
function PModule.EngineExt.RecursivelyChangeLayer(tr, layer) end

---@param tr engine.Node
---@return engine.Node
function PModule.EngineExt.FindUnactiveParent(tr) end

---@param tr engine.Node
---@return any[]
function PModule.EngineExt.FindUnactiveParents(tr) end

---@param obj any
---@return boolean
function PModule.EngineExt.IsValid(obj) end

---@param tr engine.Node
---@param flag boolean
---@return boolean
function PModule.EngineExt.SetActive(tr, flag) end

---@param tr engine.Node
---@param name any
---@param flag boolean
---@return engine.Node
function PModule.EngineExt.SetActiveByName(tr, name, flag) end

---@param obj engine.Object
---@param destroyLater boolean
function PModule.EngineExt.DestroyExt(obj, destroyLater) end

---@param tr engine.Node
---@param destroyLater boolean
---@param removeCurrent boolean
function PModule.EngineExt.RemoveAllChildren(tr, destroyLater, removeCurrent) end

---@param tr engine.Node
---@param func fun(arg1: engine.Node): boolean
---@param destroyLater boolean
function PModule.EngineExt.RemoveAllChildrenByFunc(tr, func, destroyLater) end

---@param model engine.Node
---@param parent? engine.Node default nil
---@return engine.Node
function PModule.EngineExt.CloneNode(model, parent) end

---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetLocalPosition(tr, x, y, z) end

---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetPosition(tr, x, y, z) end

---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetLocalRotation(tr, x, y, z) end

---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetRotation(tr, x, y, z) end

---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetLocalScale(tr, x, y, z) end

---@overload fun(tr: engine.Object, x: number, y: number): boolean
---@param tr engine.Object
---@param x number
---@param y number
---@param z number
---@return boolean
function PModule.EngineExt.SetAnchoredPosition(tr, x, y, z) end

---@param tr engine.Object
---@param x number
---@param y number
---@return boolean
function PModule.EngineExt.SetSizeDelta(tr, x, y) end

---@param x number
---@param y number
---@return engine.Vector2
function PModule.EngineExt.GetVector2(x, y) end

---@param x number
---@param y number
---@param z number
---@return engine.Vector3
function PModule.EngineExt.GetVector3(x, y, z) end

---@param x number
---@param y number
---@param z number
---@param w number
---@return engine.Vector4
function PModule.EngineExt.GetVector4(x, y, z, w) end

---@param x number
---@param y number
---@param z number
---@param w number
---@return engine.Quaternion
function PModule.EngineExt.GetQuaternion(x, y, z, w) end

---@param root engine.Node
---@param color engine.Color
---@param rollback boolean
---@param isMulti boolean
function PModule.EngineExt.RecursivelyChildrenColor(root, color, rollback, isMulti) end

---@param root engine.Node
function PModule.EngineExt.RecursivelyChildrenColorRollback(root) end

---@param root engine.Node
---@return boolean
function PModule.EngineExt.CheckRecursivelyChildrenColor(root) end

---@param camera engine.Camera
---@param screenPoint engine.Vector3
---@param layerMask integer
---@param maxDistance number
---@return engine.Vector3
function PModule.EngineExt.HitWorldPos(camera, screenPoint, layerMask, maxDistance) end

---@param camera engine.Camera
---@param ray engine.Ray
---@param layerMask integer
---@param maxDistance number
---@return engine.RayHit
function PModule.EngineExt.ScreenPointToRay(camera, ray, layerMask, maxDistance) end

---@param camera engine.Camera
---@param ray engine.Ray
---@param layerMask integer
---@param maxDistance number
---@param index integer
---@return engine.RayHit
function PModule.EngineExt.ScreenPointToRayList(camera, ray, layerMask, maxDistance, index) end

---@param x number
---@param y number
---@param w number
---@param h number
---@param distance number
---@param layerMask integer
---@param camera engine.Camera
---@return engine.RayHit
function PModule.EngineExt.RaycastSpread(x, y, w, h, distance, layerMask, camera) end

---@param camera? engine.Camera default nil
---@return engine.Vector3
function PModule.EngineExt.GetMousePosition(camera) end

---@param uiNode engine.Object
---@return engine.Rect
function PModule.EngineExt.WorldRect(uiNode) end

---@overload fun(a: engine.Object, b: engine.Object): boolean
---@param a engine.Object
---@param b engine.Object
---@param allowInverse boolean
---@return boolean
function PModule.EngineExt.Overlaps(a, b, allowInverse) end

---@param a engine.Object
---@param b engine.Object
---@param allowInverse boolean
---@param area? engine.Rect in and out: also returned
---@return boolean, engine.Rect
function PModule.EngineExt.OverlapsArea(a, b, allowInverse, area) end

---@param cb fun(arg1: integer, arg2: engine.Vector2)
---@param runningFlag? any[] default nil
---@param nodeBdl? PModule.PNodeBdlBase default nil
---@param longtouchTime? number default 0.8
---@return integer
function PModule.EngineExt.ScreenPointUpdate(cb, runningFlag, nodeBdl, longtouchTime) end

---@overload fun(cb: fun(arg1: integer, arg2: engine.RayHit), layerMask: integer, runningFlag?: any[], nodeBdl?: PModule.PNodeBdlBase, camera?: engine.Camera, maxDistance?: number): integer
---@param cb fun(arg1: integer, arg2: engine.RayHit)
---@param layerNames any[]
---@param runningFlag? any[] default nil
---@param nodeBdl? PModule.PNodeBdlBase default nil
---@param camera? engine.Camera default nil
---@param maxDistance? number default inf
---@return integer
function PModule.EngineExt.ScreenPointToRayUpdate(cb, layerNames, runningFlag, nodeBdl, camera, maxDistance) end

---@param cb fun(arg1: integer, arg2: engine.Vector3)
---@param runningFlag? any[] default nil
---@param nodeBdl? PModule.PNodeBdlBase default nil
---@param camera? engine.Camera default nil
---@param ignoreUI? boolean default false
---@return integer
function PModule.EngineExt.ScreenToWorldPointUpdate(cb, runningFlag, nodeBdl, camera, ignoreUI) end

---Node component.
---@class PModule.PNodeBdlBase: engine.Component
---@field m_IsDestroy boolean
PModule.PNodeBdlBase = {}
PNodeBdlBase = PModule.PNodeBdlBase

---@param key string
---@param value any
---@param unique? boolean default false
---@return boolean
function PModule.PNodeBdlBase:SetCustomData(key, value, unique) end

---@param key string
---@param value? any in and out: also returned
---@param isRemove? boolean default false
---@return boolean, any
function PModule.PNodeBdlBase:TryGetCustomData(key, value, isRemove) end

---@param key string
---@return boolean
function PModule.PNodeBdlBase:ClearCustomData(key) end

function PModule.PNodeBdlBase:DestroyBdl() end

---Record: `PPropertyBase({field = value, ...})` makes one.
---@class PModule.PPropertyBase
---@field dataField string
---@field startsWith string
---@field includeNone boolean
---@field fallbackToTextField boolean
PModule.PPropertyBase = {}
PPropertyBase = PModule.PPropertyBase

---Record: `PProperty({field = value, ...})` makes one.
---@class PModule.PProperty: PModule.PPropertyBase
PModule.PProperty = {}
PProperty = PModule.PProperty

---Node component.
---@class PModule.InvokeEventFromInspector: engine.Component
---@field Event any[]
PModule.InvokeEventFromInspector = {}
InvokeEventFromInspector = PModule.InvokeEventFromInspector

function PModule.InvokeEventFromInspector:Invoke() end

---Static class: call `PInspectorUtility.Name(...)`.
---@class PModule.PInspectorUtility
---@field EmDash string read-only
PModule.PInspectorUtility = {}
PInspectorUtility = PModule.PInspectorUtility

---@param n integer
---@param singular string
---@param plural string
---@return string
function PModule.PInspectorUtility.Pluralize(n, singular, plural) end

---@param n integer
---@return string
function PModule.PInspectorUtility.PluralThenS(n) end

---Record.
---@class PModule.PNodeUpdateItem
---@field id integer
---@field cb fun(arg1: number, arg2: integer)
---@field oid integer
---@field cbEnd fun(arg1: integer, arg2: integer)
---@field t number
---@field isNormalEnd boolean
---@field isPause boolean
PModule.PNodeUpdateItem = {}
PNodeUpdateItem = PModule.PNodeUpdateItem

---Node component.
---@class PModule.PNodeUpdateBdl: PModule.PNodeBdlBase
PModule.PNodeUpdateBdl = {}
PNodeUpdateBdl = PModule.PNodeUpdateBdl

---@param item any
function PModule.PNodeUpdateBdl.RunCbEnd(item) end

---@param list any[]
---@param isNormalEnd boolean
function PModule.PNodeUpdateBdl.DicRunCbEnd(list, isNormalEnd) end

---@param func fun(arg1: number, arg2: integer)
---@param type? integer default 1
---@param oid? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param t? number default 0.0
---@return integer
function PModule.PNodeUpdateBdl:ScheduleUpdate(func, type, oid, interruptCb, t) end

---@param id integer
---@param type? integer default 1
---@param isNormalEnd? boolean default false
---@return boolean
function PModule.PNodeUpdateBdl:UnscheduleUpdate(id, type, isNormalEnd) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PNodeUpdateBdl:IsScheduleUpdate(id, type) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PNodeUpdateBdl:PauseById(id, type) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PNodeUpdateBdl:ResumeById(id, type) end

function PModule.PNodeUpdateBdl:Pause() end

function PModule.PNodeUpdateBdl:Resume() end

---@return boolean
function PModule.PNodeUpdateBdl:IsPause() end

function PModule.PNodeUpdateBdl:UnscheduleAllUpdate() end

function PModule.PNodeUpdateBdl:DestroyBdl() end

---Record: `PRoutineObj({field = value, ...})` makes one.
---@class PModule.PRoutineObj
---@field Valid boolean read-only
PModule.PRoutineObj = {}
PRoutineObj = PModule.PRoutineObj

---Record.
---@class PModule.PNodeScheduleItem
---@field id integer
---@field isPause boolean
---@field interruptCb fun(arg1: integer, arg2: integer)
---@field bindId integer
PModule.PNodeScheduleItem = {}
PNodeScheduleItem = PModule.PNodeScheduleItem

---Node component.
---@class PModule.PNodeScheduleBdl: PModule.PNodeBdlBase
PModule.PNodeScheduleBdl = {}
PNodeScheduleBdl = PModule.PNodeScheduleBdl

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeScheduleBdl:Schedule(deltaT, callback, times, interruptCb, cbFirstTime) end

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeScheduleBdl:ScheduleExt(deltaT, callback, times, interruptCb, cbFirstTime) end

---@overload fun(self: PModule.PNodeScheduleBdl, delayTime: number, callback: fun(arg1: integer), isRealTime: boolean, interruptCb?: fun(arg1: integer, arg2: integer)): integer
---@param delayTime number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:ScheduleOnce(delayTime, callback, isRealTime, interruptCb) end

---@overload fun(self: PModule.PNodeScheduleBdl, delayTime: number, callback: fun(arg1: integer), isRealTime: boolean, interruptCb?: fun(arg1: integer, arg2: integer)): integer
---@param delayTime number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:ScheduleOnceExt(delayTime, callback, isRealTime, interruptCb) end

---@param t number
---@param from number
---@param to number
---@param callback fun(arg1: number, arg2: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeScheduleBdl:ScheduleCount(t, from, to, callback, interruptCb, cbFirstTime) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:WaitForEndOfFrame(callback, interruptCb) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:WaitForFixedUpdate(callback, interruptCb) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:WaitUntil(predicate, callback, interruptCb) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:WaitWhile(predicate, callback, interruptCb) end

---@param routine PModule.PRoutineObj
---@param idx? integer default 0
---@param callback? fun(arg1: integer) default nil
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeScheduleBdl:StartCRT(routine, idx, callback, interruptCb) end

---@param idx integer
---@param needStop? boolean default true
---@param isNormalEnd? boolean default false
---@return boolean
function PModule.PNodeScheduleBdl:Unschedule(idx, needStop, isNormalEnd) end

---@param idx integer
---@param needStop? boolean default true
---@param isNormalEnd? boolean default false
---@return boolean
function PModule.PNodeScheduleBdl:StopCRT(idx, needStop, isNormalEnd) end

---@param idx integer
---@return boolean
function PModule.PNodeScheduleBdl:IsSchedule(idx) end

---@param idx integer
function PModule.PNodeScheduleBdl:PauseById(idx) end

---@param idx integer
function PModule.PNodeScheduleBdl:ResumeById(idx) end

function PModule.PNodeScheduleBdl:Pause() end

function PModule.PNodeScheduleBdl:Resume() end

---@return boolean
function PModule.PNodeScheduleBdl:IsPause() end

function PModule.PNodeScheduleBdl:UnscheduleAllSchedule() end

function PModule.PNodeScheduleBdl:DestroyBdl() end

---Singleton controller on a node of its own ("singleton_PModule.PCoroutineCtr"): reach it with `PSltCtr.Slt("PCoroutineCtr", true)` and call its methods with `:`.
---@class PModule.PCoroutineCtr: PModule.PSltMono
PModule.PCoroutineCtr = {}
PCoroutineCtr = PModule.PCoroutineCtr

---@param actions any[]
---@param maxNum integer
---@param callback? fun(arg1: integer, arg2: integer, arg3: integer, arg4: integer) default nil
---@return integer
function PModule.PCoroutineCtr:StartCRTQueue(actions, maxNum, callback) end

---@param idx integer
---@return boolean
function PModule.PCoroutineCtr:StopCRTQueue(idx) end

function PModule.PCoroutineCtr:StopCRTQueueAll() end

function PModule.PCoroutineCtr:Pause() end

function PModule.PCoroutineCtr:Resume() end

---@return boolean
function PModule.PCoroutineCtr:IsPause() end

function PModule.PCoroutineCtr:UnscheduleAll() end

---@param routine PModule.PRoutineObj
---@param idx? integer default 0
---@param callback? fun(arg1: integer) default nil
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:StartCRT(routine, idx, callback, interruptCb) end

---@param idx integer
---@param needStop? boolean default true
---@return boolean
function PModule.PCoroutineCtr:StopCRT(idx, needStop) end

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PCoroutineCtr:Schedule(deltaT, callback, times, interruptCb, cbFirstTime) end

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PCoroutineCtr:ScheduleExt(deltaT, callback, times, interruptCb, cbFirstTime) end

---@overload fun(self: PModule.PCoroutineCtr, delayT: number, callback: fun(arg1: integer), isRealTime: boolean, interruptCb?: fun(arg1: integer, arg2: integer)): integer
---@param delayT number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:ScheduleOnce(delayT, callback, isRealTime, interruptCb) end

---@overload fun(self: PModule.PCoroutineCtr, delayT: number, callback: fun(arg1: integer), isRealTime: boolean, interruptCb?: fun(arg1: integer, arg2: integer)): integer
---@param delayT number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:ScheduleOnceExt(delayT, callback, isRealTime, interruptCb) end

---@param t number
---@param from number
---@param to number
---@param callback fun(arg1: number, arg2: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PCoroutineCtr:ScheduleCount(t, from, to, callback, interruptCb, cbFirstTime) end

---@param idx integer
---@param needStop? boolean default true
---@return boolean
function PModule.PCoroutineCtr:Unschedule(idx, needStop) end

---@param idx integer
---@return boolean
function PModule.PCoroutineCtr:IsSchedule(idx) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:WaitUntil(predicate, callback, interruptCb) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:WaitWhile(predicate, callback, interruptCb) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer) default nil
---@return integer
function PModule.PCoroutineCtr:WaitForEndOfFrame(callback, interruptCb) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PCoroutineCtr:WaitForFixedUpdate(callback, interruptCb) end

---@param id integer
function PModule.PCoroutineCtr:PauseScheduleById(id) end

---@param id integer
function PModule.PCoroutineCtr:ResumeScheduleById(id) end

function PModule.PCoroutineCtr:UnscheduleAllSchedule() end

---@param func fun(arg1: number, arg2: integer)
---@param type? integer default 1
---@param oid? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param t? number default 0.0
---@return integer
function PModule.PCoroutineCtr:ScheduleUpdate(func, type, oid, interruptCb, t) end

---@param id? integer default 0
---@param type? integer default 1
---@return boolean
function PModule.PCoroutineCtr:UnscheduleUpdate(id, type) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PCoroutineCtr:IsScheduleUpdate(id, type) end

---@param id integer
---@param type? integer default 1
function PModule.PCoroutineCtr:PauseUpdateById(id, type) end

---@param id integer
---@param type? integer default 1
function PModule.PCoroutineCtr:ResumeUpdateById(id, type) end

function PModule.PCoroutineCtr:UnscheduleAllUpdate() end

---@param delayT number
function PModule.PCoroutineCtr:ScheduleOnceEditor(delayT) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PSys", true)` and call its methods with `:`.
---@class PModule.PSys: PModule.PSlt
---@field sysCfgDic table
---@field sysCfgStr string
---@field sysUserInfo any read-only
---@field sysUserInfoRaw string
PModule.PSys = {}
PSys = PModule.PSys

---@param key string
---@param value string
function PModule.PSys.SetSysCfgValue(key, value) end

---@param key string
---@return any
function PModule.PSys.GetSysCfgValue(key) end

---@param str string
function PModule.PSys.SetSysCfgStr(str) end

---@return string
function PModule.PSys.GetSysCfgStr() end

---@param v string
function PModule.PSys.InitUserInfo(v) end

---@param k string
---@return string
function PModule.PSys.GetUserInfo(k) end

---@return engine.Vector2
function PModule.PSys.GetScreenSize() end

---@return engine.Vector2
function PModule.PSys.GetScreenSizeModel() end

---@return integer
function PModule.PSys.GetOrientation() end

---@return integer
function PModule.PSys.SystemLanguage() end

---@return string
function PModule.PSys.SystemLanguageName() end

---@return string
function PModule.PSys.OperatingSystem() end

---@return string
function PModule.PSys.GetDeviceMode() end

---@return string
function PModule.PSys.DeviceUid() end

---@return integer
function PModule.PSys.GetMemorySize() end

---@return integer
function PModule.PSys.GetWebStats() end

---@return integer
function PModule.PSys.Platform() end

---@return boolean
function PModule.PSys.IsMobilePlatform() end

---@return boolean
function PModule.PSys.IsConsolePlatform() end

---@return boolean
function PModule.PSys.IsEditor() end

---@return boolean
function PModule.PSys.IsEditorGameView() end

---@return boolean
function PModule.PSys.IsEditorSimulator() end

---@return boolean
function PModule.PSys.IsKeyboardVisible() end

---@return PModule.HF_ResMode
function PModule.PSys.GetHFType() end

---@return integer
function PModule.PSys.GetHFTypeInt() end

---@return boolean
function PModule.PSys.CheckUrpSupport() end

---@param type? integer default 0
---@param pattern? integer[] default nil
---@param repeat_? integer default -1
function PModule.PSys.Vibrate(type, pattern, repeat_) end

function PModule.PSys.CancelVibration() end

---@param cb fun(arg1: any)
---@param timeout? integer default 1
function PModule.PSys.GetIpApiDataStr(cb, timeout) end

---@param cb fun(arg1: PModule.PSys.IpApiData)
---@param timeout? integer default 1
function PModule.PSys.GetIpApiData(cb, timeout) end

function PModule.PSys.Quit() end

function PModule.PSys.Pause() end

function PModule.PSys.ForceCrash() end

function PModule.PSys:OnInitSlt() end

---Static class: call `PEncode.Name(...)`.
---@class PModule.PEncode
PModule.PEncode = {}
PEncode = PModule.PEncode

---@overload fun(filePath: string): boolean
---@param byteArr string
---@return boolean
function PModule.PEncode.IsEncrypt(byteArr) end

---@overload fun(filePath: string): string
---@param srcArr string
---@return string
function PModule.PEncode.Encrypt(srcArr) end

---@overload fun(filePath: string): string
---@param srcArr string
---@return string
function PModule.PEncode.Decrypt(srcArr) end

---@param src string
---@param srcOffset integer
---@param dst string
---@param dstOffset integer
---@param count integer
---@return boolean
function PModule.PEncode.CompareBypeArr(src, srcOffset, dst, dstOffset, count) end

---@param plainText string
---@return string
function PModule.PEncode.AesEncrypt(plainText) end

---@param cipherText string
---@return string
function PModule.PEncode.AesDecrypt(cipherText) end

---@param key? string in and out: also returned
---@param iv? string in and out: also returned
---@return string, string
function PModule.PEncode.GenerateAESKeyAndIV(key, iv) end

---@param number integer
---@return string
function PModule.PEncode.AesEncryptNum(number) end

---@param cipherText string
---@return integer
function PModule.PEncode.AesDecryptNum(cipherText) end

---@param cipherText string
---@param num integer
---@return string
function PModule.PEncode.AesAdd(cipherText, num) end

---@param num integer
---@param cipherText string
---@return string
function PModule.PEncode.AesSub(num, cipherText) end

---@param cipherText string
---@param num integer
---@return string
function PModule.PEncode.AesMul(cipherText, num) end

---@overload fun(cipherText: string, num: integer): string
---@param num integer
---@param cipherText string
---@return string
function PModule.PEncode.AesDiv(num, cipherText) end

---@overload fun(cipherText: string, num: integer): string
---@param num integer
---@param cipherText string
---@return string
function PModule.PEncode.AesDivRemainder(num, cipherText) end

---@overload fun(cipherText: string, cipherText1: string): integer
---@param cipherText string
---@param num integer
---@return integer
function PModule.PEncode.AesCompare(cipherText, num) end

---@param source string
---@return string
function PModule.PEncode.MD5Str(source) end

---@param dataRaw string
---@return string
function PModule.PEncode.MD5Byte(dataRaw) end

---@param filePath string
---@return string
function PModule.PEncode.MD5File(filePath) end

---@param source string
---@return string
function PModule.PEncode.SHA1Str(source) end

---@param filePath string
---@return string
function PModule.PEncode.SHA1File(filePath) end

---@param source string
---@return integer
function PModule.PEncode.XXHashStr(source) end

---@param dataRaw string
---@return integer
function PModule.PEncode.XXHashByte(dataRaw) end

---@param filePath string
---@return integer
function PModule.PEncode.XXHashFile(filePath) end

---@param value string
---@return string
function PModule.PEncode.EncodeBase64(value) end

---@param value string
---@return string
function PModule.PEncode.DecodeBase64(value) end

---Static class: call `ZipCompress.Name(...)`.
---@class PModule.ZipCompress
PModule.ZipCompress = {}
ZipCompress = PModule.ZipCompress

---@overload fun(inputString: string): string
---@overload fun(srcPath: string, desPath: string): boolean
---@param bytes string
---@return string
function PModule.ZipCompress.Compress(bytes) end

---@overload fun(inputString: string): string
---@overload fun(srcPath: string, desPath: string): boolean
---@param bytes string
---@return string
function PModule.ZipCompress.Decompress(bytes) end

---Static class: call `GZipCompress.Name(...)`.
---@class PModule.GZipCompress
PModule.GZipCompress = {}
GZipCompress = PModule.GZipCompress

---@overload fun(inputString: string): string
---@overload fun(srcPath: string, desPath: string): boolean
---@param bytes string
---@return string
function PModule.GZipCompress.Compress(bytes) end

---@overload fun(inputString: string): string
---@overload fun(srcPath: string, desPath: string): boolean
---@param bytes string
---@return string
function PModule.GZipCompress.Decompress(bytes) end

---Enumeration: integer values, read-only.
---@enum PModule.SearchDepth
PModule.SearchDepth = {
    TopFolder = 0,
    AllFolders = 1,
}
SearchDepth = PModule.SearchDepth

---Class.
---@class PModule.PFileTask
---@field IsCompleted boolean read-only
---@field HasFailed boolean read-only
---@field Error string read-only
---@field Result any read-only
PModule.PFileTask = {}
PFileTask = PModule.PFileTask

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PFileCtr", true)` and call its methods with `:`.
---@class PModule.PFileCtr: PModule.PSlt
PModule.PFileCtr = {}
PFileCtr = PModule.PFileCtr

---@param dirPath string
---@param hasSepChar boolean
---@return string
function PModule.PFileCtr.DirSepCharFirst(dirPath, hasSepChar) end

---@param dirPath string
---@param hasSepChar boolean
---@return string
function PModule.PFileCtr.DirSepCharLast(dirPath, hasSepChar) end

---@param toBeSubPath string
---@param subPath string
---@param hasSepChar1? boolean default true
---@param hasSepChar2? boolean default true
---@return string
function PModule.PFileCtr.DirSub(toBeSubPath, subPath, hasSepChar1, hasSepChar2) end

---@param filePath string
---@param containExt? boolean default true
---@return string
function PModule.PFileCtr.GetFileName(filePath, containExt) end

---@param filePath string
---@return any
function PModule.PFileCtr.GetFileExtension(filePath) end

---@param filePath string
---@return string
function PModule.PFileCtr.RemoveExtension(filePath) end

---@param filePath string
---@param level? integer default 1
---@return any
function PModule.PFileCtr.GetBaseDirName(filePath, level) end

---@param bytes integer
---@param n? integer default 2
---@return string
function PModule.PFileCtr.ConvertFileSize(bytes, n) end

---@param filePath string
---@return boolean
function PModule.PFileCtr.DirExistOrCreate(filePath) end

---@param path string
---@param searchPattern string
---@param searchOption? integer default 1
---@return any
function PModule.PFileCtr.FindFile(path, searchPattern, searchOption) end

---@param filePath string
---@return integer
function PModule.PFileCtr.GetFileSize(filePath) end

---@param path string
---@return integer
function PModule.PFileCtr.GetLastWriteTime(path) end

---@param path string
---@param excludes? any default nil
---@return boolean
function PModule.PFileCtr.IsEmptyFolder(path, excludes) end

---@param path string
---@return boolean
function PModule.PFileCtr.IsMresOREmptyDir(path) end

---@param path string
---@param excludePattern? any default nil
---@param searchPattern? any default nil
---@param option? integer default 1
---@param tmpArr? any[] default nil
---@return any
function PModule.PFileCtr.GetAllFileNames(path, excludePattern, searchPattern, option, tmpArr) end

---@param path string
---@param excludePattern? any default nil
---@param searchPattern? string default "*"
---@param option? integer default 1
---@return any
function PModule.PFileCtr.GetAllFileNamesOld(path, excludePattern, searchPattern, option) end

---@param path string
---@param searchPattern? string default "*"
---@param option? integer default 0
---@param isSingleName? boolean default false
---@return any
function PModule.PFileCtr.GetAllDirNames(path, searchPattern, option, isSingleName) end

---@param path string
---@param searchPattern? string default "*"
---@param option? integer default 0
---@param isSingleName? boolean default false
---@param level? integer default 1
---@param func? function default nil
---@param arr? any[] default nil
---@return any
function PModule.PFileCtr.GetAllDirNamesByLevel(path, searchPattern, option, isSingleName, level, func, arr) end

---@param path string
---@param isTopOnly? boolean default false
---@param showHide? boolean default false
---@param arr? any[] default nil
---@return any
function PModule.PFileCtr.GetAllDirPath(path, isTopOnly, showHide, arr) end

---@param path string
---@param arr? any[] default nil
---@return any
function PModule.PFileCtr.GetLastDirPath(path, arr) end

---@param path string
---@return string
function PModule.PFileCtr.ReadBinary(path) end

---@param path string
---@param buffer string
function PModule.PFileCtr.WriteBinary(path, buffer) end

---@param path string
---@param content string
function PModule.PFileCtr.Save2File(path, content) end

---@param path string
---@param data any
function PModule.PFileCtr.Save2JsonFile(path, data) end

---@param path string
---@return string
function PModule.PFileCtr.DeleteFile(path) end

---@param srcDir string
---@param desDir string
---@param excludePattern? any default nil
---@param searchPattern? string default "*"
---@param option? integer default 1
---@return boolean
function PModule.PFileCtr.CopyFiles2Dir(srcDir, desDir, excludePattern, searchPattern, option) end

---@param input string
---@param isData boolean
---@return string
function PModule.PFileCtr.CreateMD5(input, isData) end

---@param path string
---@return table
function PModule.PFileCtr.GetOldMresMd5s(path) end

---@param srcFile string
---@param desFile string
function PModule.PFileCtr.LinkFile(srcFile, desFile) end

---@overload fun(path: string, t: any)
---@param t any
---@return string
function PModule.PFileCtr.BinarySerialize(t) end

---@overload fun(typeName: string, path: string): any
---@param typeName string
---@param binary string
---@return any
function PModule.PFileCtr.BinaryDeserialize(typeName, binary) end

---@param path string
---@return PModule.PFileTask
function PModule.PFileCtr.ReadBinaryAsync(path) end

---@param path string
---@param buffer string
---@param cb? fun(arg1: string) default nil
---@return PModule.PFileTask
function PModule.PFileCtr.WriteBinaryAsync(path, buffer, cb) end

---@param path string
---@param data any
---@param callback? fun() default nil
---@return PModule.PFileTask
function PModule.PFileCtr.Save2JsonFileAsync(path, data, callback) end

---@param srcPath string
---@param desPath string
---@param cb? function default nil
function PModule.PFileCtr.CopyFile(srcPath, desPath, cb) end

---@param srcPath string
---@param desPath string
---@param cb? function default nil
function PModule.PFileCtr.MoveFile(srcPath, desPath, cb) end

---@param sourceFilePath string
---@param destFilePath string
---@return PModule.PFileTask
function PModule.PFileCtr.InternalMoveToAsync(sourceFilePath, destFilePath) end

function PModule.PFileCtr:OnInitSlt() end

function PModule.PFileCtr:OnDestroySlt() end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetPersistentDataPath(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetTemporaryCachePath(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetStreamingAssetsPath(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetAssetDir(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetUsrAssetsPath(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetResourcePath(filePath) end

---@param filePath? string default nil
---@return string
function PModule.PFileCtr:GetProjectPath(filePath) end

---@param filePath string
---@return any
function PModule.PFileCtr:getMainlabel(filePath) end

---@param filePath string
---@param rootPath string
---@return any
function PModule.PFileCtr:getSublabel(filePath, rootPath) end

---@param path string
---@return string
function PModule.PFileCtr:GetDirectoryName(path) end

---@param absolutePath string
---@return string
function PModule.PFileCtr:GetRelativePath(absolutePath) end

---Enumeration: integer values, read-only.
---@enum PModule.TextEncoding
PModule.TextEncoding = {
    UTF8 = 0,
    UTF16LE = 1,
    UTF16BE = 2,
    Default = 3,
}
TextEncoding = PModule.TextEncoding

---Static class: call `EncodingType.Name(...)`.
---@class PModule.EncodingType
PModule.EncodingType = {}
EncodingType = PModule.EncodingType

---@param FILE_NAME string
---@return PModule.TextEncoding
function PModule.EncodingType.GetType(FILE_NAME) end

---Static class: call `MTCDataKey.Name(...)`.
---@class PModule.MTCDataKey
---@field versionNew string read-only
---@field versionOld string read-only
---@field updateFinish string read-only
---@field totalNum string read-only
---@field totalSize string read-only
---@field removeList string read-only
---@field updateList string read-only
PModule.MTCDataKey = {}
MTCDataKey = PModule.MTCDataKey

---Record: `MTCData({field = value, ...})` makes one.
---@class PModule.MTCData
---@field versionOld any
---@field versionNew any
---@field updateFinish boolean
---@field totalNum integer
---@field totalSize integer
---@field removeList any[]
---@field updateList any[]
PModule.MTCData = {}
MTCData = PModule.MTCData

---@param _versionNew any
---@param _versionOld? any default nil
---@return table
function PModule.MTCData.GetJsonData(_versionNew, _versionOld) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PCacheDataCtr", true)` and call its methods with `:`.
---@class PModule.PCacheDataCtr: PModule.PSlt
PModule.PCacheDataCtr = {}
PCacheDataCtr = PModule.PCacheDataCtr

---@param key any
---@return any
function PModule.PCacheDataCtr:GetData(key) end

---@param key any
---@param value any
---@return any
function PModule.PCacheDataCtr:SetData(key, value) end

---@param key? any default nil
---@return boolean
function PModule.PCacheDataCtr:ClearData(key) end

function PModule.PCacheDataCtr:OnDestroySlt() end

---Record: `PDynAtlasRect({field = value, ...})` makes one.
---@class PModule.PDynAtlasRect
---@field rect engine.PixelRect
---@field hmin integer
---@field wmin integer
---@field padding integer
PModule.PDynAtlasRect = {}
PDynAtlasRect = PModule.PDynAtlasRect

---@param arr PModule.PDynAtlasRect[]
---@param tar engine.PixelRect
---@return PModule.PDynAtlasRect[]
function PModule.PDynAtlasRect.SliceRectArr(arr, tar) end

---@param r engine.PixelRect
---@return boolean
function PModule.PDynAtlasRect:CanInsert(r) end

---@param r engine.PixelRect
---@param ret? any[] in and out: also returned
---@return boolean, any[]
function PModule.PDynAtlasRect:CheckSplit(r, ret) end

---@param arr any[]
function PModule.PDynAtlasRect:CheckJoin(arr) end

---@param oldEdge integer
---@param newEdge integer
function PModule.PDynAtlasRect:Expand(oldEdge, newEdge) end

---Record: `PDynAtlasItem({field = value, ...})` makes one.
---@class PModule.PDynAtlasItem
---@field rect engine.PixelRect
---@field rectf engine.Rect
---@field name string
---@field pivot engine.Vector2
PModule.PDynAtlasItem = {}
PDynAtlasItem = PModule.PDynAtlasItem

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PDynAtlasCtr", true)` and call its methods with `:`.
---@class PModule.PDynAtlasCtr: PModule.PSlt
---@field atlasTexture engine.Texture2D
---@field atlasSize integer
---@field freeRects PModule.PDynAtlasRect[]
---@field items table
---@field padding integer
---@field minDis integer
---@field AtlasInitSize integer read-only
PModule.PDynAtlasCtr = {}
PDynAtlasCtr = PModule.PDynAtlasCtr

---@param name string
---@param suffix? any default nil
---@return engine.Sprite
function PModule.PDynAtlasCtr:GetSprite(name, suffix) end

---@param name string
---@param suffix? any default nil
---@return boolean
function PModule.PDynAtlasCtr:RemoveSprite(name, suffix) end

---@param isInit? boolean default false
function PModule.PDynAtlasCtr:ResetAtlas(isInit) end

---@param d integer
function PModule.PDynAtlasCtr:SetPadding(d) end

---@param s integer
function PModule.PDynAtlasCtr:SetAtlasMinDis(s) end

function PModule.PDynAtlasCtr:OnDestroySlt() end

---Record: `MResItemAas({field = value, ...})` makes one.
---@class PModule.MResItemAas
---@field nm string
---@field tp string
---@field a1 string
---@field lb string
---@field ql integer
PModule.MResItemAas = {}
MResItemAas = PModule.MResItemAas

---@param data table
---@return PModule.MResItemAas
function PModule.MResItemAas.New(data) end

---Record: `MResAas({field = value, ...})` makes one.
---@class PModule.MResAas
---@field resDic table
---@field srcDic table
PModule.MResAas = {}
MResAas = PModule.MResAas

---@param data table
---@return PModule.MResAas
function PModule.MResAas.New(data) end

---Record: `MResCfg({field = value, ...})` makes one.
---@class PModule.MResCfg
---@field resMode integer
---@field encrypt boolean
---@field resVersion string
---@field lblArrBasicUpdate string[]
---@field lblArrLocal string[]
---@field lblArr string[]
---@field lblCfgLocal table
---@field lblCfg table
---@field preloadType string[]
---@field PreloadType_Lv0 table
---@field PreloadType_Lv1 table
---@field pbFile string
---@field pbJFile string
PModule.MResCfg = {}
MResCfg = PModule.MResCfg

---@param data table
---@return PModule.MResCfg
function PModule.MResCfg.New(data) end

---Record: `MResItem({field = value, ...})` makes one.
---@class PModule.MResItem
---@field path string
---@field aBPath string
---@field depABNames string[]
PModule.MResItem = {}
MResItem = PModule.MResItem

---@param data table
---@return PModule.MResItem
function PModule.MResItem.New(data) end

---Record: `MRes({field = value, ...})` makes one.
---@class PModule.MRes
---@field resMode integer
---@field encrypt boolean
---@field resDic table
---@field srcDic table
PModule.MRes = {}
MRes = PModule.MRes

---@param data table
---@return PModule.MRes
function PModule.MRes.New(data) end

---Record: `MResInnerIndex({field = value, ...})` makes one.
---@class PModule.MResInnerIndex
---@field map table
PModule.MResInnerIndex = {}
MResInnerIndex = PModule.MResInnerIndex

---Record.
---@class PModule.AASCacheItem
---@field nm string
---@field bd engine.AssetHandle
PModule.AASCacheItem = {}
AASCacheItem = PModule.AASCacheItem

---Record: `InnerPanelRecord({field = value, ...})` makes one.
---@class PModule.InnerPanelRecord
---@field panelName string
---@field resType integer
PModule.InnerPanelRecord = {}
InnerPanelRecord = PModule.InnerPanelRecord

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PResCtr", true)` and call its methods with `:`.
---@class PModule.PResCtr: PModule.PSlt
---@field labelRefCount table
---@field labelIndex table
---@field resIndex table
---@field innerIndex table
---@field srcIndex table
---@field lblArr string[]
---@field lblArrLocal string[]
---@field lblCfg table
---@field lblCfgLocal table
---@field preloadType table
---@field PreloadType_Lv0 table
---@field PreloadType_Lv1 table
---@field sceneNameArr string[]
---@field resMode integer
---@field pbFile string
---@field pbJFile string
---@field resVersion string
---@field lblArrBasicUpdate string[]
---@field encrypt boolean
---@field loadResMethods any read-only
---@field loadResFromAasMethods any read-only
---@field cacheByLabel table
---@field cacheByKey table
---@field qualityKeys table read-only
---@field shaderInstances table
---@field QualityId integer
---@field QualityKey string
---@field loadAssetsReflMethods any read-only
---@field labelAutoLower boolean read-only
PModule.PResCtr = {}
PResCtr = PModule.PResCtr

---@return boolean
function PModule.PResCtr.IsSupportASTC() end

---@param key string
---@return engine.ResourceLocation
function PModule.PResCtr.CheckResExistAas(key) end

---@param key string
---@return boolean
function PModule.PResCtr.AASCheckAssetExists(key) end

---@param handle engine.AssetHandle
---@param percentCb fun(arg1: number)
---@return any
function PModule.PResCtr.ReportHandleProgress(handle, percentCb) end

---@param request engine.AssetHandle
---@param percentCb fun(arg1: number)
---@return any
function PModule.PResCtr.ReportOperationProgress(request, percentCb) end

---@param names string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param indicator? PModule.LoadIndicator default nil
---@return any
function PModule.PResCtr.PreloadScenes(names, percentCallback, indicator) end

---@param operation engine.SceneOperation
---@param percentCb fun(arg1: number)
---@return any
function PModule.PResCtr.ReportSceneProgress(operation, percentCb) end

---@param timeout number
---@param startTime number
---@param flag any[]
---@return any
function PModule.PResCtr.WaitFlagOrTimeout(timeout, startTime, flag) end

function PModule.PResCtr:OnInitSlt() end

function PModule.PResCtr:OnDestroySlt() end

---@param cleanDicInner boolean
function PModule.PResCtr:ResetData(cleanDicInner) end

function PModule.PResCtr:InitInnerData() end

function PModule.PResCtr:InitQuality() end

---@return integer
function PModule.PResCtr:GetDefaultQuality() end

---@param q integer
---@param save2Local boolean
---@param sendNotify boolean
---@return integer
function PModule.PResCtr:SetQuality(q, save2Local, sendNotify) end

---@param name string
---@return PModule.MResItemAas
function PModule.PResCtr:GetResItemOuter(name) end

---@param item PModule.MResItemAas
---@return any
function PModule.PResCtr:GetResName(item) end

---@param fileName string
---@return any
function PModule.PResCtr:GetResPathInner(fileName) end

---@param fileName string
---@param resType integer
---@return boolean
function PModule.PResCtr:CheckResExist(fileName, resType) end

---@param item PModule.MResItemAas
---@return boolean
function PModule.PResCtr:CheckResLegal(item) end

---@overload fun(self: PModule.PResCtr, labels: string[]): string[]
---@param label string
---@return boolean
function PModule.PResCtr:CheckLableExist(label) end

---@param tag string
---@param callback function
function PModule.PResCtr:OnAtlasRequested(tag, callback) end

---@param callback? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:InitMRes(callback) end

---@param lblArrBasicUpdate any
---@param callback? fun(arg1: boolean) default nil
---@param callbackPercent? fun(arg1: number) default nil
function PModule.PResCtr:InitMResQuick(lblArrBasicUpdate, callback, callbackPercent) end

---@param keys string[]
---@param callback? fun(arg1: boolean) default nil
---@param callbackPercent? fun(arg1: number) default nil
function PModule.PResCtr:LoadMResSync(keys, callback, callbackPercent) end

---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:InitMResConfig(percentCb) end

---@param textAsset engine.TextAsset
---@return boolean
function PModule.PResCtr:ApplyMResCfg(textAsset) end

---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:InitMResOuter(percentCb) end

---@param label string
---@param callback? fun(arg1: boolean) default nil
---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:LoadMRes(label, callback, percentCb) end

---@param label string
---@param resDic table
---@param srcDic table
function PModule.PResCtr:MergeLabelIndex(label, resDic, srcDic) end

---@param label string
---@return string[]
function PModule.PResCtr:GetPreloadTypes(label) end

function PModule.PResCtr:InitSceneNames() end

function PModule.PResCtr:InitMResInner() end

---@param typeName string
---@param fileName string
---@param resType? integer default 1
---@param suffix? string default ""
---@param callback? fun(arg1: any) default nil
---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:LoadRes(typeName, fileName, resType, suffix, callback, percentCb) end

---@param typeName string
---@param fileName string
---@param suffix? string default ""
---@param callback? fun(arg1: any) default nil
---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:LoadResFromAas(typeName, fileName, suffix, callback, percentCb) end

---@param typeName string
---@param resName string
---@param method? any default nil
---@return any
function PModule.PResCtr:LoadAssetAsync_Refl(typeName, resName, method) end

---@return any
function PModule.PResCtr:LoadAssetAsync_Refl_GetMethod() end

function PModule.PResCtr:InitMResOuterTest1() end

---@return any
function PModule.PResCtr:InitMResOuterTest2() end

function PModule.PResCtr:InitMResOuterTest3() end

---@return any
function PModule.PResCtr:InitMResOuterTest4() end

---@param typeName string
---@return any
function PModule.PResCtr:GetLoadResMethod(typeName) end

---@return boolean
function PModule.PResCtr:InitLoadResMethods() end

---@param typeName string
---@return any
function PModule.PResCtr:GetLoadResFromAasMethod(typeName) end

---@return boolean
function PModule.PResCtr:InitLoadResFromAasMethods() end

---@param label string
---@param bdl engine.AssetHandle
---@param name string
---@param key string
function PModule.PResCtr:AddCacheAASBdl(label, bdl, name, key) end

---@param name string
---@param label string
---@return boolean
function PModule.PResCtr:RmvCacheAASBdlByName(name, label) end

---@param label string
---@return boolean
function PModule.PResCtr:RmvCacheAASBdlsByLabel(label) end

---@param labels string[]
function PModule.PResCtr:RmvCacheAASBdlsByLabels(labels) end

---@param excludes? any default nil
function PModule.PResCtr:RmvCacheAASBdls(excludes) end

---@param key? string default ""
function PModule.PResCtr:RmvCacheAASBdlsNoLabel(key) end

---@param labels? any default nil
---@param excludes? any default nil
function PModule.PResCtr:ClearMemory_AAS(labels, excludes) end

---@param labels? any default nil
---@param excludes? any default nil
function PModule.PResCtr:ClearMemory(labels, excludes) end

---@param shaderName string
---@param label string
---@return engine.Shader
function PModule.PResCtr:GetShader(shaderName, label) end

---@param label string
function PModule.PResCtr:RmvCacheShadersByLabel(label) end

function PModule.PResCtr:RmvCacheShadersAll() end

---@param label string
---@return boolean
function PModule.PResCtr:ReleaseLabelRef(label) end

---@param labels string[]
---@return string[]
function PModule.PResCtr:ReleaseLabelRefs(labels) end

---@param excludes? any default nil
function PModule.PResCtr:ResetLabelRefs(excludes) end

---@param fileName string
---@return PModule.MResItemAas
function PModule.PResCtr:GetSrc(fileName) end

---@param fileName string
---@param label? string default ""
---@param callback? fun(arg1: engine.TextAsset) default nil
---@param percentCb? fun(arg1: number) default nil
---@return string
function PModule.PResCtr:GetSrcByteArr(fileName, label, callback, percentCb) end

---@param fileName string
---@param label? string default ""
---@param callback? fun(arg1: engine.TextAsset) default nil
---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:GetSrcContent(fileName, label, callback, percentCb) end

---@return string[]
function PModule.PResCtr:GetSrcNameList() end

---@param panelName string
---@return any
function PModule.PResCtr:GetPnlDataInner(panelName) end

---@param path string
---@param cb? fun(arg1: engine.Sprite) default nil
---@return engine.Sprite
function PModule.PResCtr:LoadSpriteLocal(path, cb) end

---@param tex engine.Texture
---@param filePath string
---@param cb? fun() default nil
function PModule.PResCtr:SaveImagePath(tex, filePath, cb) end

---@param tex engine.Texture
---@param filePathRel string
---@param cb? fun() default nil
function PModule.PResCtr:SaveImagePersistentDataPath(tex, filePathRel, cb) end

---@param path string
---@param cb? fun(arg1: engine.Sprite) default nil
---@return PModule.PRoutineObj
function PModule.PResCtr:LoadSpriteLocalCrt(path, cb) end

---@param tex engine.Texture
---@param filePath string
---@param cb? fun() default nil
---@return PModule.PRoutineObj
function PModule.PResCtr:SaveImageCrt(tex, filePath, cb) end

---@param labels string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param types? any default nil
---@param timeout? number default -1.0
function PModule.PResCtr:PreloadRes(labels, percentCallback, endCallback, types, timeout) end

---@param labels string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param types? any default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResCrt(labels, percentCallback, endCallback, types, timeout) end

---@param labels string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param types? any default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabels_ReflQueueSgl(labels, percentCallback, endCallback, types, timeout) end

---@param label string
---@param data2Preload table
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param types? any default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabel_ReflQueueSgl(label, data2Preload, indicator, percentCallback, types, timeout) end

---@param keys string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabels(keys, percentCallback, endCallback, timeout) end

---@param ctr PModule.PCoroutineCtr
---@param label string
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
function PModule.PResCtr:PreloadResByLabel(ctr, label, indicator, percentCallback) end

---@param keys string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabelsQueue(keys, percentCallback, endCallback, timeout) end

---@param ctr PModule.PCoroutineCtr
---@param label string
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabelQueue(ctr, label, indicator, percentCallback, timeout) end

---@param labels string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabels_Refl(labels, percentCallback, endCallback, timeout) end

---@param label string
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
function PModule.PResCtr:PreloadResByLabel_Refl(label, indicator, percentCallback) end

---@param labels string[]
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param endCallback? fun() default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabels_ReflQueue(labels, percentCallback, endCallback, timeout) end

---@param label string
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@param timeout? number default -1.0
---@return any
function PModule.PResCtr:PreloadResByLabel_ReflQueue(label, indicator, percentCallback, timeout) end

---@param typeName string
---@param resNames string[]
---@param callback? fun(arg1: any) default nil
---@param method? any default nil
---@return engine.AssetHandle
function PModule.PResCtr:LoadAssetsAsync_Refl(typeName, resNames, callback, method) end

---@param typeName string
---@param resNames string[]
---@param callback? fun(arg1: any) default nil
---@param method? any default nil
---@return engine.AssetHandle
function PModule.PResCtr:LoadAssetsAsync_ReflSgl(typeName, resNames, callback, method) end

---@param label string
---@return boolean
function PModule.PResCtr:AddLabelRef(label) end

---@param labels string[]
---@return string[]
function PModule.PResCtr:AddLabelRefs(labels) end

---@param label string
---@param items table
---@param data2Load? table in and out: also returned
---@param types? any default nil
---@return integer, table
function PModule.PResCtr:GroupLabelItemsByType(label, items, data2Load, types) end

---@param label string
---@param typeName string
---@param namesArr string[]
---@param indicator PModule.LoadIndicator
---@param percentCallback? fun(arg1: PModule.LoadIndicator) default nil
---@return any
function PModule.PResCtr:PreloadResByType(label, typeName, namesArr, indicator, percentCallback) end

---@return boolean
function PModule.PResCtr:InitLoadAssetsReflMethods() end

---@param typeName string
---@param method? any in and out: also returned
---@return boolean, any
function PModule.PResCtr:GetLoadAssetsReflMethod(typeName, method) end

---@param name string
---@param callback? fun(arg1: string) default nil
---@param resType? integer default 0
---@param percentCallback? fun(arg1: number) default nil
---@return string
function PModule.PResCtr:LoadScene(name, callback, resType, percentCallback) end

---@param name string
---@param callback? fun(arg1: string) default nil
---@param percentCallback? fun(arg1: number) default nil
---@return string
function PModule.PResCtr:LoadSceneOuter(name, callback, percentCallback) end

---@param name string
---@param callback? fun(arg1: string) default nil
---@param percentCb? fun(arg1: number) default nil
---@return string
function PModule.PResCtr:LoadSceneInner(name, callback, percentCb) end

---@param key string
---@param callback? fun(arg1: string) default nil
---@param percentCb? fun(arg1: number) default nil
---@return any
function PModule.PResCtr:LoadSceneOuterCrt(key, callback, percentCb) end

---@param fileName string
---@param resType? integer default 1
---@param t? engine.Node default nil
---@param callback? fun(arg1: engine.Node) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.Node
function PModule.PResCtr:LoadPrefab(fileName, resType, t, callback, percentCb) end

---@param label string
---@param names string[]
---@param endCallback? fun() default nil
---@param percentCallback? fun(arg1: number) default nil
---@param timeout? number default 5.0
function PModule.PResCtr:PreloadResByNames(label, names, endCallback, percentCallback, timeout) end

---@param label string
---@param name string
---@param endCallback? fun(arg1: any) default nil
function PModule.PResCtr:PreloadResByName(label, name, endCallback) end

---@param label string
---@param names string[]
---@param endCallback? fun() default nil
---@param percentCallback? fun(arg1: number) default nil
---@param timeout? number default 5.0
---@return any
function PModule.PResCtr:PreloadResByNamesCrt(label, names, endCallback, percentCallback, timeout) end

---@param label string
---@param name string
---@param endCallback? fun(arg1: any) default nil
---@return any
function PModule.PResCtr:PreloadResByNameCrt(label, name, endCallback) end

---Class: `LoadIndicator({field = value, ...})` makes one.
---@class PModule.LoadIndicator
---@field logEnabled boolean
---@field SecName string
---@field NumCur integer
---@field NumTotal integer
---@field NumCurSection integer
---@field NumTotalSection integer
---@field tsLast number
---@field timeout number
---@field pendingFiles any read-only
PModule.LoadIndicator = {}
LoadIndicator = PModule.LoadIndicator

---@param secName string
---@param a1Arr string[]
---@param timeout? number default -1.0
---@return PModule.LoadIndicator
function PModule.LoadIndicator:ResetSection(secName, a1Arr, timeout) end

---@param a1Arr string[]
function PModule.LoadIndicator:InitLogHandle(a1Arr) end

---@param num integer
---@return PModule.LoadIndicator
function PModule.LoadIndicator:AddNum(num) end

function PModule.LoadIndicator:UpdateTsLast() end

---@return boolean
function PModule.LoadIndicator:CheckTimeout() end

---@param fileName string
function PModule.LoadIndicator:LogSuccess(fileName) end

---@return integer
function PModule.LoadIndicator:LogError() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("TMP_ResCtr", true)` and call its methods with `:`.
---@class PModule.TMP_ResCtr: PModule.PSlt
---@field savedFallbacks any read-only
PModule.TMP_ResCtr = {}
TMP_ResCtr = PModule.TMP_ResCtr

---@param list string[]
function PModule.TMP_ResCtr.ChangeFallBackList(list) end

function PModule.TMP_ResCtr.RollBack() end

function PModule.TMP_ResCtr.RefreshAllText() end

---@param o any
---@return boolean
function PModule.TMP_ResCtr.IsValid(o) end

function PModule.TMP_ResCtr:OnRestartSlt() end

function PModule.TMP_ResCtr:OnDestroySlt() end

---Record: `AsyncUserToken({field = value, ...})` makes one.
---@class PModule.AsyncUserToken
---@field Socket integer read-only
---@field MsgSizeCur integer
---@field MsgSizeMax integer
---@field BufferStart integer
---@field BufferCur integer
---@field Result string
PModule.AsyncUserToken = {}
AsyncUserToken = PModule.AsyncUserToken

function PModule.AsyncUserToken:Dispose() end

---Class.
---@class PModule.SocketClientTCP
---@field isDisposed boolean read-only
---@field serverIp string read-only
---@field serverPort integer read-only
---@field remoteEndPoint string read-only
---@field connectingCount integer read-only
PModule.SocketClientTCP = {}
SocketClientTCP = PModule.SocketClientTCP

---@param callback fun(arg1: integer)
function PModule.SocketClientTCP:Connect(callback) end

---@param message string
function PModule.SocketClientTCP:Send(message) end

---@return integer
function PModule.SocketClientTCP:GetConnStat() end

---@return boolean
function PModule.SocketClientTCP:IsConnecting() end

---@return integer
function PModule.SocketClientTCP:GetSocket() end

function PModule.SocketClientTCP:CloseSocket() end

function PModule.SocketClientTCP:ResetSocket() end

function PModule.SocketClientTCP:Dispose() end

---Class.
---@class PModule.SocketClientTCP_Ssl: PModule.SocketClientTCP
PModule.SocketClientTCP_Ssl = {}
SocketClientTCP_Ssl = PModule.SocketClientTCP_Ssl

---@param name string
function PModule.SocketClientTCP_Ssl:SetServerName(name) end

---@return string
function PModule.SocketClientTCP_Ssl:GetServerName() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PSocketCtr", true)` and call its methods with `:`.
---@class PModule.PSocketCtr: PModule.PSlt
---@field serverTcpList table read-only
---@field serverTcpRct PModule.SocketClientTCP read-only
---@field kcpUpdateId integer
---@field receiveCallback fun(arg1: integer, arg2: string, arg3: integer)
---@field zipSupport boolean
---@field serverUdp PModule.SocketClientUDP read-only
---@field serverKcp PModule.KcpClient read-only
---@field MessageHeaderSize integer read-only
---@field MessageProtoIdSize integer read-only
---@field MessageCfgSize integer read-only
PModule.PSocketCtr = {}
PSocketCtr = PModule.PSocketCtr

---@param host string
---@param af? integer in and out: also returned
---@return string, integer
function PModule.PSocketCtr.ResolveHostNameToIP(host, af) end

---@param host string
---@param type integer
---@param isLocal integer
---@return string
function PModule.PSocketCtr.Dns2Ip(host, type, isLocal) end

---@param ip string
---@param port integer
---@param connCb fun(arg1: integer)
---@param callback fun(arg1: integer, arg2: string, arg3: integer)
---@return PModule.SocketClientTCP
function PModule.PSocketCtr:ConnectTcp(ip, port, connCb, callback) end

---@param ip string
---@param port integer
---@param serverName string
---@param connCb fun(arg1: integer)
---@param callback fun(arg1: integer, arg2: string, arg3: integer)
---@return PModule.SocketClientTCP
function PModule.PSocketCtr:ConnectTcpSsl(ip, port, serverName, connCb, callback) end

---@param ip string
---@param port integer
---@param protoId integer
---@param msg string
---@return boolean
function PModule.PSocketCtr:SendTcp(ip, port, protoId, msg) end

---@param protoId integer
---@param msg string
---@return boolean
function PModule.PSocketCtr:SendTcpRct(protoId, msg) end

---@param ip string
---@param port integer
---@return integer
function PModule.PSocketCtr:GetConnStat(ip, port) end

---@return integer
function PModule.PSocketCtr:GetConnStatRct() end

---@overload fun(self: PModule.PSocketCtr, bdl: PModule.SocketClientTCP)
---@param ip string
---@param port integer
function PModule.PSocketCtr:CloseTcp(ip, port) end

function PModule.PSocketCtr:CloseTcpRct() end

---@overload fun(self: PModule.PSocketCtr, bdl: PModule.SocketClientTCP)
---@param ip string
---@param port integer
function PModule.PSocketCtr:DisposeTcp(ip, port) end

function PModule.PSocketCtr:DisposeTcpRct() end

function PModule.PSocketCtr:DisposeTcpAll() end

---@param callback fun(arg1: integer, arg2: string, arg3: integer)
function PModule.PSocketCtr:SetCallback(callback) end

---@param message string
function PModule.PSocketCtr:ReceiveMessage(message) end

---@param flag integer
---@param msg string
function PModule.PSocketCtr:CommitCallback(flag, msg) end

---@param isSupport boolean
function PModule.PSocketCtr:SetZipSupport(isSupport) end

---@param protoId integer
---@param msg string
---@return string
function PModule.PSocketCtr:HostToNetwork(protoId, msg) end

---@param message string
---@param protoId? integer in and out: also returned
---@return string, integer
function PModule.PSocketCtr:NetworkToHost(message, protoId) end

function PModule.PSocketCtr:DisposeUdp() end

function PModule.PSocketCtr:DisposeKcp() end

function PModule.PSocketCtr:Dispose() end

function PModule.PSocketCtr:OnDestroySlt() end

---@param ip string
---@param port integer
---@param requestData string
function PModule.PSocketCtr:ReadSocketData(ip, port, requestData) end

---@param ip string
---@param port integer
---@param protoId integer
---@param msg string
---@param callback fun(arg1: integer, arg2: string, arg3: integer)
---@return PModule.SocketClientUDP
function PModule.PSocketCtr:SendUdp(ip, port, protoId, msg, callback) end

---@param ip string
---@param port integer
---@param connCb fun(arg1: integer)
---@param callback fun(arg1: integer, arg2: string, arg3: integer)
---@return PModule.KcpClient
function PModule.PSocketCtr:ConnectKcp(ip, port, connCb, callback) end

---@param protoId integer
---@param msg string
---@param channel PModule.KcpChannel
---@return boolean
function PModule.PSocketCtr:SendKcp(protoId, msg, channel) end

---@return boolean
function PModule.PSocketCtr:IsConnectedKcp() end

---Enumeration: integer values, read-only.
---@enum PModule.KcpChannel
PModule.KcpChannel = {
    Reliable = 1,
    Unreliable = 2,
}
KcpChannel = PModule.KcpChannel

---Enumeration: integer values, read-only.
---@enum PModule.KcpError
PModule.KcpError = {
    DnsResolve = 0,
    Timeout = 1,
    Congestion = 2,
    InvalidReceive = 3,
    InvalidSend = 4,
    ConnectionClosed = 5,
    Unexpected = 6,
}
KcpError = PModule.KcpError

---Class: `SocketClientUDP({field = value, ...})` makes one.
---@class PModule.SocketClientUDP
---@field isDisposed boolean read-only
PModule.SocketClientUDP = {}
SocketClientUDP = PModule.SocketClientUDP

---@param ip string
---@param port integer
---@param message string
function PModule.SocketClientUDP:Send(ip, port, message) end

function PModule.SocketClientUDP:Dispose() end

---Class.
---@class PModule.KcpClient
---@field Connected boolean read-only
PModule.KcpClient = {}
KcpClient = PModule.KcpClient

---@param host string
---@param port integer
---@return boolean
function PModule.KcpClient:Connect(host, port) end

---@param message string
---@param channel PModule.KcpChannel
---@return boolean
function PModule.KcpClient:Send(message, channel) end

function PModule.KcpClient:Tick() end

function PModule.KcpClient:Disconnect() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PWebCtr", true)` and call its methods with `:`.
---@class PModule.PWebCtr: PModule.PSlt
---@field timeOutT integer
---@field waitT number
---@field NetAvailable boolean read-only
---@field IsWifi boolean read-only
PModule.PWebCtr = {}
PWebCtr = PModule.PWebCtr

---@param url string
---@return string
function PModule.PWebCtr.https_to_http(url) end

---@param url string
---@return string
function PModule.PWebCtr.http_to_https(url) end

---@param url string
---@param callback fun(arg1: engine.WebResponse)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestGet(url, callback, reconnectNum) end

---@param url string
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestGetJSONCB(url, callback, reconnectNum) end

---@param url string
---@param data table
---@param callback fun(arg1: engine.WebResponse)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestPost(url, data, callback, reconnectNum) end

---@param url string
---@param data any
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestPostJSONCB(url, data, callback, reconnectNum) end

---@param url string
---@param byteArr string
---@param callback fun(arg1: engine.WebResponse)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestPut(url, byteArr, callback, reconnectNum) end

---@param url string
---@param byteArr any
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestPutJSONCB(url, byteArr, callback, reconnectNum) end

---@param url string
---@param byteArr string
---@param relPath string
---@param rTDir string
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
---@return PModule.PRoutineObj
function PModule.PWebCtr:WebRequestPostFile(url, byteArr, relPath, rTDir, callback, reconnectNum) end

---@param url string
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
function PModule.PWebCtr:Get(url, callback, reconnectNum) end

---@param url string
---@param data2Send any
---@param callback fun(arg1: any)
---@param reconnectNum? integer default 0
function PModule.PWebCtr:Post(url, data2Send, callback, reconnectNum) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PHttpCtr", true)` and call its methods with `:`.
---@class PModule.PHttpCtr: PModule.PSlt
---@field webTransKey string
---@field checkKey string
---@field waitT number
PModule.PHttpCtr = {}
PHttpCtr = PModule.PHttpCtr

---@param data any
---@return any
function PModule.PHttpCtr.Md5CheckData(data) end

---@param webTransKey string
---@param checkKey string
function PModule.PHttpCtr.SetMd5CheckKey(webTransKey, checkKey) end

---@param url string
---@param callback fun(arg1: integer, arg2: any)
---@param timeout integer
---@param reconnNum integer
function PModule.PHttpCtr:Get(url, callback, timeout, reconnNum) end

---@param url string
---@param data any
---@param callback fun(arg1: integer, arg2: any)
---@param headers table
---@param timeout integer
---@param reconnNum integer
function PModule.PHttpCtr:Post(url, data, callback, headers, timeout, reconnNum) end

---@param url string
---@param callback fun(arg1: integer, arg2: engine.Texture2D)
---@param timeout integer
---@param reconnNum integer
function PModule.PHttpCtr:LoadTexture2D(url, callback, timeout, reconnNum) end

---@param url string
---@param callback fun(arg1: integer, arg2: engine.Sprite)
---@param timeout? integer default 5
---@param reconnNum? integer default 0
function PModule.PHttpCtr:LoadSprite(url, callback, timeout, reconnNum) end

---@param url string
---@param callback fun(arg1: integer, arg2: engine.AudioClip)
---@param audioType integer
---@param timeout integer
---@param reconnNum integer
function PModule.PHttpCtr:LoadAudioClip(url, callback, audioType, timeout, reconnNum) end

---@param sourcePath string
---@param cb fun(arg1: string)
---@param destinationPath string
---@param timeout integer
---@param reconnNum integer
function PModule.PHttpCtr:LoadBinary(sourcePath, cb, destinationPath, timeout, reconnNum) end

---@param uwr engine.WebRequest
---@param callback fun(arg1: integer, arg2: any)
---@param reconnCb fun()
---@return PModule.PRoutineObj
function PModule.PHttpCtr:ReqCb_String(uwr, callback, reconnCb) end

---@param uwr engine.WebRequest
---@param callback fun(arg1: integer, arg2: engine.Texture2D)
---@param reconnCb fun()
---@return PModule.PRoutineObj
function PModule.PHttpCtr:ReqCb_Texture2D(uwr, callback, reconnCb) end

---@param uwr engine.WebRequest
---@param callback fun(arg1: integer, arg2: engine.Sprite)
---@param reconnCb fun()
---@return PModule.PRoutineObj
function PModule.PHttpCtr:ReqCb_Sprite(uwr, callback, reconnCb) end

---@param uwr engine.WebRequest
---@param callback fun(arg1: integer, arg2: engine.AudioClip)
---@param reconnCb fun()
---@return PModule.PRoutineObj
function PModule.PHttpCtr:ReqCb_AudioClip(uwr, callback, reconnCb) end

---@param sourcePath string
---@param cb fun(arg1: string)
---@param destinationPath string
---@param timeout integer
---@param reconnCb fun()
---@return PModule.PRoutineObj
function PModule.PHttpCtr:ReqCb_Binary(sourcePath, cb, destinationPath, timeout, reconnCb) end

---Class.
---@class PModule.WebTask
---@field Status PModule.WebTask.Status read-only
---@field IsCompleted boolean read-only
---@field HasFailed boolean read-only
---@field IsCanceled boolean read-only
---@field Result string read-only
---@field Error string read-only
PModule.WebTask = {}
WebTask = PModule.WebTask

---@param next fun(arg1: PModule.WebTask)
function PModule.WebTask:WhenDone(next) end

---Class: `WebClient({field = value, ...})` makes one.
---@class PModule.WebClient
---@field IsBusy boolean read-only
PModule.WebClient = {}
WebClient = PModule.WebClient

---@param address string
---@return engine.WebRequest
function PModule.WebClient:GetWebRequest(address) end

---@param address string
---@return PModule.WebTask
function PModule.WebClient:DownloadStringTaskAsync(address) end

function PModule.WebClient:CancelPending() end

---Class: `WebClientWithTimeout({field = value, ...})` makes one.
---@class PModule.WebClientWithTimeout: PModule.WebClient
---@field Timeout integer
PModule.WebClientWithTimeout = {}
WebClientWithTimeout = PModule.WebClientWithTimeout

---Static class: call `MURL.Name(...)`.
---@class PModule.MURL
---@field URL_ResServerSetting string[] read-only
---@field Opt_GameInit string read-only
---@field Opt_Analy string read-only
---@field APP_LINK string read-only
---@field HFURL_MODIFYCFG_QA string read-only
---@field HFURL_MODIFYCFG_RELEASE string read-only
---@field HFURL_UPLOADSTART_QA string read-only
---@field HFURL_UPLOADSTART_RELEASE string read-only
---@field HFURL_UPLOAD_QA string read-only
---@field HFURL_UPLOAD_RELEASE string read-only
---@field HFURL_RELEASE string read-only
---@field HFURL_QA string read-only
---@field HFURL_RELEASE_NORMAL string read-only
---@field HFURL_QA_NORMAL string read-only
---@field HFURL_RELEASE_PRELOAD string read-only
---@field HFURL_QA_PRELOAD string read-only
PModule.MURL = {}
MURL = PModule.MURL

---Singleton controller on a node of its own ("singleton_PModule.PAppCtr"): reach it with `PSltCtr.Slt("PAppCtr", true)` and call its methods with `:`.
---@class PModule.PAppCtr: PModule.PSltMono
---@field FocusState boolean
PModule.PAppCtr = {}
PAppCtr = PModule.PAppCtr

---@param msg string
function PModule.PAppCtr:ReceiveNativeMsg(msg) end

function PModule.PAppCtr:PostForeground() end

function PModule.PAppCtr:PostBackground() end

function PModule.PAppCtr:DestroyAllOnce() end

function PModule.PAppCtr:OnInitSlt() end

function PModule.PAppCtr:OnDestroySlt() end

---Class.
---@class PModule.NativeStaticClass
---@field ClassName string read-only
PModule.NativeStaticClass = {}
NativeStaticClass = PModule.NativeStaticClass

---@param methodName string
---@param args? any[] default nil
function PModule.NativeStaticClass:CallStatic(methodName, args) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeCommonFunc", true)` and call its methods with `:`.
---@class PModule.NativeCommonFunc: PModule.PSlt
PModule.NativeCommonFunc = {}
NativeCommonFunc = PModule.NativeCommonFunc

---@return string
function PModule.NativeCommonFunc:GetDID() end

---@return any
function PModule.NativeCommonFunc:GetADID() end

---@return any
function PModule.NativeCommonFunc:GetClientVersion() end

---@return integer
function PModule.NativeCommonFunc:GetClientBuild() end

---@return any
function PModule.NativeCommonFunc:GetCRC_key() end

---@return any
function PModule.NativeCommonFunc:GetPackageName() end

---@return any
function PModule.NativeCommonFunc:GetDisSence() end

---@return any
function PModule.NativeCommonFunc:GetSDKList() end

---@param msg string
function PModule.NativeCommonFunc:NativeShareMessage(msg) end

function PModule.NativeCommonFunc:test() end

---@return string
function PModule.NativeCommonFunc:GetDeviceModel() end

---@return string
function PModule.NativeCommonFunc:GetOperatingSystem() end

---@return string
function PModule.NativeCommonFunc:getPlatform() end

---@return any
function PModule.NativeCommonFunc:DID_ChangeCheck() end

---@return string
function PModule.NativeCommonFunc:DID_Renew() end

---@param key string
---@param value string
---@return boolean
function PModule.NativeCommonFunc:SaveKeychain(key, value) end

---@param key string
---@return boolean
function PModule.NativeCommonFunc:DelKeychain(key) end

---@param key string
---@return string
function PModule.NativeCommonFunc:GetKeychain(key) end

---@param msg string
function PModule.NativeCommonFunc:NativeLog(msg) end

---@param msg string
function PModule.NativeCommonFunc:testCallback(msg) end

---Enumeration: integer values, read-only.
---@enum PModule.FBPermission
PModule.FBPermission = {
    PublicProfile = 1,
    UserFriends = 2,
    UserBirthday = 4,
    UserAgeRange = 8,
    PublishActions = 16,
    UserLocation = 32,
    UserHometown = 64,
    UserGender = 128,
}
FBPermission = PModule.FBPermission

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeLogin", true)` and call its methods with `:`.
---@class PModule.NativeLogin: PModule.PSlt
---@field loginCb fun(arg1: any)
---@field loginCheckCb fun(arg1: any)
---@field profileCb fun(arg1: any)
PModule.NativeLogin = {}
NativeLogin = PModule.NativeLogin

---@param callback fun(arg1: any)
function PModule.NativeLogin:Login(callback) end

---@param callback fun(arg1: any)
function PModule.NativeLogin:LoginCheck(callback) end

---@param callback fun(arg1: any)
function PModule.NativeLogin:getProfile(callback) end

function PModule.NativeLogin:Logout() end

function PModule.NativeLogin:OnInitSlt() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PFBCtr", true)` and call its methods with `:`.
---@class PModule.PFBCtr: PModule.PSlt
---@field loginCb fun(arg1: any)
---@field loginCheckCb fun(arg1: any)
---@field profileCb fun(arg1: any)
PModule.PFBCtr = {}
PFBCtr = PModule.PFBCtr

---@param callback fun(arg1: any)
function PModule.PFBCtr:FBClassicLogin(callback) end

---@param callback fun(arg1: any)
function PModule.PFBCtr:FBLimitedLogin(callback) end

---@param callback fun(arg1: any)
function PModule.PFBCtr:FBLoginCheck(callback) end

---@param callback fun(arg1: any)
function PModule.PFBCtr:FBProfileGet(callback) end

function PModule.PFBCtr:FBLogout() end

---@param callback fun(arg1: boolean)
function PModule.PFBCtr:FBtest(callback) end

function PModule.PFBCtr:OnInitSlt() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeAdSys", true)` and call its methods with `:`.
---@class PModule.NativeAdSys: PModule.PSlt
PModule.NativeAdSys = {}
NativeAdSys = PModule.NativeAdSys

---@param cbNotify string
function PModule.NativeAdSys:AdvertisementInit(cbNotify) end

function PModule.NativeAdSys:AdvertisementSet() end

---@param ADType string
function PModule.NativeAdSys:PreloadAD(ADType) end

---@param ADType string
function PModule.NativeAdSys:ShowAD(ADType) end

---@param ADType string
function PModule.NativeAdSys:HideAD(ADType) end

---@param ADType string
---@return boolean
function PModule.NativeAdSys:GetADIsReady(ADType) end

---@return any
function PModule.NativeAdSys:GetAdvertiseSysType() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeFirebase", true)` and call its methods with `:`.
---@class PModule.NativeFirebase: PModule.PSlt
PModule.NativeFirebase = {}
NativeFirebase = PModule.NativeFirebase

---@param cbNotify string
---@param msglistenCb string
function PModule.NativeFirebase:FirebaseCloudMessageInit(cbNotify, msglistenCb) end

function PModule.NativeFirebase:FirebaseAnalyticsSet() end

---@param eventJson string
function PModule.NativeFirebase:FirebaseLogEvent(eventJson) end

function PModule.NativeFirebase:GetFirebaseId() end

---@return boolean
function PModule.NativeFirebase:GetIsUseFirebase() end

---@return any
function PModule.NativeFirebase:GetFirebasePushToken() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeAppsflyerCtr", true)` and call its methods with `:`.
---@class PModule.NativeAppsflyerCtr: PModule.PSlt
PModule.NativeAppsflyerCtr = {}
NativeAppsflyerCtr = PModule.NativeAppsflyerCtr

---@param uid string
---@param conversionDataNotify string
---@param deepLinkNotify string
function PModule.NativeAppsflyerCtr:AppsflyerInit(uid, conversionDataNotify, deepLinkNotify) end

function PModule.NativeAppsflyerCtr:AppsflyerSet() end

---@return any
function PModule.NativeAppsflyerCtr:GetAppsflyerUID() end

---@return boolean
function PModule.NativeAppsflyerCtr:GetIsUseAppsflyer() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeLogEventCtr", true)` and call its methods with `:`.
---@class PModule.NativeLogEventCtr: PModule.PSlt
PModule.NativeLogEventCtr = {}
NativeLogEventCtr = PModule.NativeLogEventCtr

---@param platFormArr string
---@param eventJson string
function PModule.NativeLogEventCtr:LogEvent(platFormArr, eventJson) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeCSAihelp", true)` and call its methods with `:`.
---@class PModule.NativeCSAihelp: PModule.PSlt
PModule.NativeCSAihelp = {}
NativeCSAihelp = PModule.NativeCSAihelp

---@param cbNotify string
---@param msglistenCb string
function PModule.NativeCSAihelp:AihelpInit(cbNotify, msglistenCb) end

function PModule.NativeCSAihelp:AihelpSet() end

---@param csRequestMap string
---@return boolean
function PModule.NativeCSAihelp:ShowCustomerService(csRequestMap) end

---@param csRequestMap string
---@return boolean
function PModule.NativeCSAihelp:UpdateUserInfo(csRequestMap) end

---@param token string
---@return boolean
function PModule.NativeCSAihelp:CsPushTokenSet(token) end

---@return boolean
function PModule.NativeCSAihelp:GetIsUseAihelp() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativePrivayCtr", true)` and call its methods with `:`.
---@class PModule.NativePrivayCtr: PModule.PSlt
PModule.NativePrivayCtr = {}
NativePrivayCtr = PModule.NativePrivayCtr

---@param isAgreePolicy string
---@param childStr string
function PModule.NativePrivayCtr:PrivacyPolicySet(isAgreePolicy, childStr) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeSurveyMonkey", true)` and call its methods with `:`.
---@class PModule.NativeSurveyMonkey: PModule.PSlt
PModule.NativeSurveyMonkey = {}
NativeSurveyMonkey = PModule.NativeSurveyMonkey

---@param cbNotify string
---@param surveyHash string
---@param customVariables string
function PModule.NativeSurveyMonkey:TakeSurvey(cbNotify, surveyHash, customVariables) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("NativeRating", true)` and call its methods with `:`.
---@class PModule.NativeRating: PModule.PSlt
PModule.NativeRating = {}
NativeRating = PModule.NativeRating

---@return boolean
function PModule.NativeRating:RateUsOpen() end

---Static class: call `IOSNative.Name(...)`.
---@class PModule.IOSNative
PModule.IOSNative = {}
IOSNative = PModule.IOSNative

---@param args? any default nil
function PModule.IOSNative.FBLogin(args) end

---@param args? any default nil
function PModule.IOSNative.FBLoginCheck(args) end

---@param args? any default nil
function PModule.IOSNative.FBLogOut(args) end

---@param args? any default nil
function PModule.IOSNative.FBProfileGet(args) end

---@param args? any default nil
function PModule.IOSNative.FBLoginWithTrackingPreference(args) end

---@param args? any default nil
function PModule.IOSNative.AppleLogin(args) end

---@param args? any default nil
function PModule.IOSNative.AppleLoginCheck(args) end

---@param args? any default nil
function PModule.IOSNative.AppleLogout(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAdvertisementInit(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAdvertisementSet(args) end

---@param args? any default nil
function PModule.IOSNative.ApplePreloadAD(args) end

---@param args? any default nil
function PModule.IOSNative.AppleShowAD(args) end

---@param args? any default nil
function PModule.IOSNative.AppleHideAD(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleGetADIsReady(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetAdvertiseSysType(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAihelpInit(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAihelpSet(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleShowCustomerService(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleUpdateUserInfo(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleCsPushTokenSet(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleGetIsUseAihelp(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAppsflyerInit(args) end

---@param args? any default nil
function PModule.IOSNative.AppleAppsflyerSet(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetAppsflyerUID(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleGetIsUseAppsflyer(args) end

---@param args? any default nil
function PModule.IOSNative.AppleFirebaseCloudMessageInit(args) end

---@param args? any default nil
function PModule.IOSNative.AppleFirebaseServiceSet(args) end

---@param args? any default nil
function PModule.IOSNative.AppleFirebaseLogEvent(args) end

---@param args? any default nil
function PModule.IOSNative.AppleGetFirebaseId(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetFirebasePushToken(args) end

---@param args? any default nil
---@return boolean
function PModule.IOSNative.AppleGetIsUseFirebase(args) end

---@param args? any default nil
function PModule.IOSNative.AppleSDKLogEvent(args) end

---@param args? any default nil
function PModule.IOSNative.ApplePolicySet(args) end

---@param args? any default nil
function PModule.IOSNative.AppleMaxPrivacyPolicySet(args) end

---@param args? any default nil
function PModule.IOSNative.ApplePopRating(args) end

---@param args? any default nil
function PModule.IOSNative.RedirectToAppStoreRatingPage(args) end

---@param args? any default nil
function PModule.IOSNative.showRateUsPopUP(args) end

---@param args? any default nil
function PModule.IOSNative.NativeSurveyPump(args) end

---@param args? any default nil
function PModule.IOSNative.showDialog(args) end

---@param args? any default nil
function PModule.IOSNative.showMessage(args) end

---@param args? any default nil
function PModule.IOSNative.DismissCurrentAlert(args) end

---@param args? any default nil
function PModule.IOSNative.RedirectToWebPage(args) end

---@param args? any default nil
function PModule.IOSNative.ShareMessage(args) end

---@param args? any default nil
function PModule.IOSNative.NativeLog(args) end

---@param args? any default nil
function PModule.IOSNative.Test(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetADID(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetDisScene(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.AppleGetSDKList(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.GetClientVersion(args) end

---@param args? any default nil
---@return integer
function PModule.IOSNative.GetClientBuild(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.GetCRC_key(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.GetDID(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.DID_ChangeCheck(args) end

---@param args? any default nil
---@return string
function PModule.IOSNative.DID_Renew(args) end

---@param key string
---@return string
function PModule.IOSNative.GetKeychain(key) end

---@param key string
---@param value string
---@return boolean
function PModule.IOSNative.SaveKeychain(key, value) end

---@param key string
---@return boolean
function PModule.IOSNative.DelKeychain(key) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PDeviceCtr", true)` and call its methods with `:`.
---@class PModule.PDeviceCtr: PModule.PSlt
---@field netStatus integer
---@field pingNum integer
---@field pingCrtId integer
---@field onChangePing fun(arg1: integer, arg2: integer)
---@field batteryLevel number
---@field batteryCrtId integer
---@field onChangeBattery fun(arg1: integer, arg2: string)
---@field fpsUpdateId integer
---@field fpsTimeStart number
---@field fpsFrames integer
---@field fps integer
PModule.PDeviceCtr = {}
PDeviceCtr = PModule.PDeviceCtr

---@param ip string
---@param luaSrc? any default nil
---@param delay? number default 1.0
---@param overTime? integer default 1000
function PModule.PDeviceCtr:PingStart(ip, luaSrc, delay, overTime) end

function PModule.PDeviceCtr:PingStop() end

---@return integer
function PModule.PDeviceCtr:GetNetStatus() end

---@return integer
function PModule.PDeviceCtr:GetPingNum() end

---@param ip string
---@param callback fun(arg1: integer, arg2: string)
function PModule.PDeviceCtr:PingSingle(ip, callback) end

---@param ips string[]
---@param callback fun(arg1: integer, arg2: integer)
function PModule.PDeviceCtr:PingMulti(ips, callback) end

---@param luaSrc any
---@param delay number
function PModule.PDeviceCtr:BatteryStart(luaSrc, delay) end

function PModule.PDeviceCtr:BatteryStop() end

---@return number
function PModule.PDeviceCtr:GetBatteryLevel() end

---@return integer
function PModule.PDeviceCtr:GetBatteryStatus() end

---@param fpsDt number
function PModule.PDeviceCtr:FpsStart(fpsDt) end

function PModule.PDeviceCtr:FpsStop() end

---@return integer
function PModule.PDeviceCtr:GetFps() end

---@param ip string
---@param port integer
---@param timeout number
---@return boolean
function PModule.PDeviceCtr:CheckPortEnable(ip, port, timeout) end

---@return string
function PModule.PDeviceCtr:GetLocalServer() end

---@param ip string
---@param delay number
---@param overTime integer
---@return PModule.PRoutineObj
function PModule.PDeviceCtr:Ping(ip, delay, overTime) end

---@param delay number
---@return PModule.PRoutineObj
function PModule.PDeviceCtr:Battery(delay) end

---@param p engine.Ping
---@param t integer
---@param callback fun(arg1: integer, arg2: string)
---@return PModule.PRoutineObj
function PModule.PDeviceCtr:PingSingleEnum(p, t, callback) end

function PModule.PDeviceCtr:OnDestroySlt() end

---Enumeration: integer values, read-only.
---@enum PModule.NativePopUpState
PModule.NativePopUpState = {
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6,
}
NativePopUpState = PModule.NativePopUpState

---Static class: call `NativePopUp.Name(...)`.
---@class PModule.NativePopUp
PModule.NativePopUp = {}
NativePopUp = PModule.NativePopUp

---@param callback fun(arg1: PModule.NativePopUpState)
---@param title string
---@param message string
---@param yesBtnText string
---@param noBtnText string
function PModule.NativePopUp.NativeDialog(callback, title, message, yesBtnText, noBtnText) end

---@param callback fun(arg1: PModule.NativePopUpState)
---@param title string
---@param message string
---@param okBtnText string
function PModule.NativePopUp.NativeMessage(callback, title, message, okBtnText) end

---@param callback fun(arg1: PModule.NativePopUpState)
---@param title string
---@param message string
---@param yesBtnText string
---@param laterBtnText string
---@param noBtnText string
function PModule.NativePopUp.NativeRateUS(callback, title, message, yesBtnText, laterBtnText, noBtnText) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("AnalyCtr", true)` and call its methods with `:`.
---@class PModule.AnalyCtr: PModule.PSlt
---@field analyCfg table read-only
---@field loginNum integer
---@field analyUrl string read-only
PModule.AnalyCtr = {}
AnalyCtr = PModule.AnalyCtr

function PModule.AnalyCtr:OnInitSlt() end

function PModule.AnalyCtr:InitAnalyCfg() end

---@param evt string
---@param data table
---@param cb? fun(arg1: integer, arg2: any) default nil
function PModule.AnalyCtr:Log2Server(evt, data, cb) end

---@param trackId integer
function PModule.AnalyCtr:Log2Server_LoginTime(trackId) end

function PModule.AnalyCtr:UpdateLoginNum() end

---@return integer
function PModule.AnalyCtr:GetLoginNum() end

---Class.
---@class PModule.LuaEnv
---@field generation integer read-only
---@field memoryInUse integer read-only
PModule.LuaEnv = {}
LuaEnv = PModule.LuaEnv

---Class.
---@class PModule.LuaTable
PModule.LuaTable = {}
LuaTable = PModule.LuaTable

---Record: `Injection({field = value, ...})` makes one.
---@class PModule.Injection
---@field obj engine.Node
---@field name string
---@field type string
---@field arg1 string
---@field arg2 string
---@field arg3 string
---@field arg4 string[]
---@field arg5 engine.Node[]
PModule.Injection = {}
Injection = PModule.Injection

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PLuaCtr", true)` and call its methods with `:`.
---@class PModule.PLuaCtr: PModule.PSlt
---@field luaState PModule.LuaEnv read-only
PModule.PLuaCtr = {}
PLuaCtr = PModule.PLuaCtr

---@return boolean
function PModule.PLuaCtr:InitPLuaCtr() end

---@return PModule.LuaEnv
function PModule.PLuaCtr:GetLuaState() end

---@param l string
---@param chunkName? string default "chunk"
---@param env? PModule.LuaTable default nil
---@return boolean
function PModule.PLuaCtr:Require(l, chunkName, env) end

---@param component engine.Component
---@param srcName string
---@param injections? any default nil
---@return PModule.LuaTable
function PModule.PLuaCtr:ComponentBindSrc(component, srcName, injections) end

---@param luaFileName string
---@param funcName string
---@param args any[]
---@return any
function PModule.PLuaCtr:CallLuaFunction(luaFileName, funcName, args) end

---@param className string
---@param methodName string
---@param args any[]
---@return any
function PModule.PLuaCtr:CallLuaFunction_Slt(className, methodName, args) end

---@param key string
---@param ret? any[] in and out: also returned
---@param retNum? integer default 1
---@param args? any[] default nil
---@return any[]
function PModule.PLuaCtr:CallLuaFunction_Notify(key, ret, retNum, args) end

function PModule.PLuaCtr:LuaGC() end

---@return integer
function PModule.PLuaCtr:StartMemoryLeakCheck() end

---@return integer
function PModule.PLuaCtr:MemoryLeakCheck() end

---@param maxLevel? integer default 10
---@return string
function PModule.PLuaCtr:MemoryLeakReport(maxLevel) end

---Static class: call `MHFMainKey.Name(...)`.
---@class PModule.MHFMainKey
---@field engineVersion string read-only
---@field version string read-only
---@field basicDir string read-only
---@field sectionArr string read-only
PModule.MHFMainKey = {}
MHFMainKey = PModule.MHFMainKey

---Static class: call `MHFSectionKey.Name(...)`.
---@class PModule.MHFSectionKey
---@field engineVersion string read-only
---@field version string read-only
---@field hFDic string read-only
PModule.MHFSectionKey = {}
MHFSectionKey = PModule.MHFSectionKey

---Static class: call `MHFSecItemKey.Name(...)`.
---@class PModule.MHFSecItemKey
---@field path string read-only
---@field mD5 string read-only
---@field mD5Z string read-only
---@field size string read-only
PModule.MHFSecItemKey = {}
MHFSecItemKey = PModule.MHFSecItemKey

---Record: `MHFMain({field = value, ...})` makes one.
---@class PModule.MHFMain
---@field engineVersion string
---@field version string
---@field basicDir string[]
---@field sectionArr string[]
PModule.MHFMain = {}
MHFMain = PModule.MHFMain

---Record: `MHFSecItem({field = value, ...})` makes one.
---@class PModule.MHFSecItem
---@field path string
---@field mD5 string
---@field mD5Z string
---@field size integer
PModule.MHFSecItem = {}
MHFSecItem = PModule.MHFSecItem

---@param path string
---@param mD5 string
---@param mD5Z string
---@param size integer
---@return PModule.MHFSecItem
function PModule.MHFSecItem.New(path, mD5, mD5Z, size) end

---@param path string
---@param mD5 string
---@param mD5Z string
---@param size integer
---@return table
function PModule.MHFSecItem.GetJsonData(path, mD5, mD5Z, size) end

---Record: `MHFSection({field = value, ...})` makes one.
---@class PModule.MHFSection
---@field engineVersion string
---@field version string
---@field hFDic table read-only
PModule.MHFSection = {}
MHFSection = PModule.MHFSection

---Enumeration: integer values, read-only.
---@enum PModule.HF_LEVEL
PModule.HF_LEVEL = {
    NONE = 0,
    PRELOAD = 1,
    NORMAL = 2,
    FORCE = 3,
    STORE = 4,
    EXTRACT = 5,
    SECTION = 6,
}
HF_LEVEL = PModule.HF_LEVEL

---Enumeration: integer values, read-only.
---@enum PModule.HF_STATE
PModule.HF_STATE = {
    HF_START = 1,
    VER_CMP = 2,
    TCFILE_CREATE = 3,
    HF_GETFILES = 4,
    HF_PATCH = 5,
    TCFILE_RMVFILES = 6,
    HF_END = 7,
}
HF_STATE = PModule.HF_STATE

---Static class: call `MHFProItemKey.Name(...)`.
---@class PModule.MHFProItemKey
---@field progressKey string read-only
---@field curNum string read-only
---@field totalNum string read-only
---@field curSize string read-only
---@field totalSize string read-only
PModule.MHFProItemKey = {}
MHFProItemKey = PModule.MHFProItemKey

---Record: `MHFProItem({field = value, ...})` makes one.
---@class PModule.MHFProItem
---@field progressKey string
---@field curNum integer
---@field totalNum integer
---@field curSize integer
---@field totalSize integer
---@field hotFixLevel integer
---@field hotFixStage integer
PModule.MHFProItem = {}
MHFProItem = PModule.MHFProItem

---@param progressKey string
---@return PModule.MHFProItem
function PModule.MHFProItem.New(progressKey) end

---@param num integer
function PModule.MHFProItem:updateCurNum(num) end

---@param size integer
function PModule.MHFProItem:updateCurSize(size) end

---@param hotFixLevel integer
function PModule.MHFProItem:SetHFLevel(hotFixLevel) end

---@param hotFixStage integer
function PModule.MHFProItem:SetHFState(hotFixStage) end

---Record: `MHFProgress({field = value, ...})` makes one.
---@class PModule.MHFProgress
---@field progressDic table
PModule.MHFProgress = {}
MHFProgress = PModule.MHFProgress

---@param progressKey string
---@param ifNullCreateNew boolean
---@return PModule.MHFProItem
function PModule.MHFProgress:GetMHFProItem(progressKey, ifNullCreateNew) end

---@param progressKey string
---@param hotFixLevel integer
---@return integer
function PModule.MHFProgress:SetHFLevel(progressKey, hotFixLevel) end

---@param progressKey string
---@param hotFixStage integer
function PModule.MHFProgress:SetHFState(progressKey, hotFixStage) end

---@param progressKey string
---@param totalNum integer
---@param totalSize integer
function PModule.MHFProgress:InitTotalNumSize(progressKey, totalNum, totalSize) end

---@param progressKey string
---@param num integer
---@param size integer
function PModule.MHFProgress:UpdateCurNumSize(progressKey, num, size) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PHotFixCtr", true)` and call its methods with `:`.
---@class PModule.PHotFixCtr: PModule.PSlt
---@field hfLevel integer
---@field forceNextUpdate boolean
---@field levelResettable boolean
---@field sectionDic table
---@field hfProgress PModule.MHFProgress
PModule.PHotFixCtr = {}
PHotFixCtr = PModule.PHotFixCtr

---@param version string
---@return string
function PModule.PHotFixCtr.CheckVersionFormat(version) end

---@param onHotFixCallback fun(arg1: boolean)
function PModule.PHotFixCtr:Start(onHotFixCallback) end

---@param extractCallback fun(arg1: boolean)
---@param onlyExtract boolean
function PModule.PHotFixCtr:OnExtractResource(extractCallback, onlyExtract) end

---@param callback fun(arg1: boolean)
function PModule.PHotFixCtr:OnPreloadResource(callback) end

---@param dirName string
---@param callback fun(arg1: boolean)
---@param onlyCheck boolean
---@return boolean
function PModule.PHotFixCtr:CheckResourceSection(dirName, callback, onlyCheck) end

---@param verSrc string
---@param verDes string
---@return integer
function PModule.PHotFixCtr:VersionCheck(verSrc, verDes) end

---@return string
function PModule.PHotFixCtr:GetVersionClient() end

---@return string
function PModule.PHotFixCtr:GetVersionRes() end

---@return integer
function PModule.PHotFixCtr:GetHotFixLevel() end

---@return PModule.MHFProItem
function PModule.PHotFixCtr:GetHFProgressItem() end

---@param callback function
function PModule.PHotFixCtr:LuaGetProgress(callback) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PHotFixCtr_AAS", true)` and call its methods with `:`.
---@class PModule.PHotFixCtr_AAS: PModule.PSlt
PModule.PHotFixCtr_AAS = {}
PHotFixCtr_AAS = PModule.PHotFixCtr_AAS

---@overload fun(self: PModule.PHotFixCtr_AAS)
---@param path string
function PModule.PHotFixCtr_AAS:LoadContentCatalogAsync_Test(path) end

---@param labelName string
function PModule.PHotFixCtr_AAS:CacheResources(labelName) end

---@param label string
---@return integer
function PModule.PHotFixCtr_AAS:LoadResourceLocationsAsync_Test(label) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PHotFixCtr_AAS2", true)` and call its methods with `:`.
---@class PModule.PHotFixCtr_AAS2: PModule.PSlt
---@field NeedUpdateRes boolean
---@field TotalDownSize integer
PModule.PHotFixCtr_AAS2 = {}
PHotFixCtr_AAS2 = PModule.PHotFixCtr_AAS2

---@param callback fun(arg1: integer)
---@param onlyCheck boolean
function PModule.PHotFixCtr_AAS2:CheckResource(callback, onlyCheck) end

---@param needChangeScene boolean
function PModule.PHotFixCtr_AAS2:updateBasic(needChangeScene) end

---@return PModule.PRoutineObj
function PModule.PHotFixCtr_AAS2:changeToResourceUpdateScene() end

---Enumeration: integer values, read-only.
---@enum PModule.PathReplaceMethod
PModule.PathReplaceMethod = {
    Default = 0,
    Url = 1,
    Replace = 2,
}
PathReplaceMethod = PModule.PathReplaceMethod

---Static class: call `ResourceLocationMapExt.Name(...)`.
---@class PModule.ResourceLocationMapExt
PModule.ResourceLocationMapExt = {}
ResourceLocationMapExt = PModule.ResourceLocationMapExt

---@param map engine.ResourceLocationMap
---@return engine.ResourceLocation[]
function PModule.ResourceLocationMapExt.GetAllAssetBundleLocation(map) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("AddressableHelp", true)` and call its methods with `:`.
---@class PModule.AddressableHelp: PModule.PSlt
---@field labelLocationCache table
---@field ExistLabel string[]
---@field downloadingNumber integer read-only
---@field NoNewDownload boolean
---@field ResVersion string
PModule.AddressableHelp = {}
AddressableHelp = PModule.AddressableHelp

---@param callback fun(arg1: boolean)
function PModule.AddressableHelp:StartAddressableInit(callback) end

---@param uRL_ResServerSetting string
---@param callback fun(arg1: table)
function PModule.AddressableHelp:GetServerSettings(uRL_ResServerSetting, callback) end

---@param channel string
---@param urlHead string
function PModule.AddressableHelp:SetPathOnServer(channel, urlHead) end

---@param callback fun(arg1: integer)
function PModule.AddressableHelp:StartCatalogUpdate(callback) end

---@param callback fun(arg1: integer)
function PModule.AddressableHelp:StartCatalogUpdateCheck(callback) end

---@param label string[]
---@param resolution string
---@param callback fun(arg1: integer)
---@param tryTime integer
---@param DownPercent_file fun(arg1: number)
---@param useCache boolean
function PModule.AddressableHelp:StartDownloadSizeAsync(label, resolution, callback, tryTime, DownPercent_file, useCache) end

---@param label string[]
---@param resolution string
---@param DownFinish fun(arg1: boolean, arg2: integer)
---@param DownPercent_file fun(arg1: number)
---@param DownPercent_size fun(arg1: number, arg2: integer, arg3: integer, arg4: integer)
---@param tryTime integer
function PModule.AddressableHelp:StartDownloadDependenciesAsync(label, resolution, DownFinish, DownPercent_file, DownPercent_size, tryTime) end

---@param label any
---@param id string
---@param needDown fun(arg1: string, arg2: integer)
---@param noNeedDown fun(arg1: string)
---@param error fun(arg1: string)
---@param tryTime integer
---@return integer
function PModule.AddressableHelp:GetDownloadSizeAsync(label, id, needDown, noNeedDown, error, tryTime) end

---@param label any
---@param id string
---@param DownSuccess fun(arg1: string)
---@param DownFail fun(arg1: string)
---@param DownPercent fun(arg1: number, arg2: string)
---@param tryTime integer
---@return integer
function PModule.AddressableHelp:DownloadDependenciesAsync(label, id, DownSuccess, DownFail, DownPercent, tryTime) end

---@return string[]
function PModule.AddressableHelp:GetBundleHash() end

function PModule.AddressableHelp:FreeOldBuldles() end

---@return integer
function PModule.AddressableHelp:GetCurrentDownNumber() end

function PModule.AddressableHelp:AbortAllWebRequest() end

---Enumeration: integer values, read-only.
---@enum PModule.PEaseType
PModule.PEaseType = {
    Linear = 0,
    QuadEaseOut = 1,
    QuadEaseIn = 2,
    QuadEaseInOut = 3,
    QuadEaseOutIn = 4,
    ExpoEaseOut = 5,
    ExpoEaseIn = 6,
    ExpoEaseInOut = 7,
    ExpoEaseOutIn = 8,
    CubicEaseOut = 9,
    CubicEaseIn = 10,
    CubicEaseInOut = 11,
    CubicEaseOutIn = 12,
    QuartEaseOut = 13,
    QuartEaseIn = 14,
    QuartEaseInOut = 15,
    QuartEaseOutIn = 16,
    QuintEaseOut = 17,
    QuintEaseIn = 18,
    QuintEaseInOut = 19,
    QuintEaseOutIn = 20,
    CircEaseOut = 21,
    CircEaseIn = 22,
    CircEaseInOut = 23,
    CircEaseOutIn = 24,
    SineEaseOut = 25,
    SineEaseIn = 26,
    SineEaseInOut = 27,
    SineEaseOutIn = 28,
    ElasticEaseOut = 29,
    ElasticEaseIn = 30,
    ElasticEaseInOut = 31,
    ElasticEaseOutIn = 32,
    BounceEaseOut = 33,
    BounceEaseIn = 34,
    BounceEaseInOut = 35,
    BounceEaseOutIn = 36,
    BackEaseOut = 37,
    BackEaseIn = 38,
    BackEaseInOut = 39,
    BackEaseOutIn = 40,
}
PEaseType = PModule.PEaseType

---Enumeration: integer values, read-only.
---@enum PModule.PActionType
PModule.PActionType = {
    Delay = 0,
    MoveTo = 1,
    MoveBy = 2,
    ScaleTo = 3,
    ScaleBy = 4,
    RotateTo = 5,
    RotateBy = 6,
    FadeTo = 7,
    FadeBy = 8,
    TintTo = 9,
    TintBy = 10,
    BezierTo = 11,
    BezierBy = 12,
    CardinalSplineTo = 13,
    CardinalSplineBy = 14,
    Follow = 15,
    CountTo = 16,
    JumpTo = 17,
    JumpBy = 18,
    Shake = 19,
    Func = 20,
    Place = 21,
    Scale = 22,
    Rotate = 23,
    Visible = 24,
    Fade = 25,
    Sequence = 26,
    Spawn = 27,
}
PActionType = PModule.PActionType

---Static class: call `PEase.Name(...)`.
---@class PModule.PEase
PModule.PEase = {}
PEase = PModule.PEase

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.Linear(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuadEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuadEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuadEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuadEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ExpoEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ExpoEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ExpoEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ExpoEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CubicEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CubicEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CubicEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CubicEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuartEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuartEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuartEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuartEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuintEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuintEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuintEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.QuintEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CircEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CircEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CircEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.CircEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.SineEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.SineEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.SineEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.SineEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ElasticEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ElasticEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ElasticEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.ElasticEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BounceEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BounceEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BounceEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BounceEaseOutIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BackEaseOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BackEaseIn(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BackEaseInOut(t, b, c, d) end

---@param t number
---@param b number
---@param c number
---@param d number
---@return number
function PModule.PEase.BackEaseOutIn(t, b, c, d) end

---@param ease_type PModule.PEaseType
---@return fun(arg1: number, arg2: number, arg3: number, arg4: number): number
function PModule.PEase.GetEaseFunc(ease_type) end

---@param ease_type PModule.PEaseType
---@return PModule.PEaseType
function PModule.PEase.ReverseEaseType(ease_type) end

---Class.
---@class PModule.PAction
---@field actionType PModule.PActionType read-only
---@field actionId integer
---@field runningFlag boolean
---@field time number
---@field isPause boolean
---@field key string
---@field durnintFlag boolean
---@field Speed number
PModule.PAction = {}
PAction = PModule.PAction

---@return PModule.PAction
function PModule.PAction:Clone() end

---@param target engine.Node
function PModule.PAction:Stop(target) end

---@param target engine.Node
function PModule.PAction:OnStop(target) end

function PModule.PAction:Resume() end

function PModule.PAction:Pause() end

---@param needClone? boolean default true
---@return PModule.PAction
function PModule.PAction:Reverse(needClone) end

---@return boolean
function PModule.PAction:IsDurning() end

---@param target engine.Node
---@param endCallback? fun(arg1: number) default nil
---@param tleft? number default nil
---@return PModule.PRoutineObj
function PModule.PAction:Play(target, endCallback, tleft) end

---Class.
---@class PModule.PActInterval: PModule.PAction
---@field pEaseType PModule.PEaseType
---@field accurate boolean
PModule.PActInterval = {}
PActInterval = PModule.PActInterval

---@param t number
---@param tleft? number default nil
---@return PModule.PRoutineObj
function PModule.PActInterval:WaitForSecond(t, tleft) end

---Class.
---@class PModule.PActInstant: PModule.PAction
PModule.PActInstant = {}
PActInstant = PModule.PActInstant

---Class.
---@class PModule.PActGroup: PModule.PAction
---@field actions PModule.PAction[]
---@field playNum integer
---@field curPlayNum integer
PModule.PActGroup = {}
PActGroup = PModule.PActGroup

---Class.
---@class PModule.PSequence: PModule.PActGroup
---@field curIdx integer
PModule.PSequence = {}
PSequence = PModule.PSequence

---@param a PModule.PAction[]
---@param n? integer default 1
---@return PModule.PSequence
function PModule.PSequence.New(a, n) end

---@param a PModule.PAction[]
---@param n? integer default 1
---@return PModule.PSequence
function PModule.PSequence.Create(a, n) end

---@return number
function PModule.PSequence:GetTime() end

---Class.
---@class PModule.PSpawn: PModule.PActGroup
PModule.PSpawn = {}
PSpawn = PModule.PSpawn

---@param a PModule.PAction[]
---@param n? integer default 1
---@return PModule.PSpawn
function PModule.PSpawn.New(a, n) end

---@param a PModule.PAction[]
---@param n? integer default 1
---@return PModule.PSpawn
function PModule.PSpawn.Create(a, n) end

---@return number
function PModule.PSpawn:GetTime() end

---Class.
---@class PModule.PDelay: PModule.PActInterval
PModule.PDelay = {}
PDelay = PModule.PDelay

---@param _time number
---@return PModule.PDelay
function PModule.PDelay.New(_time) end

---@param _time number
---@return PModule.PDelay
function PModule.PDelay.Create(_time) end

---Class.
---@class PModule.PFunc: PModule.PActInstant
---@field func fun()
PModule.PFunc = {}
PFunc = PModule.PFunc

---@param _func fun()
---@return PModule.PFunc
function PModule.PFunc.New(_func) end

---@param _func fun()
---@return PModule.PFunc
function PModule.PFunc.Create(_func) end

---Class.
---@class PModule.PVisible: PModule.PActInstant
---@field visible boolean
PModule.PVisible = {}
PVisible = PModule.PVisible

---@param v boolean
---@return PModule.PVisible
function PModule.PVisible.New(v) end

---@param v boolean
---@return PModule.PVisible
function PModule.PVisible.Create(v) end

---Class.
---@class PModule.PMoveTo: PModule.PActInterval
---@field endVector engine.Vector3
---@field isWorld integer
PModule.PMoveTo = {}
PMoveTo = PModule.PMoveTo

---@param t number
---@param e engine.Vector3
---@param tp? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PMoveTo
function PModule.PMoveTo.New(t, e, tp, i, a) end

---@param time number
---@param endVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PMoveTo
function PModule.PMoveTo.Create(time, endVector, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PMoveBy: PModule.PActInterval
---@field deltaVector engine.Vector3
---@field isWorld integer
PModule.PMoveBy = {}
PMoveBy = PModule.PMoveBy

---@param t number
---@param d engine.Vector3
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PMoveBy
function PModule.PMoveBy.New(t, d, p, i, a) end

---@param time number
---@param deltaVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PMoveBy
function PModule.PMoveBy.Create(time, deltaVector, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PPlace: PModule.PActInstant
---@field endPos engine.Vector3
---@field isWorld integer
PModule.PPlace = {}
PPlace = PModule.PPlace

---@param _endPos engine.Vector3
---@param _isWorld? integer default 0
---@return PModule.PPlace
function PModule.PPlace.New(_endPos, _isWorld) end

---@param _endPos engine.Vector3
---@param _isWorld? integer default 0
---@return PModule.PPlace
function PModule.PPlace.Create(_endPos, _isWorld) end

---Class.
---@class PModule.PRotateTo: PModule.PActInterval
---@field endVector engine.Vector3
---@field isWorld boolean
PModule.PRotateTo = {}
PRotateTo = PModule.PRotateTo

---@param t number
---@param e engine.Vector3
---@param p? PModule.PEaseType default 0
---@param i? boolean default false
---@param a? boolean default true
---@return PModule.PRotateTo
function PModule.PRotateTo.New(t, e, p, i, a) end

---@param time number
---@param endVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? boolean default false
---@param accurate? boolean default true
---@return PModule.PRotateTo
function PModule.PRotateTo.Create(time, endVector, pEaseType, isWorld, accurate) end

---@param v engine.Vector3
---@return engine.Vector3
function PModule.PRotateTo.AdjustEuler(v) end

---Class.
---@class PModule.PRotateBy: PModule.PActInterval
---@field deltaVector engine.Vector3
---@field isWorld boolean
PModule.PRotateBy = {}
PRotateBy = PModule.PRotateBy

---@param t number
---@param d engine.Vector3
---@param p? PModule.PEaseType default 0
---@param i? boolean default false
---@param a? boolean default true
---@return PModule.PRotateBy
function PModule.PRotateBy.New(t, d, p, i, a) end

---@param time number
---@param deltaVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? boolean default false
---@param accurate? boolean default true
---@return PModule.PRotateBy
function PModule.PRotateBy.Create(time, deltaVector, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PRotate: PModule.PActInstant
---@field endEuler engine.Vector3
---@field isWorld boolean
PModule.PRotate = {}
PRotate = PModule.PRotate

---@param e engine.Vector3
---@param i? boolean default false
---@return PModule.PRotate
function PModule.PRotate.New(e, i) end

---@param e engine.Vector3
---@param i? boolean default false
---@return PModule.PRotate
function PModule.PRotate.Create(e, i) end

---Class.
---@class PModule.PScaleTo: PModule.PActInterval
---@field endVector engine.Vector3
PModule.PScaleTo = {}
PScaleTo = PModule.PScaleTo

---@overload fun(t: number, e: number, p?: PModule.PEaseType, a?: boolean): PModule.PScaleTo
---@param t number
---@param e engine.Vector3
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PScaleTo
function PModule.PScaleTo.New(t, e, p, a) end

---@overload fun(time: number, endScale: number, pEaseType?: PModule.PEaseType, accurate?: boolean): PModule.PScaleTo
---@param time number
---@param endVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PScaleTo
function PModule.PScaleTo.Create(time, endVector, pEaseType, accurate) end

---Class.
---@class PModule.PScaleBy: PModule.PActInterval
---@field deltaVector engine.Vector3
PModule.PScaleBy = {}
PScaleBy = PModule.PScaleBy

---@overload fun(t: number, d: number, p?: PModule.PEaseType, a?: boolean): PModule.PScaleBy
---@param t number
---@param d engine.Vector3
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PScaleBy
function PModule.PScaleBy.New(t, d, p, a) end

---@overload fun(time: number, deltaFloat: number, pEaseType?: PModule.PEaseType, accurate?: boolean): PModule.PScaleBy
---@param time number
---@param deltaVector engine.Vector3
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PScaleBy
function PModule.PScaleBy.Create(time, deltaVector, pEaseType, accurate) end

---Class.
---@class PModule.PScale: PModule.PActInstant
---@field scale engine.Vector3
PModule.PScale = {}
PScale = PModule.PScale

---@overload fun(s: number): PModule.PScale
---@param s engine.Vector3
---@return PModule.PScale
function PModule.PScale.New(s) end

---@param s engine.Vector3
---@return PModule.PScale
function PModule.PScale.Create(s) end

---Class.
---@class PModule.PFadeTo: PModule.PActInterval
---@field endOpacity number
PModule.PFadeTo = {}
PFadeTo = PModule.PFadeTo

---@param t number
---@param e number
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PFadeTo
function PModule.PFadeTo.New(t, e, p, a) end

---@param time number
---@param endOpacity number
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PFadeTo
function PModule.PFadeTo.Create(time, endOpacity, pEaseType, accurate) end

---Class.
---@class PModule.PFadeBy: PModule.PActInterval
---@field deltaOpacity number
PModule.PFadeBy = {}
PFadeBy = PModule.PFadeBy

---@param t number
---@param d number
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PFadeBy
function PModule.PFadeBy.New(t, d, p, a) end

---@param time number
---@param deltaOpacity number
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PFadeBy
function PModule.PFadeBy.Create(time, deltaOpacity, pEaseType, accurate) end

---Class.
---@class PModule.PFade: PModule.PActInstant
---@field opacity number
PModule.PFade = {}
PFade = PModule.PFade

---@param o number
---@return PModule.PFade
function PModule.PFade.New(o) end

---@param o number
---@return PModule.PFade
function PModule.PFade.Create(o) end

---Class.
---@class PModule.PTintTo: PModule.PActInterval
---@field endColor engine.Color
PModule.PTintTo = {}
PTintTo = PModule.PTintTo

---@param t number
---@param e engine.Color
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PTintTo
function PModule.PTintTo.New(t, e, p, a) end

---@param time number
---@param endColor engine.Color
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PTintTo
function PModule.PTintTo.Create(time, endColor, pEaseType, accurate) end

---Class.
---@class PModule.PTintBy: PModule.PActInterval
---@field deltaColor engine.Color
PModule.PTintBy = {}
PTintBy = PModule.PTintBy

---@param t number
---@param d engine.Color
---@param p? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PTintBy
function PModule.PTintBy.New(t, d, p, a) end

---@param time number
---@param deltaColor engine.Color
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PTintBy
function PModule.PTintBy.Create(time, deltaColor, pEaseType, accurate) end

---Class.
---@class PModule.PJumpTo: PModule.PActInterval
---@field pos engine.Vector3
---@field height engine.Vector3
---@field times integer
---@field isWorld integer
PModule.PJumpTo = {}
PJumpTo = PModule.PJumpTo

---@param t number
---@param pos engine.Vector3
---@param h engine.Vector3
---@param ts integer
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@return PModule.PJumpTo
function PModule.PJumpTo.New(t, pos, h, ts, p, i) end

---@param time number
---@param pos engine.Vector3
---@param height engine.Vector3
---@param times integer
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@return PModule.PJumpTo
function PModule.PJumpTo.Create(time, pos, height, times, pEaseType, isWorld) end

---Class.
---@class PModule.PJumpBy: PModule.PActInterval
---@field delta engine.Vector3
---@field height engine.Vector3
---@field times integer
---@field isWorld integer
PModule.PJumpBy = {}
PJumpBy = PModule.PJumpBy

---@param t number
---@param dt engine.Vector3
---@param h engine.Vector3
---@param ts integer
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@return PModule.PJumpBy
function PModule.PJumpBy.New(t, dt, h, ts, p, i) end

---@param time number
---@param delta engine.Vector3
---@param height engine.Vector3
---@param times integer
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@return PModule.PJumpBy
function PModule.PJumpBy.Create(time, delta, height, times, pEaseType, isWorld) end

---Class.
---@class PModule.PBezierTo: PModule.PActInterval
---@field posList engine.Vector3[]
---@field isWorld integer
PModule.PBezierTo = {}
PBezierTo = PModule.PBezierTo

---@param t number
---@param pos engine.Vector3[]
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PBezierTo
function PModule.PBezierTo.New(t, pos, p, i, a) end

---@param time number
---@param posList engine.Vector3[]
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PBezierTo
function PModule.PBezierTo.Create(time, posList, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PBezierBy: PModule.PActInterval
---@field deltaList engine.Vector3[]
---@field isWorld integer
PModule.PBezierBy = {}
PBezierBy = PModule.PBezierBy

---@param t number
---@param d engine.Vector3[]
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PBezierBy
function PModule.PBezierBy.New(t, d, p, i, a) end

---@param time number
---@param deltaList engine.Vector3[]
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PBezierBy
function PModule.PBezierBy.Create(time, deltaList, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PCardinalSplineTo: PModule.PActInterval
---@field posList engine.Vector3[]
---@field tension number
---@field isWorld integer
PModule.PCardinalSplineTo = {}
PCardinalSplineTo = PModule.PCardinalSplineTo

---@param t number
---@param pos engine.Vector3[]
---@param te? number default 0.0
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PCardinalSplineTo
function PModule.PCardinalSplineTo.New(t, pos, te, p, i, a) end

---@param time number
---@param deltaList engine.Vector3[]
---@param tension? number default 0.0
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PCardinalSplineTo
function PModule.PCardinalSplineTo.Create(time, deltaList, tension, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PCardinalSplineBy: PModule.PActInterval
---@field posList engine.Vector3[]
---@field tension number
---@field isWorld integer
PModule.PCardinalSplineBy = {}
PCardinalSplineBy = PModule.PCardinalSplineBy

---@param t number
---@param pos engine.Vector3[]
---@param te? number default 0.0
---@param p? PModule.PEaseType default 0
---@param i? integer default 0
---@param a? boolean default true
---@return PModule.PCardinalSplineBy
function PModule.PCardinalSplineBy.New(t, pos, te, p, i, a) end

---@param time number
---@param deltaList engine.Vector3[]
---@param tension? number default 0.0
---@param pEaseType? PModule.PEaseType default 0
---@param isWorld? integer default 0
---@param accurate? boolean default true
---@return PModule.PCardinalSplineBy
function PModule.PCardinalSplineBy.Create(time, deltaList, tension, pEaseType, isWorld, accurate) end

---Class.
---@class PModule.PShake: PModule.PActInterval
---@field isWorld boolean
PModule.PShake = {}
PShake = PModule.PShake

---@param t number
---@param f number
---@param x number
---@param y number
---@param z number
---@param i? boolean default false
---@return PModule.PShake
function PModule.PShake.New(t, f, x, y, z, i) end

---@param time number
---@param intensity number
---@param frequency number
---@param direction engine.Vector3
---@param isWorld? boolean default false
---@return PModule.PShake
function PModule.PShake.Create(time, intensity, frequency, direction, isWorld) end

---Class.
---@class PModule.PCountTo: PModule.PActInterval
---@field from number
---@field to number
---@field cb fun(arg1: number)
---@field dt number
PModule.PCountTo = {}
PCountTo = PModule.PCountTo

---@param t number
---@param f number
---@param t1 number
---@param dt1 number
---@param c fun(arg1: number)
---@param tp? PModule.PEaseType default 0
---@param a? boolean default true
---@return PModule.PCountTo
function PModule.PCountTo.New(t, f, t1, dt1, c, tp, a) end

---@param time number
---@param from number
---@param to number
---@param dt number
---@param cb fun(arg1: number)
---@param pEaseType? PModule.PEaseType default 0
---@param accurate? boolean default true
---@return PModule.PCountTo
function PModule.PCountTo.Create(time, from, to, dt, cb, pEaseType, accurate) end

---Class.
---@class PModule.PFollow: PModule.PActInterval
---@field tar engine.Node
---@field spd number
---@field tp integer
---@field velocity engine.Vector3
PModule.PFollow = {}
PFollow = PModule.PFollow

---@param tar engine.Node
---@param spd number
---@param tp integer
---@return PModule.PFollow
function PModule.PFollow.New(tar, spd, tp) end

---@param tar engine.Node
---@param spd number
---@param tp? integer default 1
---@return PModule.PFollow
function PModule.PFollow.Create(tar, spd, tp) end

---Node component.
---@class PModule.PActionBdl: engine.Component
---@field isPauseAll boolean
---@field ActionId integer read-only
PModule.PActionBdl = {}
PActionBdl = PModule.PActionBdl

---@param action PModule.PAction
---@param key? string default nil
---@param callback? fun(arg1: integer) default nil
---@return integer
function PModule.PActionBdl:RunAction(action, key, callback) end

---@param actionId integer
---@return PModule.PAction
function PModule.PActionBdl:GetAction(actionId) end

---@param actionId integer
---@param isNormal? boolean default false
---@return PModule.PAction
function PModule.PActionBdl:StopAction(actionId, isNormal) end

---@param actionTp integer
---@param keys? any default nil
---@return PModule.PAction
function PModule.PActionBdl:StopActionByType(actionTp, keys) end

---@param actionTp integer
---@param keys? any default nil
function PModule.PActionBdl:StopActionsByType(actionTp, keys) end

---@param actionTps integer[]
---@param keys? any default nil
function PModule.PActionBdl:StopActionsByTypes(actionTps, keys) end

---@param keys? any default nil
function PModule.PActionBdl:StopActionsAll(keys) end

---@param keys? any default nil
function PModule.PActionBdl:PauseAll(keys) end

---@param keys? any default nil
function PModule.PActionBdl:ResumeAll(keys) end

---Static class: call `PActionCtr.Name(...)`.
---@class PModule.PActionCtr
PModule.PActionCtr = {}
PActionCtr = PModule.PActionCtr

---@param target engine.Node
---@param action PModule.PAction
---@param callback? fun(arg1: integer) default nil
---@param forceActive? boolean default false
---@param key? string default nil
---@return integer
function PModule.PActionCtr.RunPAction(target, action, callback, forceActive, key) end

---@param target engine.Node
---@param actionId integer
---@return PModule.PAction
function PModule.PActionCtr.StopPAction(target, actionId) end

---@param target engine.Node
---@param actionType integer
---@param keys? any default nil
---@return PModule.PAction
function PModule.PActionCtr.StopPActionByType(target, actionType, keys) end

---@param target engine.Node
---@param actionId integer
---@return PModule.PAction
function PModule.PActionCtr.PausePAction(target, actionId) end

---@param target engine.Node
---@param actionId integer
---@return PModule.PAction
function PModule.PActionCtr.ResumePAction(target, actionId) end

---@param target engine.Node
---@param keys? any default nil
function PModule.PActionCtr.PausePActionsAll(target, keys) end

---@param target engine.Node
---@param keys? any default nil
function PModule.PActionCtr.ResumePActionsAll(target, keys) end

---@param target engine.Node
---@param keys? any default nil
function PModule.PActionCtr.StopPActionsAll(target, keys) end

---@param target engine.Node
---@param actionTp integer
---@param keys? any default nil
function PModule.PActionCtr.StopPActionsByType(target, actionTp, keys) end

---@param target engine.Node
---@param actionTps integer[]
---@param keys? any default nil
function PModule.PActionCtr.StopPActionsByTypes(target, actionTps, keys) end

---Static class: call `PActionUtil.Name(...)`.
---@class PModule.PActionUtil
PModule.PActionUtil = {}
PActionUtil = PModule.PActionUtil

---@param points engine.Vector3[]
---@param index integer
---@return engine.Vector3
function PModule.PActionUtil.GetControlPointAtIndex(points, index) end

---@param p0 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param tension number
---@param t number
---@return engine.Vector3
function PModule.PActionUtil.CardinalSplineAt(p0, p1, p2, p3, tension, t) end

---@param oriList engine.Vector3[]
---@return engine.Vector3[]
function PModule.PActionUtil.ReverseVecList(oriList) end

---@param points engine.Vector3[]
---@param segments? integer default 4
---@param tension? number default 0.5
---@return engine.Vector3[]
function PModule.PActionUtil.CardinalSpline(points, segments, tension) end

---@param origin engine.Vector3
---@param control engine.Vector3
---@param destination engine.Vector3
---@param segments integer
---@return engine.Vector3[]
function PModule.PActionUtil.QuadBezier(origin, control, destination, segments) end

---@param origin engine.Vector3
---@param control1 engine.Vector3
---@param control2 engine.Vector3
---@param destination engine.Vector3
---@param segments integer
---@return engine.Vector3[]
function PModule.PActionUtil.CubicBezier(origin, control1, control2, destination, segments) end

---@param points engine.Vector3[] in and out: also returned
---@param t number
---@return engine.Vector3, engine.Vector3[]
function PModule.PActionUtil.BezerAt(points, t) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PNodeCtr", true)` and call its methods with `:`.
---@class PModule.PNodeCtr: PModule.PSlt
PModule.PNodeCtr = {}
PNodeCtr = PModule.PNodeCtr

---@param pnlObj engine.Node
---@param pNodeArgs PModule.PNodeCtr.PNodeArgs
---@return PModule.PNodeBdl
function PModule.PNodeCtr:BindSrc(pnlObj, pNodeArgs) end

---@param t engine.Node
---@param args PModule.PNodeCtr.PNodeArgs
---@param nodeName string
---@return PModule.PNodeBdl
function PModule.PNodeCtr:BindSrcChild(t, args, nodeName) end

---@return PModule.PNodeCtr.PNodeArgs
function PModule.PNodeCtr:GetPNodeArg() end

---@param isAdd boolean
---@param t engine.Node
---@param keys string[]
---@param callback fun(arg1: string)
function PModule.PNodeCtr:AddKeyCodeLocal(isAdd, t, keys, callback) end

---@param isAdd boolean
---@param keys string[]
---@param callback fun(arg1: string)
function PModule.PNodeCtr:AddKeyCodeGlobal(isAdd, keys, callback) end

function PModule.PNodeCtr:OnDestroySlt() end

---Node component.
---@class PModule.PNodeBdl: PModule.PNodeBdlBase
---@field inited boolean
---@field srcName string
---@field pnlName string
---@field injections PModule.Injection[]
---@field componentFlag integer
---@field pnlType integer
PModule.PNodeBdl = {}
PNodeBdl = PModule.PNodeBdl

---@param pNodeArgs PModule.PNodeCtr.PNodeArgs
---@return PModule.PNodeBdl
function PModule.PNodeBdl:Init(pNodeArgs) end

---@param callback fun(arg1: engine.Node, arg2: string)
function PModule.PNodeBdl:SetEndCallback(callback) end

---@return PModule.LuaTable
function PModule.PNodeBdl:GetBindSrc() end

---@return PModule.PNodeSpineBdl
function PModule.PNodeBdl:GetSpineBdl() end

---@return boolean
function PModule.PNodeBdl:IsPause() end

function PModule.PNodeBdl:OnPanelOff() end

---@param effChildren boolean
function PModule.PNodeBdl:Pause(effChildren) end

---@param effChildren boolean
function PModule.PNodeBdl:Resume(effChildren) end

function PModule.PNodeBdl:PauseEffs() end

function PModule.PNodeBdl:ResumeEffs() end

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeBdl:Schedule(deltaT, callback, times, interruptCb, cbFirstTime) end

---@param deltaT number
---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@param times? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeBdl:ScheduleExt(deltaT, callback, times, interruptCb, cbFirstTime) end

---@param delayT number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:ScheduleOnce(delayT, callback, isRealTime, interruptCb) end

---@param delayT number
---@param callback fun(arg1: integer)
---@param isRealTime? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:ScheduleOnceExt(delayT, callback, isRealTime, interruptCb) end

---@param t number
---@param from number
---@param to number
---@param callback fun(arg1: number, arg2: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param cbFirstTime? boolean default false
---@return integer
function PModule.PNodeBdl:ScheduleCount(t, from, to, callback, interruptCb, cbFirstTime) end

---@param bundle PModule.PRoutineObj
---@param idx? integer default 0
---@param callback? fun(arg1: integer) default nil
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:StartCRT(bundle, idx, callback, interruptCb) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:WaitForEndOfFrame(callback, interruptCb) end

---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:WaitForFixedUpdate(callback, interruptCb) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:WaitUntil(predicate, callback, interruptCb) end

---@param predicate fun(): boolean
---@param callback fun(arg1: integer)
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@return integer
function PModule.PNodeBdl:WaitWhile(predicate, callback, interruptCb) end

---@param idx integer
---@param needStop? boolean default true
---@return boolean
function PModule.PNodeBdl:Unschedule(idx, needStop) end

---@param idx integer
---@param needStop? boolean default true
---@return boolean
function PModule.PNodeBdl:StopCRT(idx, needStop) end

---@param idx integer
---@return boolean
function PModule.PNodeBdl:IsSchedule(idx) end

---@param id integer
function PModule.PNodeBdl:PauseScheduleById(id) end

---@param id integer
function PModule.PNodeBdl:ResumeScheduleById(id) end

function PModule.PNodeBdl:PauseSchedule() end

function PModule.PNodeBdl:ResumeSchedule() end

function PModule.PNodeBdl:UnscheduleAllSchedule() end

---@param func fun(arg1: number, arg2: integer)
---@param type? integer default 1
---@param oid? integer default 0
---@param interruptCb? fun(arg1: integer, arg2: integer) default nil
---@param t? number default 0.0
---@return integer
function PModule.PNodeBdl:ScheduleUpdate(func, type, oid, interruptCb, t) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PNodeBdl:UnscheduleUpdate(id, type) end

---@param id integer
---@param type? integer default 1
---@return boolean
function PModule.PNodeBdl:IsScheduleUpdate(id, type) end

---@param id integer
---@param type? integer default 1
function PModule.PNodeBdl:PauseUpdateById(id, type) end

---@param id integer
---@param type? integer default 1
function PModule.PNodeBdl:ResumeUpdateById(id, type) end

function PModule.PNodeBdl:PauseUpdate() end

function PModule.PNodeBdl:ResumeUpdate() end

function PModule.PNodeBdl:UnscheduleAllUpdate() end

function PModule.PNodeBdl:UnscheduleAll() end

---Class.
---@class PModule.PNodeSpineBdl
PModule.PNodeSpineBdl = {}
PNodeSpineBdl = PModule.PNodeSpineBdl

---@return integer
function PModule.PNodeSpineBdl:GetId() end

---@param id integer
---@param callbackName string
---@param d fun(arg1: engine.SkeletonEntry)
---@return boolean
function PModule.PNodeSpineBdl:AddCallback(id, callbackName, d) end

---@param id integer
---@param eventName string
---@param d fun(arg1: engine.SkeletonEntry, arg2: any)
---@return boolean
function PModule.PNodeSpineBdl:AddCallbackEvt(id, eventName, d) end

---@param id integer
---@return boolean
function PModule.PNodeSpineBdl:RemoveCallback(id) end

---@param id integer
---@return boolean
function PModule.PNodeSpineBdl:RemoveCallbackEvt(id) end

---@param callbackName string
---@return boolean
function PModule.PNodeSpineBdl:RemoveCallbackAll(callbackName) end

---@param eventName string
---@return boolean
function PModule.PNodeSpineBdl:RemoveCallbackAllEvt(eventName) end

function PModule.PNodeSpineBdl:DestroyBdl() end

---Node component.
---@class PModule.PNodeEvent: PModule.PNodeBdlBase
PModule.PNodeEvent = {}
PNodeEvent = PModule.PNodeEvent

---@param t engine.Node
---@param args PModule.PNodeEvent.PNodeEventArgs
---@return PModule.PNodeEvent
function PModule.PNodeEvent.AddPNodeEvent(t, args) end

---@param t engine.Node
---@return PModule.PNodeEvent
function PModule.PNodeEvent.GetPNodeEvent(t) end

---@param args PModule.PNodeEvent.PNodeEventArgs
function PModule.PNodeEvent:BindEventArgs(args) end

---Class: `PAudioItem({field = value, ...})` makes one.
---@class PModule.PAudioItem
---@field audioId integer
---@field audioKey string
---@field audioSrc engine.SoundSource
---@field state integer
---@field fileName string
---@field fadeDt number
---@field fadeTo number
---@field fadeId integer
---@field exitTo number
---@field exitFrom number
---@field exitId integer
---@field volume number
---@field loop boolean
---@field time number
PModule.PAudioItem = {}
PAudioItem = PModule.PAudioItem

---@param durning number
---@return PModule.PAudioItem
function PModule.PAudioItem:Clone(durning) end

---Singleton controller on a node of its own ("singleton_PModule.PAudioCtr"): reach it with `PSltCtr.Slt("PAudioCtr", true)` and call its methods with `:`.
---@class PModule.PAudioCtr: PModule.PSltMono
---@field FADE_STEP number read-only
PModule.PAudioCtr = {}
PAudioCtr = PModule.PAudioCtr

---@param fileName string
---@param loop? boolean default true
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
---@return boolean
function PModule.PAudioCtr:PlayBg(fileName, loop, pitch, volume, endCb, lastTime) end

---@param fileName string
---@param loop? boolean default true
---@param cb? fun(arg1: boolean) default nil
---@param label? string default nil
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
function PModule.PAudioCtr:PlayBgAsync(fileName, loop, cb, label, pitch, volume, endCb, lastTime) end

---@param loop? boolean default true
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
---@return boolean
function PModule.PAudioCtr:PlayBgLast(loop, pitch, volume, endCb, lastTime) end

---@param loop? boolean default true
---@param cb? fun(arg1: boolean) default nil
---@param label? string default nil
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
function PModule.PAudioCtr:PlayBgLastAsync(loop, cb, label, pitch, volume, endCb, lastTime) end

---@param fileName string
---@param duration number
---@param loop? boolean default true
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
---@return PModule.PAudioItem
function PModule.PAudioCtr:FadeSwitchBg(fileName, duration, loop, endCb, lastTime) end

---@param fileName string
---@param duration number
---@param loop? boolean default true
---@param cb? fun(arg1: PModule.PAudioItem) default nil
---@param label? string default nil
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
function PModule.PAudioCtr:FadeSwitchBgAsync(fileName, duration, loop, cb, label, endCb, lastTime) end

---@param duration number
---@param volumeTo number
---@param endCb? fun() default nil
function PModule.PAudioCtr:FadeBg(duration, volumeTo, endCb) end

---@param bgName? string default nil
---@return boolean
function PModule.PAudioCtr:StopBg(bgName) end

---@param bgName? string default nil
---@return PModule.PAudioItem
function PModule.PAudioCtr:StopBg_Ret(bgName) end

---@param duration number
---@param volumeTo? number default 0.0
---@param endCb? fun() default nil
function PModule.PAudioCtr:StopBgFade(duration, volumeTo, endCb) end

---@return boolean
function PModule.PAudioCtr:PauseBg() end

---@return boolean
function PModule.PAudioCtr:UnPauseBg() end

---@param duration number
---@param volumeTo? number default 0.0
---@param endCb? fun() default nil
function PModule.PAudioCtr:PauseBgFade(duration, volumeTo, endCb) end

---@param duration number
---@param volumeTo? number default 1.0
---@param endCb? fun() default nil
function PModule.PAudioCtr:UnPauseBgFade(duration, volumeTo, endCb) end

---@param volume number
function PModule.PAudioCtr:SetVolumeBg(volume) end

---@return boolean
function PModule.PAudioCtr:IsBgPlaying() end

---@return PModule.PAudioItem
function PModule.PAudioCtr:GetBgItem() end

---@return string
function PModule.PAudioCtr:GetBgNameCurrent() end

---@return string
function PModule.PAudioCtr:GetBgNameLast() end

---@param audioKey string
---@param fileName string
---@param loop? boolean default true
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
---@param playTp? integer default 0
---@return integer
function PModule.PAudioCtr:PlayEff(audioKey, fileName, loop, pitch, volume, endCb, lastTime, playTp) end

---@param audioKey string
---@param fileName string
---@param loop? boolean default true
---@param cb? fun(arg1: integer) default nil
---@param label? string default nil
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param endCb? fun() default nil
---@param lastTime? number default 0.0
---@param playTp? integer default 0
function PModule.PAudioCtr:PlayEffAsync(audioKey, fileName, loop, cb, label, pitch, volume, endCb, lastTime, playTp) end

---@overload fun(self: PModule.PAudioCtr, fileName: string, pitch: number, volume: number)
---@param fileName string
function PModule.PAudioCtr:PlayEffStatic(fileName) end

---@param audioId integer
---@return integer
function PModule.PAudioCtr:StopEff(audioId) end

---@param audioId integer
---@return PModule.PAudioItem
function PModule.PAudioCtr:StopEff_Ret(audioId) end

---@param fileName string
---@return integer
function PModule.PAudioCtr:StopEffByFileName(fileName) end

---@param fileName string
---@return PModule.PAudioItem
function PModule.PAudioCtr:StopEffByFileName_Ret(fileName) end

---@param fileName string
function PModule.PAudioCtr:StopEffsByFileName(fileName) end

---@param audioKey string
function PModule.PAudioCtr:StopEffsByAudioKey(audioKey) end

function PModule.PAudioCtr:StopEffsAll() end

---@param audioId integer
---@return integer
function PModule.PAudioCtr:PauseEff(audioId) end

---@param audioId integer
---@return integer
function PModule.PAudioCtr:UnPauseEff(audioId) end

---@param audioKey string
function PModule.PAudioCtr:PauseEffsByAudioKey(audioKey) end

---@param audioKey string
function PModule.PAudioCtr:UnPauseEffsByAudioKey(audioKey) end

function PModule.PAudioCtr:PauseEffsAll() end

function PModule.PAudioCtr:UnPauseEffsAll() end

---@param audioId integer
---@param volume number
---@return integer
function PModule.PAudioCtr:SetVolumeEff(audioId, volume) end

---@param audioKey string
---@param volume number
function PModule.PAudioCtr:SetVolumeEffsByAudioKey(audioKey, volume) end

---@param audioId integer
---@param duration number
---@param volumeTo number
---@param endCb? fun() default nil
---@return boolean
function PModule.PAudioCtr:FadeEff(audioId, duration, volumeTo, endCb) end

---@overload fun(self: PModule.PAudioCtr, audioId: integer): boolean
---@param fileName string
---@return boolean
function PModule.PAudioCtr:IsEffPlaying(fileName) end

---@param audioId integer
---@return PModule.PAudioItem
function PModule.PAudioCtr:GetEffItem(audioId) end

---@param item PModule.PAudioItem
---@param fileName string
---@param loop? boolean default true
---@param pitch? number default 1.0
---@param volume? number default 1.0
---@param volumeRt? number default 1.0
---@param lastTime? number default 0.0
---@return boolean
function PModule.PAudioCtr:PlayItem(item, fileName, loop, pitch, volume, volumeRt, lastTime) end

---@param item PModule.PAudioItem
---@return boolean
function PModule.PAudioCtr:StopItem(item) end

---@param item PModule.PAudioItem
---@return PModule.PAudioItem
function PModule.PAudioCtr:StopItem_Ret(item) end

---@param item PModule.PAudioItem
---@return boolean
function PModule.PAudioCtr:PauseItem(item) end

---@param item PModule.PAudioItem
---@return boolean
function PModule.PAudioCtr:UnPauseItem(item) end

---@param item PModule.PAudioItem
---@param volume number
---@param volumeRt? number default 1.0
function PModule.PAudioCtr:SetVolumeItem(item, volume, volumeRt) end

---@param item PModule.PAudioItem
---@param duration number
---@param fadeTo number
---@param endCb? fun() default nil
---@return PModule.PAudioItem
function PModule.PAudioCtr:FadeItemBg(item, duration, fadeTo, endCb) end

---@param item PModule.PAudioItem
---@param duration number
---@param fadeTo number
---@param endCb? fun() default nil
---@return boolean
function PModule.PAudioCtr:FadeItemEffs(item, duration, fadeTo, endCb) end

---@param item PModule.PAudioItem
function PModule.PAudioCtr:Add2Cache(item) end

---@param open boolean
function PModule.PAudioCtr:SetOpenMusic(open) end

---@param open boolean
function PModule.PAudioCtr:SetOpenEffs(open) end

---@return boolean
function PModule.PAudioCtr:GetOpenMusic() end

---@return boolean
function PModule.PAudioCtr:GetOpenEffs() end

---@param v number
---@return boolean
function PModule.PAudioCtr:SetVolumeGlobalBg(v) end

---@param v number
---@return boolean
function PModule.PAudioCtr:SetVolumeGlobalEffs(v) end

---@return number
function PModule.PAudioCtr:GetVolumeGlobalBg() end

---@return number
function PModule.PAudioCtr:GetVolumeGlobalEffs() end

function PModule.PAudioCtr:RefreshVolumeBg() end

function PModule.PAudioCtr:RefreshVolumeEffs() end

function PModule.PAudioCtr:ClearCache() end

function PModule.PAudioCtr:OnInitSlt() end

function PModule.PAudioCtr:OnDestroySlt() end

---Static class: call `PAnimCtr.Name(...)`.
---@class PModule.PAnimCtr
PModule.PAnimCtr = {}
PAnimCtr = PModule.PAnimCtr

---@overload fun(t: engine.Node, nodeName: string, anim: string, transition?: integer, startTime?: number): boolean
---@param animator engine.Animator
---@param anim string
---@param transition? integer default 0
---@param startTime? number default 0.0
---@return boolean
function PModule.PAnimCtr.SetTrigger(animator, anim, transition, startTime) end

---@overload fun(tr: engine.Node, nodeName: string, name: string, time?: number, clipName?: string): boolean
---@param animator engine.Animator
---@param animName string
---@param time? number default -1.0
---@param clipName? string default nil
---@return boolean
function PModule.PAnimCtr.PlayAtTime(animator, animName, time, clipName) end

---@overload fun(tr: engine.Node, nodeName: string, name: string): number
---@param animator engine.Animator
---@param name string
---@return number
function PModule.PAnimCtr.GetAnimTime(animator, name) end

---@param animator engine.Animator
---@param name string
---@return engine.AnimationClip
function PModule.PAnimCtr.FindAnimClipByName(animator, name) end

---@param animator engine.Animator
---@param animName string
---@param layerIndex? integer default 0
---@return boolean
function PModule.PAnimCtr.CheckAnimDurning(animator, animName, layerIndex) end

---@param animator engine.Animator
---@param layerIndex? integer default 0
---@return string
function PModule.PAnimCtr.GetCurAnimName(animator, layerIndex) end

---@param animator engine.Animator
---@param anim? string default nil
function PModule.PAnimCtr.ResetAnim(animator, anim) end

---@param t engine.Node
---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimCtr.BindFrameEvtCallback(t, clipName, evtName, callback) end

---@param t engine.Node
---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimCtr.BindFrameEvtStart(t, clipName, evtName, callback) end

---@param t engine.Node
---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimCtr.BindFrameEvtEnd(t, clipName, evtName, callback) end

---@param t engine.Node
---@param id integer
---@return boolean
function PModule.PAnimCtr.UnBindFrameEvt(t, id) end

---@param t engine.Node
---@param name string
---@return boolean
function PModule.PAnimCtr.UnBindFrameEvtByEvtName(t, name) end

---@param t engine.Node
function PModule.PAnimCtr.ClearFrameEvtCallback(t) end

---Record: `PAnimFrameEvtBdlItem({field = value, ...})` makes one.
---@class PModule.PAnimFrameEvtBdlItem
---@field eid integer
---@field clipName string
---@field evtName string
---@field cb fun(arg1: string, arg2: string)
---@field evt engine.ClipEvent
---@field clip engine.AnimationClip
PModule.PAnimFrameEvtBdlItem = {}
PAnimFrameEvtBdlItem = PModule.PAnimFrameEvtBdlItem

---Node component.
---@class PModule.PAnimFrameEvtBdl: PModule.PNodeBdlBase
---@field triggers PModule.PAnimFrameEvtBdlItem[] read-only
PModule.PAnimFrameEvtBdl = {}
PAnimFrameEvtBdl = PModule.PAnimFrameEvtBdl

---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimFrameEvtBdl:BindFrameEvtCallback(clipName, evtName, callback) end

---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimFrameEvtBdl:BindFrameEvtStart(clipName, evtName, callback) end

---@param clipName string
---@param evtName string
---@param callback fun(arg1: string, arg2: string)
---@return integer
function PModule.PAnimFrameEvtBdl:BindFrameEvtEnd(clipName, evtName, callback) end

---@param id integer
---@return boolean
function PModule.PAnimFrameEvtBdl:UnBindTrigger(id) end

---@param evtName string
---@param clipName? string default nil
---@return boolean
function PModule.PAnimFrameEvtBdl:UnBindTriggerByEvtName(evtName, clipName) end

function PModule.PAnimFrameEvtBdl:ClearTriggers() end

---@param id integer
function PModule.PAnimFrameEvtBdl:Trigger(id) end

---@param clipName string
---@param clipNullType? integer default 0
---@return engine.AnimationClip
function PModule.PAnimFrameEvtBdl:FindClipByName(clipName, clipNullType) end

---@param evtName string
function PModule.PAnimFrameEvtBdl:OnTriggerFrameEvt(evtName) end

---@param id integer
function PModule.PAnimFrameEvtBdl:OnTriggerFrameEid(id) end

---Record: `PNodeAnimItem2({field = value, ...})` makes one.
---@class PModule.PNodeAnimItem2
PModule.PNodeAnimItem2 = {}
PNodeAnimItem2 = PModule.PNodeAnimItem2

---Node component.
---@class PModule.PNodeAnimBase: engine.Component
---@field animIdx integer
---@field resetAnimIdx boolean
---@field instanceId integer
PModule.PNodeAnimBase = {}
PNodeAnimBase = PModule.PNodeAnimBase

---@param cfg string
---@param cfgArr? string[] in and out: also returned
---@return string, string[]
function PModule.PNodeAnimBase.GetConfigStart(cfg, cfgArr) end

---@param cfgArr string[]
---@param n integer
---@param ret? string in and out: also returned
---@return boolean, string
function PModule.PNodeAnimBase.TryGetValueFromCfgArr(cfgArr, n, ret) end

---@param cfg string
---@param arr? string[] default nil
---@param n? integer default 0
---@param idxArr? integer[] default nil
---@param key? string default " "
---@return engine.Node
function PModule.PNodeAnimBase.GetNode(cfg, arr, n, idxArr, key) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
---@param cfg? string default ""
function PModule.PNodeAnimBase.InitConfigPos(cfgArr, t, n, cfg) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
---@param ret? engine.Vector2 in and out: also returned
---@param cfg? string default ""
---@return boolean, engine.Vector2
function PModule.PNodeAnimBase.GetConfigPos(cfgArr, t, n, ret, cfg) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
---@param ret? engine.Vector2 in and out: also returned
---@param cfg? string default ""
---@return boolean, engine.Vector2
function PModule.PNodeAnimBase.GetConfigPosSelf(cfgArr, t, n, ret, cfg) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
function PModule.PNodeAnimBase.InitConfigScale(cfgArr, t, n) end

---@param cfgArr string[]
---@param t engine.RectTransform
---@param n integer
function PModule.PNodeAnimBase.InitConfigSize(cfgArr, t, n) end

---@param cfgArr string[]
---@param n integer
---@param ret? engine.Vector2 in and out: also returned
---@return boolean, engine.Vector2
function PModule.PNodeAnimBase.GetConfigSize(cfgArr, n, ret) end

---@param cfgArr string[]
---@param n integer
---@param ret? engine.Color in and out: also returned
---@param key? string default "@"
---@return boolean, engine.Color
function PModule.PNodeAnimBase.GetConfigColor(cfgArr, n, ret, key) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
function PModule.PNodeAnimBase.InitConfigVisible(cfgArr, t, n) end

---@param cfgArr string[]
---@param t engine.Node
---@param n integer
function PModule.PNodeAnimBase.InitConfigRotation(cfgArr, t, n) end

---@param c any
---@return boolean
function PModule.PNodeAnimBase.IsValid(c) end

function PModule.PNodeAnimBase:PlayAnim() end

---@param cfg string
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimBase:SetArgsQueue(cfg, idx1, idx2, queueIdx) end

function PModule.PNodeAnimBase:Reset() end

function PModule.PNodeAnimBase:RestAnim() end

---@param id integer
function PModule.PNodeAnimBase:SetInstanceId(id) end

function PModule.PNodeAnimBase:UnscheduleAllSchedule() end

---Record: `PNodeAnimPackItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimPackItem: PModule.PNodeAnimItem2
---@field argsQueue string[]
---@field argsQueueIdx integer
PModule.PNodeAnimPackItem = {}
PNodeAnimPackItem = PModule.PNodeAnimPackItem

---Node component.
---@class PModule.PNodeAnimPack: PModule.PNodeAnimBase
---@field configs PModule.PNodeAnimPackItem[]
PModule.PNodeAnimPack = {}
PNodeAnimPack = PModule.PNodeAnimPack

---@param cfgIdx? integer default 0
---@param idx? integer default -1
function PModule.PNodeAnimPack:PlayAnimByCfgIdx(cfgIdx, idx) end

---@param cfg string
function PModule.PNodeAnimPack:PlayAnimByCfg(cfg) end

---@param cfgIdx? integer default 0
---@param idx? integer default -1
function PModule.PNodeAnimPack:SetNodeAnimPlayPackIdx(cfgIdx, idx) end

---@param cfgIdx? integer default 0
---@return integer
function PModule.PNodeAnimPack:GetPlayAnimIdx(cfgIdx) end

---@overload fun(self: PModule.PNodeAnimPack, d: string[], idx1: integer, idx2: integer, queueIdx?: integer): integer
---@param d string
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimPack:SetArgsQueue(d, idx1, idx2, queueIdx) end

---@param cfgArr string[]
function PModule.PNodeAnimPack:InitConfigPrefab(cfgArr) end

---@param cfgArr string[]
function PModule.PNodeAnimPack:RmvConfigPrefab(cfgArr) end

---Record: `PNodeAnimMoveEnd({field = value, ...})` makes one.
---@class PModule.PNodeAnimMoveEnd
---@field endAnim string
---@field endAnimator engine.Animator
---@field endAnimatorCfg string
PModule.PNodeAnimMoveEnd = {}
PNodeAnimMoveEnd = PModule.PNodeAnimMoveEnd

---Record: `PNodeAnimMoveItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimMoveItem: PModule.PNodeAnimItem2
---@field moveType PModule.PNodeAnimMove.MoveType
---@field time number
---@field speed number
---@field target engine.Node
---@field targetCfg string
---@field easeType integer
---@field moveFrom engine.Node
---@field moveFromCfg string
---@field moveTo engine.Node
---@field moveToCfg string
---@field moveToPos engine.Vector3
---@field direction engine.Vector3
---@field stopMoveIds integer[]
---@field endCbs PModule.PNodeAnimMoveEnd[]
PModule.PNodeAnimMoveItem = {}
PNodeAnimMoveItem = PModule.PNodeAnimMoveItem

---Node component.
---@class PModule.PNodeAnimMove: PModule.PNodeAnimBase
---@field configs PModule.PNodeAnimMoveItem[]
PModule.PNodeAnimMove = {}
PNodeAnimMove = PModule.PNodeAnimMove

---@param tar engine.Node
---@param tarCfg string
---@param ret? engine.Node in and out: also returned
---@return boolean, engine.Node
function PModule.PNodeAnimMove._GetTransform(tar, tarCfg, ret) end

---@param e PModule.PNodeAnimMoveItem
---@param idx integer
function PModule.PNodeAnimMove:StartMove(e, idx) end

---@param target engine.Node
---@param endVector engine.Vector3
---@param e PModule.PNodeAnimMoveItem
---@param time number
---@param idx integer
function PModule.PNodeAnimMove:StartMoveEase(target, endVector, e, time, idx) end

---@param arr integer[]
function PModule.PNodeAnimMove:StopMove(arr) end

function PModule.PNodeAnimMove:StopMoveAll() end

---Record: `PNodeAnimTextItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimTextItem: PModule.PNodeAnimItem2
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field font string
---@field size integer
---@field lineSpacing integer
PModule.PNodeAnimTextItem = {}
PNodeAnimTextItem = PModule.PNodeAnimTextItem

---Record: `PNodeAnimTmpItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimTmpItem: PModule.PNodeAnimItem2
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field font string
---@field size integer
---@field lineSpacing number
PModule.PNodeAnimTmpItem = {}
PNodeAnimTmpItem = PModule.PNodeAnimTmpItem

---Record: `PNodeAnimImageItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimImageItem: PModule.PNodeAnimItem2
---@field assetChange integer
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field dynamicCpnt boolean
PModule.PNodeAnimImageItem = {}
PNodeAnimImageItem = PModule.PNodeAnimImageItem

---Node component.
---@class PModule.PNodeAnimText
---@field configs PModule.PNodeAnimTextItem[]
PModule.PNodeAnimText = {}
PNodeAnimText = PModule.PNodeAnimText

---@param d string[]
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimText:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Node component.
---@class PModule.PNodeAnimTmp
---@field configs PModule.PNodeAnimTmpItem[]
PModule.PNodeAnimTmp = {}
PNodeAnimTmp = PModule.PNodeAnimTmp

---@param d string[]
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimTmp:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Node component.
---@class PModule.PNodeAnimImage
---@field configs PModule.PNodeAnimImageItem[]
PModule.PNodeAnimImage = {}
PNodeAnimImage = PModule.PNodeAnimImage

---@param d string[]
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimImage:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Record: `PNodeAnimAudioItem2({field = value, ...})` makes one.
---@class PModule.PNodeAnimAudioItem2: PModule.PNodeAnimItem2
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field idArr integer[]
---@field audioType integer
PModule.PNodeAnimAudioItem2 = {}
PNodeAnimAudioItem2 = PModule.PNodeAnimAudioItem2

---Record: `PNodeAnimAudioItem1({field = value, ...})` makes one.
---@class PModule.PNodeAnimAudioItem1
---@field items PModule.PNodeAnimAudioItem2[]
PModule.PNodeAnimAudioItem1 = {}
PNodeAnimAudioItem1 = PModule.PNodeAnimAudioItem1

---Node component.
---@class PModule.PNodeAnimAudio: PModule.PNodeAnimBase
---@field configs PModule.PNodeAnimAudioItem1[]
PModule.PNodeAnimAudio = {}
PNodeAnimAudio = PModule.PNodeAnimAudio

---@param d string[]
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimAudio:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Record: `PNodeAnimSpineItem2({field = value, ...})` makes one.
---@class PModule.PNodeAnimSpineItem2: PModule.PNodeAnimItem2
---@field animName string
---@field animType integer
---@field assetChange integer
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field trackIdx integer
---@field loop boolean
---@field delay number
---@field speed number
---@field dynamicCpnt boolean
---@field resetAnim boolean
PModule.PNodeAnimSpineItem2 = {}
PNodeAnimSpineItem2 = PModule.PNodeAnimSpineItem2

---Record: `PNodeAnimSpineItem1({field = value, ...})` makes one.
---@class PModule.PNodeAnimSpineItem1
---@field items PModule.PNodeAnimSpineItem2[]
PModule.PNodeAnimSpineItem1 = {}
PNodeAnimSpineItem1 = PModule.PNodeAnimSpineItem1

---Node component.
---@class PModule.PNodeAnimSpine
---@field configs PModule.PNodeAnimSpineItem1[]
PModule.PNodeAnimSpine = {}
PNodeAnimSpine = PModule.PNodeAnimSpine

---@param isNew1? boolean in and out: also returned
---@return engine.Component, boolean
function PModule.PNodeAnimSpine:GetCpnt(isNew1) end

---@return engine.Component
function PModule.PNodeAnimSpine:ResetCpnt() end

---@overload fun(self: PModule.PNodeAnimSpine, d: string[], idx1: integer, idx2: integer, queueIdx?: integer): integer
---@param d string
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimSpine:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Record: `PNodeAnimAmtorItem2({field = value, ...})` makes one.
---@class PModule.PNodeAnimAmtorItem2: PModule.PNodeAnimItem2
---@field animName string
---@field animType integer
---@field animTypeArg string
---@field assetChange integer
---@field argsQueue string[]
---@field argsQueueIdx integer
---@field speed number
---@field dynamicCpnt boolean
---@field resetAnim boolean
PModule.PNodeAnimAmtorItem2 = {}
PNodeAnimAmtorItem2 = PModule.PNodeAnimAmtorItem2

---Record: `PNodeAnimAmtorItem1({field = value, ...})` makes one.
---@class PModule.PNodeAnimAmtorItem1
---@field items PModule.PNodeAnimAmtorItem2[]
PModule.PNodeAnimAmtorItem1 = {}
PNodeAnimAmtorItem1 = PModule.PNodeAnimAmtorItem1

---Node component.
---@class PModule.PNodeAnimAmtor
---@field configs PModule.PNodeAnimAmtorItem1[]
PModule.PNodeAnimAmtor = {}
PNodeAnimAmtor = PModule.PNodeAnimAmtor

---@param animator engine.Animator
---@param state? string default nil
function PModule.PNodeAnimAmtor.RebindAmtor(animator, state) end

---@param d string[]
---@param idx1 integer
---@param idx2 integer
---@param queueIdx? integer default 0
---@return integer
function PModule.PNodeAnimAmtor:SetArgsQueue(d, idx1, idx2, queueIdx) end

---Record: `PNodeAnimImpulseItem({field = value, ...})` makes one.
---@class PModule.PNodeAnimImpulseItem: PModule.PNodeAnimItem2
---@field source engine.ImpulseSource
---@field intensity number
---@field sustainTime number
---@field target engine.Node
---@field speed number
---@field direction engine.Vector3
---@field angle number
PModule.PNodeAnimImpulseItem = {}
PNodeAnimImpulseItem = PModule.PNodeAnimImpulseItem

---Node component.
---@class PModule.PNodeAnimImpulse: PModule.PNodeAnimBase
---@field configs PModule.PNodeAnimImpulseItem[]
---@field shakeIds integer[] read-only
PModule.PNodeAnimImpulse = {}
PNodeAnimImpulse = PModule.PNodeAnimImpulse

---@param e PModule.PNodeAnimImpulseItem
function PModule.PNodeAnimImpulse:ImpulsedByDir(e) end

function PModule.PNodeAnimImpulse:StopImpulseWithoutCim() end

---Static class: call `PNodeAnimCtr.Name(...)`.
---@class PModule.PNodeAnimCtr
PModule.PNodeAnimCtr = {}
PNodeAnimCtr = PModule.PNodeAnimCtr

---@overload fun(arr: string[], queueIdx: integer, instanceId: integer): integer
---@param cfg string
---@param queueIdx integer
---@param instanceId integer
---@param isB64? boolean default false
---@return integer
function PModule.PNodeAnimCtr.SetArgsQueue(cfg, queueIdx, instanceId, isB64) end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PUICtr", true)` and call its methods with `:`.
---@class PModule.PUICtr: PModule.PSlt
PModule.PUICtr = {}
PUICtr = PModule.PUICtr

---@param t engine.Node
---@param nodeName string
function PModule.PUICtr.NodeAnimResetAnim(t, nodeName) end

---@param t engine.Node
---@param nodeName string
---@param cfg string
function PModule.PUICtr.NodeAnimPlayAnimByCfg(t, nodeName, cfg) end

---@param t engine.Node
---@param nodeName string
---@param cfgIdx integer
---@param idx integer
function PModule.PUICtr.NodeAnimPlayPack(t, nodeName, cfgIdx, idx) end

---@param t engine.Node
---@param nodeName string
---@param cfgIdx integer
---@param idx integer
function PModule.PUICtr.SetNodeAnimPlayPackIdx(t, nodeName, cfgIdx, idx) end

---@param t engine.Node
---@param nodeName string
---@param cfgIdx integer
---@return integer
function PModule.PUICtr.GetNodeAnimPlayPackIdx(t, nodeName, cfgIdx) end

---@overload fun(arr: string[], queueIdx: integer, instanceId: integer): integer
---@param cfg string
---@param queueIdx integer
---@param instanceId integer
---@param isB64? boolean default false
---@return integer
function PModule.PUICtr.NodeAnimSetArgsQueue(cfg, queueIdx, instanceId, isB64) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.Text
function PModule.PUICtr.GetText(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.RichText
function PModule.PUICtr.GetTextTmp(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName string
---@return engine.Button
function PModule.PUICtr.GetButton(rootNode, nodeName) end

---@overload fun(rootNode: engine.Node, nodeName: string, text: string, sizeFitter?: boolean, fontName?: string, cb?: fun(arg1: engine.Text), percentCb?: fun(arg1: number)): engine.Text
---@param cpnt engine.Text
---@param text string
---@param sizeFitter? boolean default false
---@param fontName? string default nil
---@param cb? fun(arg1: engine.Text) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.Text
function PModule.PUICtr.ChangeText(cpnt, text, sizeFitter, fontName, cb, percentCb) end

---@param t engine.Node
---@param callback fun(arg1: engine.Node)
---@return engine.Node
function PModule.PUICtr.BindBtn(t, callback) end

---@param t engine.Node
---@param name string
---@param callback fun(arg1: engine.Node)
---@return engine.Node
function PModule.PUICtr.BindBtnByName(t, name, callback) end

---@param t engine.Node
---@return engine.Node
function PModule.PUICtr.UnbindBtn(t) end

---@param t engine.Node
---@param callback fun(arg1: engine.Node)
---@param type? integer default 4
---@return engine.Node
function PModule.PUICtr.BindEventTrigger(t, callback, type) end

---@param t engine.Node
---@param name string
---@param callback fun(arg1: engine.Node)
---@param type? integer default 4
---@return engine.Node
function PModule.PUICtr.BindEventTriggerByName(t, name, callback, type) end

---@param t engine.Node
---@return engine.Node
function PModule.PUICtr.UnbindTriggers(t) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@param cb? fun(arg1: integer, arg2: string) default nil
---@return engine.RichText
function PModule.PUICtr.TextTmpBindLink(rootNode, nodeName, cb) end

---@param data PModule.BpTipInnerData
---@param type? integer default 1
---@return engine.Node
function PModule.PUICtr.Tipbox(data, type) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.Image
function PModule.PUICtr.GetImage(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.SoundSource
function PModule.PUICtr.GetAudio(rootNode, nodeName) end

---@param sprite engine.Sprite
---@return engine.Vector2
function PModule.PUICtr.GetSpriteSize(sprite) end

---@overload fun(rootNode: engine.Node, nodeName: string, text: string, fontName?: string, mat?: string, cb?: fun(arg1: engine.RichText), percentCb?: fun(arg1: number)): engine.RichText
---@param cpnt engine.RichText
---@param text string
---@param fontName? string default nil
---@param mat? string default nil
---@param cb? fun(arg1: engine.RichText) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.RichText
function PModule.PUICtr.ChangeTextTmp(cpnt, text, fontName, mat, cb, percentCb) end

---@overload fun(t: engine.Node, s: engine.Sprite, resize?: boolean, repivot?: boolean): engine.Image
---@overload fun(img: engine.Image, fileName: string, resType?: integer, suffix?: string, resize?: boolean, cb?: fun(arg1: engine.Image), percentCb?: fun(arg1: number), repivot?: boolean): engine.Image
---@overload fun(t: engine.Node, fileName: string, resType?: integer, suffix?: string, resize?: boolean, cb?: fun(arg1: engine.Image), percentCb?: fun(arg1: number), repivot?: boolean): engine.Image
---@param img engine.Image
---@param s engine.Sprite
---@param resize? boolean default true
---@param repivot? boolean default false
---@return engine.Image
function PModule.PUICtr.ChangeImage(img, s, resize, repivot) end

---@param rootNode engine.Node
---@param nodeName string
---@param fileName string
---@param resType? integer default 1
---@param suffix? string default nil
---@param resize? boolean default true
---@param cb? fun(arg1: engine.Image) default nil
---@param percentCb? fun(arg1: number) default nil
---@param repivot? boolean default false
---@return engine.Image
function PModule.PUICtr.ChangeImageByName(rootNode, nodeName, fileName, resType, suffix, resize, cb, percentCb, repivot) end

---@param t engine.Node
---@param fileName1 string
---@param fileName2? string default nil
---@param fileName3? string default nil
---@param resType? integer default 1
---@param suffix? string default nil
---@return engine.Button
function PModule.PUICtr.ChangeBtnImg(t, fileName1, fileName2, fileName3, resType, suffix) end

---@param rootNode engine.Node
---@param nodeName string
---@param fileName1 string
---@param fileName2? string default nil
---@param fileName3? string default nil
---@param resType? integer default 1
---@param suffix? string default nil
---@return engine.Button
function PModule.PUICtr.ChangeBtnImgByName(rootNode, nodeName, fileName1, fileName2, fileName3, resType, suffix) end

---@param t engine.Node
---@param nodeName string
---@param fileName string
---@param resType? integer default 1
---@param cb? fun(arg1: engine.SoundSource) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.SoundSource
function PModule.PUICtr.ChangeAudio(t, nodeName, fileName, resType, cb, percentCb) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return PModule.SlicedFilledImage
function PModule.PUICtr.GetImageSF(rootNode, nodeName) end

---@param camName string
---@return engine.Camera
function PModule.PUICtr.GetCameraByName(camName) end

---@param fileName string
---@param resType? integer default 1
---@param suffix? string default nil
---@return engine.InputActionAsset
function PModule.PUICtr.GetInputAction(fileName, resType, suffix) end

---@param s string
---@return integer
function PModule.PUICtr.GetStrLength(s) end

---@param tr engine.Node
---@param order integer
function PModule.PUICtr.ChangeSibling(tr, order) end

---@param tr engine.Node
---@param maxNum? integer default 2
---@return string
function PModule.PUICtr.GetSublingGlobal(tr, maxNum) end

---@param tr1 engine.Node
---@param tr2 engine.Node
---@param maxNum? integer default 2
---@return integer
function PModule.PUICtr.CompareSublingGlobal(tr1, tr2, maxNum) end

---@param obj engine.Node
---@param size engine.Vector2
function PModule.PUICtr.SetSizeGameObject(obj, size) end

---@param rootNode engine.Node
---@param nodeName string
---@param w? number default 0
---@param h? number default 0
function PModule.PUICtr.ResizeImage(rootNode, nodeName, w, h) end

---@param rootNode engine.Node
---@param nodeName string
---@param w? number default 0
---@param h? number default 0
function PModule.PUICtr.ResizeImageSF(rootNode, nodeName, w, h) end

---@overload fun(tr: engine.Node, nodeName: string, camName: string, t: number, to: number)
---@param bdl PModule.PNodeBdl
---@param camName string
---@param t number
---@param to number
function PModule.PUICtr.ZoomCameraByName(bdl, camName, t, to) end

---@param worldPoint engine.Vector3
---@param worldCam? engine.Camera default nil
---@return engine.Vector3
function PModule.PUICtr.World2Screen(worldPoint, worldCam) end

---@param screenPos engine.Vector3
---@param obj? engine.Node default nil
---@param worldCamera? engine.Camera default nil
---@return engine.Vector3
function PModule.PUICtr.SetPosScreen(screenPos, obj, worldCamera) end

---@param obj engine.Node
---@param viewPortPos engine.Vector3
---@param worldCamera? engine.Camera default nil
---@return engine.Vector3
function PModule.PUICtr.SetPosViewport(obj, viewPortPos, worldCamera) end

---@overload fun(obj: engine.Node, screenPos: engine.Vector2, posDt: engine.Vector2, setPosition?: boolean, uICamera?: engine.Camera): engine.Vector2
---@param obj engine.Node
---@param screenPos engine.Vector2
---@param setPosition? boolean default false
---@param uICamera? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.Screen2Canvas(obj, screenPos, setPosition, uICamera) end

---@overload fun(obj: engine.Node, worldPoint: engine.Vector3, posDt: engine.Vector2, setPosition?: boolean, worldCam?: engine.Camera, uICam?: engine.Camera): engine.Vector2
---@param obj engine.Node
---@param worldPoint engine.Vector3
---@param setPosition? boolean default false
---@param worldCam? engine.Camera default nil
---@param uICam? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.World2Canvas(obj, worldPoint, setPosition, worldCam, uICam) end

---@param obj engine.Node
---@param screenPos engine.Vector2
---@param worldCam? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.Screen2World(obj, screenPos, worldCam) end

---@overload fun(obj: engine.Node, screenPos: engine.Vector2, posDt: engine.Vector2, uICamera?: engine.Camera): engine.Vector2
---@param obj engine.Node
---@param screenPos engine.Vector2
---@param uICamera? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.Screen2CanvasSelf(obj, screenPos, uICamera) end

---@overload fun(obj: engine.Node, worldPoint: engine.Vector3, posDt: engine.Vector2, worldCam?: engine.Camera, uICam?: engine.Camera): engine.Vector2
---@param obj engine.Node
---@param worldPoint engine.Vector3
---@param worldCam? engine.Camera default nil
---@param uICam? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.World2CanvasSelf(obj, worldPoint, worldCam, uICam) end

---@param obj engine.Node
---@param screenPos engine.Vector2
---@param uICamera? engine.Camera default nil
---@return engine.Vector2
function PModule.PUICtr.Screen2WorldSelf(obj, screenPos, uICamera) end

---@param obj engine.Node
---@param worldPoint engine.Vector3
---@return engine.Vector3
function PModule.PUICtr.World2Local(obj, worldPoint) end

---@param obj engine.Node
---@param worldPoint engine.Vector3
---@return engine.Vector3
function PModule.PUICtr.World2LocalSelf(obj, worldPoint) end

---@param t engine.Node
---@param v3 engine.Vector3
---@return engine.Vector3
function PModule.PUICtr.LocalToWorldPos(t, v3) end

---@param obj engine.Node
---@param canvasPos engine.Vector2
function PModule.PUICtr.SetCanvasPos(obj, canvasPos) end

---@param rect engine.RectTransform
---@param localPosition2D engine.Vector2
---@param parentRect? engine.RectTransform default nil
---@return engine.Vector2
function PModule.PUICtr.LocalPos2AnchoredPos(rect, localPosition2D, parentRect) end

---@param t engine.RectTransform
---@param pivot engine.Vector2
---@return engine.Vector2
function PModule.PUICtr.GetPivotPos(t, pivot) end

---@param t engine.RectTransform
---@param pivot engine.Vector2
---@return engine.Vector2
function PModule.PUICtr.GetPivotPosSelf(t, pivot) end

---@param rectTransform engine.RectTransform
---@return engine.Vector3[]
function PModule.PUICtr.GetCorners(rectTransform) end

---@param screenPos engine.Vector2
---@param rect engine.RectTransform
---@param camera engine.Camera
---@return boolean
function PModule.PUICtr.ScreenPosInRect(screenPos, rect, camera) end

---@param t engine.Node
---@param nodeName string
---@param fileName string
---@param resType? integer default 1
---@param suffix? string default nil
---@param resize? boolean default true
---@param cb? fun(arg1: PModule.SlicedFilledImage) default nil
---@param percentCb? fun(arg1: number) default nil
---@return PModule.SlicedFilledImage
function PModule.PUICtr.ChangeImageSF(t, nodeName, fileName, resType, suffix, resize, cb, percentCb) end

---@overload fun(t: engine.Node, fileName: string, resType?: integer, suffix?: string, cb?: fun(arg1: engine.SpriteRenderer), percentCb?: fun(arg1: number)): engine.SpriteRenderer
---@param img engine.SpriteRenderer
---@param fileName string
---@param resType? integer default 1
---@param suffix? string default nil
---@param cb? fun(arg1: engine.SpriteRenderer) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.SpriteRenderer
function PModule.PUICtr.ChangeSprRender(img, fileName, resType, suffix, cb, percentCb) end

---@param rootNode engine.Node
---@param nodeName string
---@param fileName string
---@param resType? integer default 1
---@param suffix? string default nil
---@param cb? fun(arg1: engine.SpriteRenderer) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.SpriteRenderer
function PModule.PUICtr.ChangeSprRenderByName(rootNode, nodeName, fileName, resType, suffix, cb, percentCb) end

---@param t engine.Node
---@param sprName string
function PModule.PUICtr.ChangeMRenderSprite(t, sprName) end

---@param img engine.Image
---@param isGrey? boolean default true
---@return engine.Image
function PModule.PUICtr.GreyImage(img, isGrey) end

---@param rootNode engine.Node
---@param nodeName string
---@param isGrey? boolean default true
---@return engine.Image
function PModule.PUICtr.GreyImageByName(rootNode, nodeName, isGrey) end

---@overload fun(rootNode: engine.Node, nodeName: string, wTotal: number, wSingle: number)
---@param img engine.Image
---@param wTotal number
---@param wSingle number
function PModule.PUICtr.ImageRepeatAdjust(img, wTotal, wSingle) end

---@param t engine.Node
---@param c engine.Color
function PModule.PUICtr.ChangeColorRecursive(t, c) end

---@param fileName string
---@param parent? engine.Node default nil
---@param resType? integer default 1
---@param suffix? string default nil
---@param cb? fun(arg1: engine.Node) default nil
---@param percentCb? fun(arg1: number) default nil
---@param addCanvas? boolean default false
---@param repivot? boolean default false
---@param layer? string default nil
---@return engine.Node
function PModule.PUICtr.CreateImage(fileName, parent, resType, suffix, cb, percentCb, addCanvas, repivot, layer) end

---@param fileName string
---@param parent? engine.Node default nil
---@param resType? integer default 1
---@param suffix? string default nil
---@param cb? fun(arg1: engine.Node) default nil
---@param percentCb? fun(arg1: number) default nil
---@param layer? string default nil
---@return engine.Node
function PModule.PUICtr.CreateSprRender(fileName, parent, resType, suffix, cb, percentCb, layer) end

---@param fileName string
---@param text string
---@param parent? engine.Node default nil
---@param resType? integer default 1
---@param cb? fun(arg1: engine.Node) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.Node
function PModule.PUICtr.CreateText(fileName, text, parent, resType, cb, percentCb) end

---@param fontName string
---@param text string
---@param parent? engine.Node default nil
---@param fontType? integer default 1
---@param resType? integer default 1
---@param cb? fun(arg1: engine.Node) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.Node
function PModule.PUICtr.CreateTextTmp(fontName, text, parent, fontType, resType, cb, percentCb) end

---@param callback fun(arg1: engine.Node)
---@param fileNames? string[] default nil
---@param resType? integer default 1
---@return engine.Node
function PModule.PUICtr.CreateBtnImg(callback, fileNames, resType) end

---@param schedule_id integer in and out: also returned
---@param rootNode engine.Node
---@param nodeName string
---@param text string
---@param time? number default 0
---@param t_type? integer default 1
---@param bdl? PModule.PNodeBdl default nil
---@param fontName? string default nil
---@param mat? string default nil
---@param cb? fun(arg1: engine.RichText) default nil
---@param percentCb? fun(arg1: number) default nil
---@return engine.RichText, integer
function PModule.PUICtr.ChangeTextTmpCrt(schedule_id, rootNode, nodeName, text, time, t_type, bdl, fontName, mat, cb, percentCb) end

---@param t engine.Node
---@param callback fun(arg1: integer, arg2: engine.Node, arg3: engine.PointerEventData, arg4: integer, arg5: integer)
---@param config? PModule.PButtonConfig default nil
---@return engine.Node
function PModule.PUICtr.BindBtnExt(t, callback, config) end

---@param t engine.Node
---@param name string
---@param callback fun(arg1: integer, arg2: engine.Node, arg3: engine.PointerEventData, arg4: integer, arg5: integer)
---@param config? PModule.PButtonConfig default nil
---@return engine.Node
function PModule.PUICtr.BindBtnExtByName(t, name, callback, config) end

---@param t engine.Node
---@return engine.Node
function PModule.PUICtr.UnbindBtnExt(t) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.Toggle
function PModule.PUICtr.GetToggle(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName string
---@return UITool.PSlider
function PModule.PUICtr.GetSlider(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.InputField
function PModule.PUICtr.GetInputField(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName? string default nil
---@return engine.Dropdown
function PModule.PUICtr.GetDropdown(rootNode, nodeName) end

---@param rootNode engine.Node
---@param nodeName string
---@param value string
---@param changeCb? fun(arg1: string) default nil
---@param endEditCb? fun(arg1: string) default nil
---@param inputType? integer default 0
---@return engine.InputField
function PModule.PUICtr.ChangeInputField(rootNode, nodeName, value, changeCb, endEditCb, inputType) end

---@param rootNode engine.Node
---@param nodeName string
---@param value boolean
---@param callback? fun(arg1: boolean) default nil
---@return engine.Toggle
function PModule.PUICtr.ChangeToggle(rootNode, nodeName, value, callback) end

---@param rootNode engine.Node
---@param nodeName string
---@param value number
---@param min? number default -1.0
---@param max? number default -1.0
---@param callback? fun(arg1: number) default nil
---@param wholeNumbers? boolean default true
---@return UITool.PSlider
function PModule.PUICtr.ChangeSlider(rootNode, nodeName, value, min, max, callback, wholeNumbers) end

---@param rootNode engine.Node
---@param nodeName string
---@param idx? integer default -1
---@param names? string[] default nil
---@param callback? fun(arg1: integer) default nil
---@param images? engine.Sprite[] default nil
---@param needClear? boolean default true
---@return engine.Dropdown
function PModule.PUICtr.ChangeDropdown(rootNode, nodeName, idx, names, callback, images, needClear) end

---@param t engine.Node
---@param callback fun(arg1: boolean)
---@return engine.Node
function PModule.PUICtr.BindToggle(t, callback) end

---@param t engine.Node
---@return engine.Node
function PModule.PUICtr.UnbindToggle(t) end

---@param callback fun(arg1: engine.Node)
---@param colors? engine.Color[] default nil
---@param size? engine.Vector2 default nil
---@return engine.Node
function PModule.PUICtr.CreateBtnColor(callback, colors, size) end

---@overload fun(c: engine.ScrollView, verOrHor?: integer, percent?: number)
---@param tr engine.Node
---@param nodeName string
---@param verOrHor? integer default 1
---@param percent? number default 1.0
function PModule.PUICtr.ScrollViewToPercent(tr, nodeName, verOrHor, percent) end

---@param panelName string
---@param nodeName string
---@param verOrHor? integer default 1
---@param isEnable? integer default 0
function PModule.PUICtr.ScrollViewBanScroll(panelName, nodeName, verOrHor, isEnable) end

---@param item engine.RectTransform
---@param scrollRect engine.Node
---@param viewport engine.RectTransform
---@param content engine.RectTransform
---@return engine.Vector2
function PModule.PUICtr.CalculateNavPosition(item, scrollRect, viewport, content) end

---@param item engine.RectTransform
---@param scrollRect engine.Node
---@param viewport engine.RectTransform
---@param content engine.RectTransform
function PModule.PUICtr.Navigate(item, scrollRect, viewport, content) end

---@param str string
---@param item string[]
---@return integer[][]
function PModule.PUICtr.RemoveText(str, item) end

---@param str string
---@param list? integer[][] in and out: also returned
---@return string, integer[][]
function PModule.PUICtr.RemoveRichText(str, list) end

---@param t engine.Node
---@param matchRule string
---@param layout integer
---@param wrap boolean
---@param newString? string in and out: also returned
---@return PModule.LuaTable, string
function PModule.PUICtr.GetCharPosInString(t, matchRule, layout, wrap, newString) end

---@overload fun(t: engine.Node, matchRule: string, width: number, height: number): engine.Vector3[][]
---@overload fun(t: engine.Node, matchRule: string, width: number, height: number, before: boolean): engine.Vector3[][]
---@param t engine.Node
---@param width number
---@param height number
---@return engine.Vector3[][]
function PModule.PUICtr.ImageTextMixed(t, width, height) end

---@param t engine.Node
---@param length number
---@return string
function PModule.PUICtr.LengthLimitedText(t, length) end

---@param fontName string
function PModule.PUICtr.TMPAddFont(fontName) end

---@param fontNames string[]
function PModule.PUICtr.TMPAddFonts(fontNames) end

---@param resName string
function PModule.PUICtr.TMPAddMaterial(resName) end

---@param resNames string[]
function PModule.PUICtr.TMPAddMaterials(resNames) end

---@param resName string
---@return integer
function PModule.PUICtr.GetTMPMatHashCode(resName) end

function PModule.PUICtr.TMPClear() end

---@param func function
function PModule.PUICtr.AddFontAssetRequest(func) end

---@param func function
function PModule.PUICtr.AddSpriteAssetRequest(func) end

---@param func function
function PModule.PUICtr.AddMatAssetRequest(func) end

---@return engine.Font
function PModule.PUICtr.GetDefaultFont() end

---@param callback fun(arg1: engine.Texture)
---@param uiJump fun()
---@param size engine.Vector2
---@param pos engine.Vector2
---@param type integer
---@param data? table default nil
function PModule.PUICtr.CaptureScreen(callback, uiJump, size, pos, type, data) end

---@param t engine.Texture
---@param data table
---@return engine.RenderTexture
function PModule.PUICtr.GaussianBlur(t, data) end

---@param cb? fun(arg1: engine.Texture) default nil
---@param savePath? string default ""
---@param x? integer default 0
---@param y? integer default 0
---@param w? integer default 0
---@param h? integer default 0
function PModule.PUICtr.ScreenShoot(cb, savePath, x, y, w, h) end

---@param url string
---@param callback fun(arg1: engine.Sprite)
---@param relPath? string default ""
---@param loadTp? integer default 1
---@param timeout? integer default 5
function PModule.PUICtr.GetSpriteWeb(url, callback, relPath, loadTp, timeout) end

---@param t engine.Node
---@param nodeName string
---@param url string
---@param cb? fun(arg1: engine.Image) default nil
---@param resize? boolean default true
---@param relPath? string default ""
---@param loadTp? integer default 1
---@param timeout? integer default 5
function PModule.PUICtr.ChangeImageWeb(t, nodeName, url, cb, resize, relPath, loadTp, timeout) end

---@param url string
---@param parent? engine.Node default nil
---@param callback? fun(arg1: integer, arg2: engine.Sprite) default nil
function PModule.PUICtr.CreateImageWeb(url, parent, callback) end

---@param base64 string
---@return engine.Sprite
function PModule.PUICtr.Base64ToSprite(base64) end

---Singleton controller on a node of its own ("singleton_PModule.ParticleCtr"): reach it with `PSltCtr.Slt("ParticleCtr", true)` and call its methods with `:`.
---@class PModule.ParticleCtr: PModule.PSltMono
PModule.ParticleCtr = {}
ParticleCtr = PModule.ParticleCtr

---@overload fun(t: engine.Node, objName: string): engine.ParticleEmitter
---@param t engine.Node
---@return engine.ParticleEmitter
function PModule.ParticleCtr.GetParticle(t) end

---@overload fun(t: engine.Node, state: integer)
---@overload fun(t: engine.Node, objName: string, state: integer)
---@param p engine.ParticleEmitter
---@param state integer
function PModule.ParticleCtr.RunParticle(p, state) end

---@param t engine.Node
---@param useUnscaledTime boolean
function PModule.ParticleCtr.UseUnscaledTime(t, useUnscaledTime) end

---@param t engine.Node
---@param simulationSpeed number
function PModule.ParticleCtr.SimulationSpeed(t, simulationSpeed) end

---@param tr engine.Node
function PModule.ParticleCtr.ClearTrailRender(tr) end

---Node component.
---@class PModule.PVideo: engine.Component
PModule.PVideo = {}
PVideo = PModule.PVideo

---Node component.
---@class PModule.PEffectAlignment: engine.Component
PModule.PEffectAlignment = {}
PEffectAlignment = PModule.PEffectAlignment

---Record: `AnimNode({field = value, ...})` makes one.
---@class PModule.AnimNode
---@field dir integer
---@field id integer
---@field trackIndex integer
---@field reset integer
---@field loop integer
---@field loopArg integer
---@field mat string
---@field name string
---@field anim string
---@field scaleX number
---@field scaleY number
---@field skinName string
PModule.AnimNode = {}
AnimNode = PModule.AnimNode

---Record: `AnimLine({field = value, ...})` makes one.
---@class PModule.AnimLine
---@field id integer
---@field trackIndex integer
---@field isMain integer
---@field loop integer
---@field loopArg integer
---@field animNodes PModule.AnimNode[]
PModule.AnimLine = {}
AnimLine = PModule.AnimLine

---Record: `AnimGroup({field = value, ...})` makes one.
---@class PModule.AnimGroup
---@field id integer
---@field loop integer
---@field loopArg integer
---@field animLines PModule.AnimLine[]
PModule.AnimGroup = {}
AnimGroup = PModule.AnimGroup

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PSpineCtr", true)` and call its methods with `:`.
---@class PModule.PSpineCtr: PModule.PSlt
PModule.PSpineCtr = {}
PSpineCtr = PModule.PSpineCtr

---@overload fun(rootNode: engine.Node, nodeName: string, animNode: PModule.AnimNode, callback?: fun(arg1: engine.SkeletonEntry)): engine.Node
---@overload fun(sa: engine.WorldSkeleton, animNode: PModule.AnimNode, callback?: fun(arg1: engine.SkeletonEntry))
---@overload fun(sa: engine.UiSkeleton, animNode: PModule.AnimNode, callback?: fun(arg1: engine.SkeletonEntry))
---@param tr engine.Node
---@param animNode PModule.AnimNode
---@param callback? fun(arg1: engine.SkeletonEntry) default nil
---@return engine.Node
function PModule.PSpineCtr.SetByNode(tr, animNode, callback) end

---@param spineType integer
---@param animNode PModule.AnimNode
---@param callback? fun(arg1: engine.SkeletonEntry) default nil
---@param parent? engine.Node default nil
---@return engine.Node
function PModule.PSpineCtr.NewByNode(spineType, animNode, callback, parent) end

---@param animNode PModule.AnimNode
---@param callback? fun(arg1: engine.SkeletonEntry) default nil
---@param parent? engine.Node default nil
---@return engine.Node
function PModule.PSpineCtr.NewByNode_Sa(animNode, callback, parent) end

---@param animNode PModule.AnimNode
---@param callback? fun(arg1: engine.SkeletonEntry) default nil
---@param parent? engine.Node default nil
---@return engine.Node
function PModule.PSpineCtr.NewByNode_Sg(animNode, callback, parent) end

---@param tr engine.Node
---@param nodeName string
---@param anim string
---@param loop? boolean default false
---@param callback? fun(arg1: engine.SkeletonEntry) default nil
---@param trackIndex? integer default 0
---@param reset? integer default 0
---@param startTime? number default 0.0
---@return boolean
function PModule.PSpineCtr.PlayAnim(tr, nodeName, anim, loop, callback, trackIndex, reset, startTime) end

---@overload fun(sa: engine.UiSkeleton, animNode: PModule.AnimNode): boolean
---@overload fun(tr: engine.Node, animNode: PModule.AnimNode): boolean
---@param sa engine.WorldSkeleton
---@param animNode PModule.AnimNode
---@return boolean
function PModule.PSpineCtr.PlayAnimNode(sa, animNode) end

---@param c engine.Component
---@param reset? boolean default true
function PModule.PSpineCtr.ResetAnim(c, reset) end

---@param state engine.SkeletonState
---@param animName string
---@param trackId? integer default 0
---@return boolean
function PModule.PSpineCtr.CheckAnimDurning(state, animName, trackId) end

---@param state engine.SkeletonState
---@param trackId? integer default 0
---@return string
function PModule.PSpineCtr.GetCurAnimName(state, trackId) end

---@param anim engine.SkeletonState
---@param name string
---@param speed number
function PModule.PSpineCtr.SetSpeedByName(anim, name, speed) end

---@param animState engine.SkeletonState
---@param trackIndex integer
---@param time number
function PModule.PSpineCtr.MixDuration(animState, trackIndex, time) end

---@param animState engine.SkeletonState
---@param beforeName string
---@param afterName string
---@param time number
function PModule.PSpineCtr.SpineMix(animState, beforeName, afterName, time) end

---@overload fun(t: engine.Node, nodeName?: string, skinName?: string)
---@param c engine.Component
---@param skinName? string default ""
function PModule.PSpineCtr.SetSkinByName(c, skinName) end

---@overload fun(c: engine.Component, resNames: string[], slotNames: string[], attachNames: string[], skinName: string, force?: boolean, repack?: boolean): boolean
---@overload fun(t: engine.Node, nodeName: string, resName: string, slotName: string, attachName: string, skinName: string, force?: boolean, repack?: boolean): boolean
---@overload fun(t: engine.Node, nodeName: string, resNames: string[], slotNames: string[], attachNames: string[], skinName: string, force?: boolean, repack?: boolean): boolean
---@param c engine.Component
---@param resName string
---@param slotName string
---@param attachName string
---@param skinName string
---@param force? boolean default false
---@param repack? boolean default false
---@return boolean
function PModule.PSpineCtr.ChangeSlotRes(c, resName, slotName, attachName, skinName, force, repack) end

---@overload fun(tr: engine.Node, nodeName?: string, value?: number)
---@param sa engine.Component
---@param value number
function PModule.PSpineCtr.SetGray(sa, value) end

---@param sa engine.WorldSkeleton
---@param mat string
---@param recover? integer default 0
function PModule.PSpineCtr.ChangeMat(sa, mat, recover) end

---@overload fun(obj: engine.Node, eventName: string, callback?: fun(arg1: engine.SkeletonEntry, arg2: any), unique?: boolean): integer
---@overload fun(sm: engine.AnimatorSkeleton, eventName: string, callback?: fun(arg1: engine.SkeletonEntry, arg2: any), unique?: boolean): integer
---@param sa engine.Component
---@param eventName string
---@param callback? fun(arg1: engine.SkeletonEntry, arg2: any) default nil
---@param unique? boolean default false
---@return integer
function PModule.PSpineCtr.AddEvent(sa, eventName, callback, unique) end

---@param obj engine.Node
---@return PModule.PNodeSpineBdl
function PModule.PSpineCtr.BindPNodeSpineBdl(obj) end

---@overload fun(sa: engine.UiSkeleton)
---@param sa engine.WorldSkeleton
function PModule.PSpineCtr.ReloadDataAsset(sa) end

---@param state engine.SkeletonState
---@param group PModule.AnimGroup
---@return boolean
function PModule.PSpineCtr.PlayAnimGroup(state, group) end

---@param state engine.SkeletonState
---@param line PModule.AnimLine
---@return boolean
function PModule.PSpineCtr.PlayAnimLine(state, line) end

---@overload fun(self: PModule.PSpineCtr, sa: engine.UiSkeleton, trackIndex: integer, mixDuration: number): engine.SkeletonEntry
---@overload fun(self: PModule.PSpineCtr, tr: engine.Node, trackIndex: integer, mixDuration: number): engine.SkeletonEntry
---@param sa engine.WorldSkeleton
---@param trackIndex integer
---@param mixDuration number
---@return engine.SkeletonEntry
function PModule.PSpineCtr:StopAnim(sa, trackIndex, mixDuration) end

---Record: `PAnimFrameItem({field = value, ...})` makes one.
---@class PModule.PAnimFrameItem
---@field anim string
---@field sprites engine.Sprite[]
---@field time number
---@field loop boolean
---@field dtCur number
---@field dt number
---@field idx integer
---@field idxMax integer
---@field cb fun(arg1: integer)
PModule.PAnimFrameItem = {}
PAnimFrameItem = PModule.PAnimFrameItem

---@return boolean
function PModule.PAnimFrameItem:IsValid() end

---@return integer
function PModule.PAnimFrameItem:GetFrameCount() end

---@param index integer
---@return engine.Sprite
function PModule.PAnimFrameItem:GetSprite(index) end

---@return string
function PModule.PAnimFrameItem:GetAnim() end

---@return number
function PModule.PAnimFrameItem:GetTime() end

---@param a string
---@return boolean
function PModule.PAnimFrameItem:Equals(a) end

---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrameItem:SetToResetPos(startTime) end

---@param spr? engine.Sprite in and out: also returned
---@param callback? fun(arg1: integer) default nil
---@param startTime? number default -1.0
---@return boolean, engine.Sprite
function PModule.PAnimFrameItem:Play(spr, callback, startTime) end

---@param delta number
---@param spr? engine.Sprite in and out: also returned
---@return boolean, engine.Sprite
function PModule.PAnimFrameItem:CheckPlayNext(delta, spr) end

---@param isNormal? integer default 0
function PModule.PAnimFrameItem:RunCallback(isNormal) end

---Record: `PAnimQueueItem({field = value, ...})` makes one.
---@class PModule.PAnimQueueItem
---@field anim string
---@field callback fun(arg1: integer)
---@field loopTime number
---@field startTime number
PModule.PAnimQueueItem = {}
PAnimQueueItem = PModule.PAnimQueueItem

---Asset type.
---@class PModule.PAnimFrameAsset: engine.Object
---@field items PModule.PAnimFrameItem[]
PModule.PAnimFrameAsset = {}
PAnimFrameAsset = PModule.PAnimFrameAsset

---Node component.
---@class PModule.PAnimFrame: engine.Component
---@field config PModule.PAnimFrameAsset
---@field current PModule.PAnimFrameItem
---@field defaultAnim string
---@field awakeAutoPlaying boolean
---@field isPlaying boolean
---@field pause boolean
---@field loopTimeLeft number
---@field playQueue PModule.PAnimQueueItem[] read-only
PModule.PAnimFrame = {}
PAnimFrame = PModule.PAnimFrame

---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrame:PlayAnim(anim, callback, loopTime, startTime) end

---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrame:AddAnim(anim, callback, loopTime, startTime) end

---@param anim? string default ""
---@param isNormal? integer default 0
---@return boolean
function PModule.PAnimFrame:StopAnim(anim, isNormal) end

function PModule.PAnimFrame:Pause() end

function PModule.PAnimFrame:Resume() end

---@param time number
---@param anim? string default ""
---@return boolean
function PModule.PAnimFrame:PauseAtTime(time, anim) end

---@param time number
---@param anim? string default ""
---@return boolean
function PModule.PAnimFrame:ResumeAtTime(time, anim) end

---@param time number
---@param anim? string default ""
---@return boolean
function PModule.PAnimFrame:StopAnimAtTime(time, anim) end

---@param anim string
---@return boolean
function PModule.PAnimFrame:CheckAnimPlaying(anim) end

---@param anim string
---@param item? PModule.PAnimFrameItem in and out: also returned
---@return boolean, PModule.PAnimFrameItem
function PModule.PAnimFrame:CheckAnimExist(anim, item) end

function PModule.PAnimFrame:InitSpriteContainer() end

---@param spr engine.Sprite
function PModule.PAnimFrame:ChangeSprite(spr) end

function PModule.PAnimFrame:DebugRefresh() end

---Node component.
---@class PModule.PAnimFrameImage: PModule.PAnimFrame
---@field container engine.Image
---@field disableOnCulled boolean
PModule.PAnimFrameImage = {}
PAnimFrameImage = PModule.PAnimFrameImage

---@param culled boolean
function PModule.PAnimFrameImage:OnCullChanged(culled) end

---Node component.
---@class PModule.PAnimFrameSpriteRender: PModule.PAnimFrame
---@field container engine.SpriteRenderer
PModule.PAnimFrameSpriteRender = {}
PAnimFrameSpriteRender = PModule.PAnimFrameSpriteRender

---Static class: call `PAnimFrameCtr.Name(...)`.
---@class PModule.PAnimFrameCtr
PModule.PAnimFrameCtr = {}
PAnimFrameCtr = PModule.PAnimFrameCtr

---@overload fun(tr: engine.Node, nodeName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@overload fun(tr: engine.Node, nodeName: string, assetName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@param c PModule.PAnimFrameImage
---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrameCtr.PlayAnimImage(c, anim, callback, loopTime, startTime) end

---@overload fun(tr: engine.Node, nodeName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@overload fun(tr: engine.Node, nodeName: string, assetName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@param c PModule.PAnimFrameSpriteRender
---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrameCtr.PlayAnimSpriteRender(c, anim, callback, loopTime, startTime) end

---@overload fun(tr: engine.Node, nodeName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@param c PModule.PAnimFrameImage
---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrameCtr.AddAnimImage(c, anim, callback, loopTime, startTime) end

---@overload fun(tr: engine.Node, nodeName: string, anim: string, callback?: fun(arg1: integer), loopTime?: number, startTime?: number): boolean
---@param c PModule.PAnimFrameSpriteRender
---@param anim string
---@param callback? fun(arg1: integer) default nil
---@param loopTime? number default -1.0
---@param startTime? number default -1.0
---@return boolean
function PModule.PAnimFrameCtr.AddAnimSpriteRender(c, anim, callback, loopTime, startTime) end

---@param tr engine.Node
---@param nodeName string
---@return PModule.PAnimFrameImage
function PModule.PAnimFrameCtr.GetAnimImage(tr, nodeName) end

---@param tr engine.Node
---@param nodeName string
---@return PModule.PAnimFrameSpriteRender
function PModule.PAnimFrameCtr.GetAnimSpriteRender(tr, nodeName) end

---Record: `PNodeAnimEvtAudio({field = value, ...})` makes one.
---@class PModule.PNodeAnimEvtAudio
---@field clipName string
---@field eventName string
---@field fileName string
---@field state integer
---@field unique boolean
---@field audioKey string
---@field loop boolean
---@field audioId integer
PModule.PNodeAnimEvtAudio = {}
PNodeAnimEvtAudio = PModule.PNodeAnimEvtAudio

---Record: `PNodeSpineEvtAudio({field = value, ...})` makes one.
---@class PModule.PNodeSpineEvtAudio
---@field eventName string
---@field fileName string
---@field state integer
---@field unique boolean
---@field audioKey string
---@field loop boolean
---@field audioId integer
PModule.PNodeSpineEvtAudio = {}
PNodeSpineEvtAudio = PModule.PNodeSpineEvtAudio

---Record: `PNodeAnimEvtParticle({field = value, ...})` makes one.
---@class PModule.PNodeAnimEvtParticle
---@field clipName string
---@field eventName string
---@field fileName string
---@field state integer
---@field particleSys engine.ParticleEmitter
PModule.PNodeAnimEvtParticle = {}
PNodeAnimEvtParticle = PModule.PNodeAnimEvtParticle

---Record: `PNodeSpineEvtParticle({field = value, ...})` makes one.
---@class PModule.PNodeSpineEvtParticle
---@field eventName string
---@field fileName string
---@field state integer
---@field particleSys engine.ParticleEmitter
PModule.PNodeSpineEvtParticle = {}
PNodeSpineEvtParticle = PModule.PNodeSpineEvtParticle

---Node component.
---@class PModule.PNodeAnimEvtBdl: engine.Component
---@field skeletonState engine.Component
---@field audiosArrSp PModule.PNodeSpineEvtAudio[]
---@field particlesArrSp PModule.PNodeSpineEvtParticle[]
---@field audiosArrAnim PModule.PNodeAnimEvtAudio[]
---@field particlesArrAnim PModule.PNodeAnimEvtParticle[]
PModule.PNodeAnimEvtBdl = {}
PNodeAnimEvtBdl = PModule.PNodeAnimEvtBdl

---Node component.
---@class PModule.PScreenNode: engine.Component
---@field OnSizeChangedEvent {Add: fun(self, handler: function), Remove: fun(self, handler: function)}
PModule.PScreenNode = {}
PScreenNode = PModule.PScreenNode

function PModule.PScreenNode:OnScreenSizeChanged() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PScreenCtr", true)` and call its methods with `:`.
---@class PModule.PScreenCtr: PModule.PSlt
---@field SizeLock integer
PModule.PScreenCtr = {}
PScreenCtr = PModule.PScreenCtr

function PModule.PScreenCtr:Init() end

function PModule.PScreenCtr:InitInputSystem() end

---@return engine.Canvas
function PModule.PScreenCtr:InitCanvas() end

---@param node engine.Node
function PModule.PScreenCtr:InitCanvasStatic(node) end

---@param alignment? integer default -1
function PModule.PScreenCtr:InitScreenSizeModel(alignment) end

---@param alignment? integer default -1
function PModule.PScreenCtr:InitAlignment(alignment) end

function PModule.PScreenCtr:InitSafeArea() end

---@param alignment? integer default -1
---@param immediately? boolean default true
---@return engine.Int2
function PModule.PScreenCtr:ScreenAdjust(alignment, immediately) end

---@return engine.Canvas
function PModule.PScreenCtr:GetCanvas() end

---@return engine.Canvas
function PModule.PScreenCtr:GetCanvasStatic() end

---@return engine.Camera
function PModule.PScreenCtr:GetUiCamera() end

---@return engine.Camera
function PModule.PScreenCtr:GetBaseCamera() end

---@return engine.CanvasScaler
function PModule.PScreenCtr:GetCanvasScaler() end

---@return engine.Int2
function PModule.PScreenCtr:GetScreenSize() end

---@return engine.Int2
function PModule.PScreenCtr:GetScreenSizeModel() end

---@return engine.Int2
function PModule.PScreenCtr:GetScreenSizeAdj() end

---@return engine.Vector4
function PModule.PScreenCtr:GetSafeArea() end

---@param alignment? integer default -1
---@return number
function PModule.PScreenCtr:GetScreenRatio(alignment) end

---@param alignment? integer default -1
---@return engine.Vector4
function PModule.PScreenCtr:GetScreenEdge(alignment) end

---@overload fun(self: PModule.PScreenCtr, alignment: integer, width: number, height: number, margin?: engine.Vector4): number, engine.Vector4
---@param alignment integer
---@param size engine.Vector2
---@param margin? engine.Vector4 in and out: also returned
---@return number, engine.Vector4
function PModule.PScreenCtr:GetScreenRatioAndMargin(alignment, size, margin) end

---@param keepAwake boolean
function PModule.PScreenCtr:KeepAwake(keepAwake) end

---@param enable boolean
function PModule.PScreenCtr:MultiTouchEnabled(enable) end

---@param r number
---@param g number
---@param b number
---@param a? number default 999.0
function PModule.PScreenCtr:SetBaseCameraColor(r, g, b, a) end

---@param enable boolean
---@param c? engine.Camera default nil
function PModule.PScreenCtr:EnablePostProcessing(enable, c) end

---@param callback function
function PModule.PScreenCtr:RegistCanvasSizeEvent(callback) end

---@param callback function
function PModule.PScreenCtr:UnregistCanvasSizeEvent(callback) end

---@param flag integer
---@param cam engine.Camera
---@return boolean
function PModule.PScreenCtr:ChangeBaseCamera(flag, cam) end

function PModule.PScreenCtr:OnDestroySlt() end

---Node component.
---@class PModule.PInputNode: PModule.PNodeBdlBase
---@field FuncZoom {Add: fun(self, handler: function), Remove: fun(self, handler: function)}
---@field FuncPan {Add: fun(self, handler: function), Remove: fun(self, handler: function)}
---@field FuncPress {Add: fun(self, handler: function), Remove: fun(self, handler: function)}
---@field FuncSweep {Add: fun(self, handler: function), Remove: fun(self, handler: function)}
PModule.PInputNode = {}
PInputNode = PModule.PInputNode

function PModule.PInputNode:DestroyBdl() end

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PScreenGesture", true)` and call its methods with `:`.
---@class PModule.PScreenGesture: PModule.PSlt
---@field rt1 integer
---@field rt2 integer
---@field rt3 integer
---@field rt4 integer
---@field minDis integer
---@field pos1 integer
---@field pos2 integer
---@field pos3 integer
---@field pos4 integer
---@field open1 boolean
---@field open2 boolean
---@field open3 boolean
---@field open4 boolean
---@field open5 boolean
---@field open6 boolean
---@field open7 boolean
---@field open8 boolean
---@field gestureTp integer
PModule.PScreenGesture = {}
PScreenGesture = PModule.PScreenGesture

---@param type integer
function PModule.PScreenGesture:StartGesture(type) end

---@overload fun(self: PModule.PScreenGesture)
---@param type integer
function PModule.PScreenGesture:StopGesture(type) end

---@param type integer
---@param rt integer
function PModule.PScreenGesture:SetRt(type, rt) end

function PModule.PScreenGesture:InitPos() end

function PModule.PScreenGesture:OnInitSlt() end

function PModule.PScreenGesture:OnDestroySlt() end

---Enumeration: integer values, read-only.
---@enum PModule.PCamGestureType
PModule.PCamGestureType = {
    None = 0,
    Zoom = 1,
    Pan = 2,
    Press = 4,
    Sweep = 8,
}
PCamGestureType = PModule.PCamGestureType

---Enumeration: integer values, read-only.
---@enum PModule.PCamGestureNotifyType
PModule.PCamGestureNotifyType = {
    None = 0,
    Zoom = 1,
    Pan = 2,
}
PCamGestureNotifyType = PModule.PCamGestureNotifyType

---Record: `PCamGesture({field = value, ...})` makes one.
---@class PModule.PCamGesture
---@field gestureType integer
---@field sendNotify integer
---@field zoomSpeed number
---@field zoomDamping number
---@field panDamping number
---@field zoomRatioLong engine.Vector2
---@field zoomRatioShort engine.Vector2
---@field panRatioLong engine.Vector2
---@field panRatioShort engine.Vector2
---@field lockType PModule.PCamGesture.LockType
PModule.PCamGesture = {}
PCamGesture = PModule.PCamGesture

function PModule.PCamGesture:InitPress() end

function PModule.PCamGesture:InitSweep() end

---@param increment number
function PModule.PCamGesture:FuncZoom1(increment) end

---@param increment number
function PModule.PCamGesture:FuncZoom2(increment) end

---@param increment engine.Vector2
function PModule.PCamGesture:FuncPan(increment) end

---@param type integer
---@param pos engine.Vector2
---@param t number
function PModule.PCamGesture:FuncPress(type, pos, t) end

---@param type integer
---@param pos engine.Vector2
---@param increment engine.Vector2
---@param t number
function PModule.PCamGesture:FuncSweep(type, pos, increment, t) end

function PModule.PCamGesture:AdjPan() end

---@param rt number
function PModule.PCamGesture:SetZoom(rt) end

---@return number
function PModule.PCamGesture:GetZoomRt() end

---@param x number
---@param y number
function PModule.PCamGesture:SetPanRange(x, y) end

---@return boolean
function PModule.PCamGesture:GetLock() end

---@param isLock boolean
function PModule.PCamGesture:SetLock(isLock) end

---Node component.
---@class PModule.PanAndZoom: engine.Component
---@field panSpeed number
---@field zoomSpeed number
---@field zoomInMax number
---@field zoomOutMax number
PModule.PanAndZoom = {}
PanAndZoom = PModule.PanAndZoom

---Enumeration: integer values, read-only.
---@enum PModule.PCamAdjType
PModule.PCamAdjType = {
    None = 0,
    Pos = 1,
    FieldView = 2,
}
PCamAdjType = PModule.PCamAdjType

---Record: `PCamAttr({field = value, ...})` makes one.
---@class PModule.PCamAttr
---@field pos engine.Vector3
---@field fieldOfView number
---@field priority integer
---@field isLock boolean
PModule.PCamAttr = {}
PCamAttr = PModule.PCamAttr

---Record: `PCamCfg({field = value, ...})` makes one.
---@class PModule.PCamCfg
---@field adjTp PModule.PCamAdjType
---@field camTransform engine.Node
---@field ratioLongValue engine.Vector3
---@field ratioShortValue engine.Vector3
---@field camGesture PModule.PCamGesture
---@field attrBackup PModule.PCamAttr
---@field cam1 engine.VirtualCamera
---@field cam2 engine.Camera
PModule.PCamCfg = {}
PCamCfg = PModule.PCamCfg

---Node component.
---@class PModule.PCamNode: PModule.PNodeBdlBase
---@field priority integer
---@field transparencySortMode engine.TransparencySortMode
---@field transparencySortAxis engine.Vector3
---@field ratioLong engine.Vector2
---@field ratioShort engine.Vector2
---@field camsArr PModule.PCamCfg[]
PModule.PCamNode = {}
PCamNode = PModule.PCamNode

---@param cfg PModule.PCamCfg
function PModule.PCamNode.ResetCamAttr(cfg) end

---@param camName string
---@return PModule.PCamCfg
function PModule.PCamNode:GetCamCfgByName(camName) end

---@param camName string
---@return engine.Node
function PModule.PCamNode:GetCamTransByName(camName) end

---@return integer
function PModule.PCamNode:GetPriority() end

---@param camName string
---@return engine.VirtualCamera
function PModule.PCamNode:SetCamPrime(camName) end

function PModule.PCamNode:InitCamPrime() end

---@param camName string
function PModule.PCamNode:ResetCams(camName) end

---@param camName string
---@param isLock boolean
function PModule.PCamNode:SetLock(camName, isLock) end

---@param camName string
---@return number
function PModule.PCamNode:GetZoom(camName) end

---@param camName string
---@param rt number
function PModule.PCamNode:SetZoom(camName, rt) end

---@param camName string
---@param x number
---@param y number
function PModule.PCamNode:SetPanRange(camName, x, y) end

function PModule.PCamNode:DestroyBdl() end

---Node component.
---@class PModule.CamLookAt: engine.Component
---@field tar2LookAt engine.Node
PModule.CamLookAt = {}
CamLookAt = PModule.CamLookAt

---Node component.
---@class PModule.Billboard: engine.Component
---@field camTarget engine.Camera
---@field cameraName string
---@field axisType integer
---@field axisLock integer
PModule.Billboard = {}
Billboard = PModule.Billboard

---@overload fun(self: PModule.Billboard, camName: string, aType?: integer, aLock?: integer)
---@param c engine.Camera
---@param aType? integer default 1
---@param aLock? integer default 2
function PModule.Billboard:SetCameraTarget(c, aType, aLock) end

---Node component.
---@class PModule.CameraExtForAnim: engine.Component
---@field transparencySortMode engine.TransparencySortMode
---@field transparencySortAxis engine.Vector3
PModule.CameraExtForAnim = {}
CameraExtForAnim = PModule.CameraExtForAnim

---Node component.
---@class PModule.AttatchCam2WorldCanvas: engine.Component
---@field overrideSorting boolean
PModule.AttatchCam2WorldCanvas = {}
AttatchCam2WorldCanvas = PModule.AttatchCam2WorldCanvas

---Node component.
---@class PModule.MapCamera: engine.Component
---@field cameraRoot engine.Node
---@field cameraMap engine.Camera
---@field moveBase number
---@field m_MoveDampening number
---@field slideDampening number
---@field slideTime number
---@field AutoMoveDampening number
---@field m_ZoomDampening number
---@field isFollowing boolean
---@field followTarget engine.Node
---@field points engine.Vector2[]
---@field hideSwitch boolean
---@field distance number
---@field velocity engine.Vector3
---@field acSpeed engine.Vector3
---@field initSpeed number
---@field slidingTime number
---@field lerpValue number
---@field slideLimit number
---@field zoomMax number
---@field zoomJumpMin number
---@field zoomJumpMax number
---@field zoomMin number
---@field zoomInit number
---@field zoomJumpDamp number
---@field speed number
---@field BorderUp number
---@field BorderLeft number
---@field BorderRight number
---@field BorderDown number
---@field moveSwitch boolean
---@field zoomSwitch boolean
---@field currentLodLevel integer
PModule.MapCamera = {}
MapCamera = PModule.MapCamera

function PModule.MapCamera:Init() end

---@return engine.Vector2
function PModule.MapCamera:GetFocusPos() end

---@param zoomValue number
function PModule.MapCamera:ChangeZoom(zoomValue) end

---@param zoomValue number
function PModule.MapCamera:ChangeMove(zoomValue) end

---@param layer integer
function PModule.MapCamera:AddLayer(layer) end

---@param layer integer
function PModule.MapCamera:RemoveLayer(layer) end

---@param levelIndex integer
function PModule.MapCamera:ChangeLod(levelIndex) end

---@return number
function PModule.MapCamera:GetZoomValue() end

---@return number
function PModule.MapCamera:GetZoomValuePercent() end

---@param go engine.Node
function PModule.MapCamera:FollowTarget(go) end

function PModule.MapCamera:UnFollow() end

---@param blockId string
function PModule.MapCamera:LoadJson(blockId) end

---@param point engine.Vector2
---@return PModule.MapCamera.EHitType
function PModule.MapCamera:HitTest(point) end

---Enumeration: integer values, read-only.
---@enum PModule.PnlLayerId
PModule.PnlLayerId = {
    GameWorld_1 = -4,
    GameWorld_2 = -3,
    GameWorld_3 = -2,
    GameWorld_4 = -1,
    BOTTOM_1 = 1,
    BOTTOM_2 = 2,
    BOTTOM_3 = 3,
    BOTTOM_4 = 4,
    MIDDLE_1 = 5,
    MIDDLE_2 = 6,
    MIDDLE_3 = 7,
    MIDDLE_4 = 8,
    TOP_1 = 9,
    TOP_2 = 10,
    TOP_3 = 11,
    TOP_4 = 12,
    MASK_1 = 13,
    MASK_2 = 14,
    MASK_3 = 15,
    MASK_4 = 16,
    PEAK_1 = 17,
    PEAK_2 = 18,
    PEAK_3 = 19,
    PEAK_4 = 20,
    OUTER_1 = 21,
    OUTER_2 = 22,
    OUTER_3 = 23,
    OUTER_4 = 24,
}
PnlLayerId = PModule.PnlLayerId

---Record: `PnlData({field = value, ...})` makes one.
---@class PModule.PnlData
---@field rootNode engine.Node
---@field panelName string
---@field srcName string
---@field fileName string
---@field unique integer
---@field layerId integer
---@field ignoreLy999 integer
---@field orderId integer
---@field pause integer
---@field resType integer
---@field gid integer
---@field panelNode engine.Node
---@field cb fun(arg1: engine.Node)
---@field startCb fun()
---@field percentCb fun(arg1: number)
---@field animInCb fun(arg1: string, arg2: string)
---@field animOutCb fun(arg1: string, arg2: string)
---@field animIn string
---@field animOut string
---@field preloads any[]
---@field preloadsCache any[]
---@field preloadsCb fun(arg1: PModule.LoadIndicator)
---@field preloadTypes any[]
---@field autoClearMem integer
PModule.PnlData = {}
PnlData = PModule.PnlData

---@return PModule.PnlData
function PModule.PnlData:Clone() end

---Record: `PnlItem({field = value, ...})` makes one.
---@class PModule.PnlItem
---@field pnlData PModule.PnlData
---@field pnlNode engine.Node
---@field isPause boolean
---@field isDestroy boolean
---@field isValid boolean
PModule.PnlItem = {}
PnlItem = PModule.PnlItem

---Static class: call `MPnlDataInner.Name(...)`.
---@class PModule.MPnlDataInner
---@field PanelDataInner PModule.PnlData[] read-only
PModule.MPnlDataInner = {}
MPnlDataInner = PModule.MPnlDataInner

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PPnlCtr", true)` and call its methods with `:`.
---@class PModule.PPnlCtr: PModule.PSlt
---@field panelItems PModule.PnlItem[]
---@field layerNodes any read-only
---@field staticLayerNodes any read-only
---@field eventArgs any[]
---@field sceneName string
---@field uiLayer integer read-only
PModule.PPnlCtr = {}
PPnlCtr = PModule.PPnlCtr

function PModule.PPnlCtr:OnInitSlt() end

function PModule.PPnlCtr:OnDestroySlt() end

function PModule.PPnlCtr:CreateGameWorld() end

function PModule.PPnlCtr:CreateUiPanel() end

function PModule.PPnlCtr:CreateUiPanelStatic() end

---@param layerId integer
---@return engine.Node
function PModule.PPnlCtr:GetLayer(layerId) end

---@param panelData PModule.PnlData
---@param endCallback? fun(arg1: engine.Node, arg2: string) default nil
---@return engine.Node
function PModule.PPnlCtr:PanelOn(panelData, endCallback) end

---@param pnlData PModule.PnlData
---@return integer
function PModule.PPnlCtr:InitAutoLayerId(pnlData) end

---@param panelName string
---@param destroyLater? boolean default true
---@param animOutId? integer default 0
---@param animOutCb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:PanelOffByName(panelName, destroyLater, animOutId, animOutCb) end

---@param instanceId integer
---@param destroyLater? boolean default true
---@param animOutId? integer default 0
---@param animOutCb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:PanelOffById(instanceId, destroyLater, animOutId, animOutCb) end

---@param obj engine.Node
---@param destroyLater? boolean default true
---@param animOutId? integer default 0
---@param animOutCb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:PanelOffByGameObject(obj, destroyLater, animOutId, animOutCb) end

---@param component engine.Component
---@param destroyLater? boolean default true
---@param animOutId? integer default 0
---@param animOutCb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:PanelOffByComponent(component, destroyLater, animOutId, animOutCb) end

---@param child engine.Node
---@param destroyLater? boolean default true
---@param animOutId? integer default 0
---@param animOutCb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:PanelOffByChild(child, destroyLater, animOutId, animOutCb) end

---@param panelName string
---@param cb fun(arg1: integer)
function PModule.PPnlCtr:AddPanelOnCallback(panelName, cb) end

---@param panelName string
---@param cb fun(arg1: integer)
function PModule.PPnlCtr:AddPanelOffCallback(panelName, cb) end

---@param panelName string
function PModule.PPnlCtr:RemovePanelOnCallback(panelName) end

---@param panelName string
function PModule.PPnlCtr:RemovePanelOffCallback(panelName) end

---@param panelName string
---@param anim string
---@param cb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:RunAnimByName(panelName, anim, cb) end

---@param instanceId integer
---@param anim string
---@param cb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:RunAnimById(instanceId, anim, cb) end

---@param idx integer
---@param anim string
---@param cb? fun(arg1: string, arg2: string) default nil
---@return boolean
function PModule.PPnlCtr:RunAnimByIdx(idx, anim, cb) end

---@param panelName string
---@return engine.Node
function PModule.PPnlCtr:GetPanelByName(panelName) end

---@param instanceId integer
---@return engine.Node
function PModule.PPnlCtr:GetPanelById(instanceId) end

---@param panelName string
---@return engine.Node[]
function PModule.PPnlCtr:GetPanelsByName(panelName) end

---@return string[]
function PModule.PPnlCtr:GetAllPanelNames() end

---@param panelName string
---@return any
function PModule.PPnlCtr:GetBindSrcByName(panelName) end

---@param instanceId integer
---@return any
function PModule.PPnlCtr:GetBindSrcById(instanceId) end

---@param obj engine.Node
---@return any
function PModule.PPnlCtr:GetBindSrcByGameObject(obj) end

---@param panelName string
---@return any[]
function PModule.PPnlCtr:GetBindSrcsByName(panelName) end

---@param panelName string
---@return boolean
function PModule.PPnlCtr:CheckExistByName(panelName) end

---@param instanceId integer
---@return boolean
function PModule.PPnlCtr:CheckExistById(instanceId) end

---@param gid integer
---@return boolean
function PModule.PPnlCtr:CheckExistByGid(gid) end

---@param names string[]
---@param isAll? integer default 0
---@return boolean
function PModule.PPnlCtr:CheckExistByNames(names, isAll) end

---@param sceneName string
---@return boolean
function PModule.PPnlCtr:CheckExistScene(sceneName) end

---@param child engine.Node
---@return engine.Node
function PModule.PPnlCtr:GetRootNodeByChild(child) end

---@overload fun(self: PModule.PPnlCtr, panelName: string, nodeNames: string[], idxArr?: any[]): engine.Node
---@param panelName string
---@param nodeName string
---@param exld? engine.Node default nil
---@param idxArr? any[] default nil
---@return engine.Node
function PModule.PPnlCtr:GetChildNodeByName(panelName, nodeName, exld, idxArr) end

---@param nodeNames string[]
---@param idxArr? any[] default nil
---@return engine.Node
function PModule.PPnlCtr:GetChildNodeByNames(nodeNames, idxArr) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer, nodeNames: string[]): engine.Node
---@param instanceId integer
---@param nodeName string
---@return engine.Node
function PModule.PPnlCtr:GetChildNodeById(instanceId, nodeName) end

---@param pnlName string
---@param nodeName string
---@param cpntName string
---@param func? fun(arg1: engine.Component): boolean default nil
---@return engine.Component
function PModule.PPnlCtr:GetCpntByName(pnlName, nodeName, cpntName, func) end

---@param instanceId integer
---@param nodeName string
---@param cpntName string
---@param func? fun(arg1: engine.Component): boolean default nil
---@return engine.Component
function PModule.PPnlCtr:GetCpntById(instanceId, nodeName, cpntName, func) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer): number
---@param pnlName string
---@return number
function PModule.PPnlCtr:GetPanelAlpha(pnlName) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer, alpha?: number)
---@param pnlName string
---@param alpha? number default 0.0
function PModule.PPnlCtr:SetPanelAlpha(pnlName, alpha) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer, color: engine.Color, rollback?: boolean, isMulti?: boolean)
---@param panelName string
---@param color engine.Color
---@param rollback? boolean default true
---@param isMulti? boolean default true
function PModule.PPnlCtr:SetPanelColor(panelName, color, rollback, isMulti) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer)
---@param panelName string
function PModule.PPnlCtr:RollbackPanelColor(panelName) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer): boolean
---@param panelName string
---@return boolean
function PModule.PPnlCtr:CheckPanelColor(panelName) end

---@overload fun(self: PModule.PPnlCtr, instanceId: integer, enabled: boolean)
---@param panelName string
---@param enabled boolean
function PModule.PPnlCtr:SetUITouchEnabled(panelName, enabled) end

function PModule.PPnlCtr:Debug2ShowPanelsOn() end

---@param cmp? fun(arg1: PModule.PnlData): boolean default nil
---@param destroyLater? boolean default true
---@param animOutId? integer default -1
---@param cb? fun() default nil
---@return boolean
function PModule.PPnlCtr:PanelOffAllFunc(cmp, destroyLater, animOutId, cb) end

---@param panelName? string default nil
---@param destroyLater? boolean default true
---@param animOutId? integer default -1
---@param cb? fun() default nil
---@return boolean
function PModule.PPnlCtr:PanelOffAll(panelName, destroyLater, animOutId, cb) end

---@param gid integer
---@param destroyLater? boolean default true
---@param animOutId? integer default -1
---@param cb? fun() default nil
---@return boolean
function PModule.PPnlCtr:PanelOffAllGid(gid, destroyLater, animOutId, cb) end

---@param gid integer
---@param destroyLater? boolean default true
---@param animOutId? integer default -1
---@param cb? fun() default nil
---@return boolean
function PModule.PPnlCtr:PanelOffAllExceptGid(gid, destroyLater, animOutId, cb) end

---@param panelNames string[]
---@param destroyLater? boolean default true
---@param animOutId? integer default -1
---@param cb? fun() default nil
---@return boolean
function PModule.PPnlCtr:PanelOffAllExcept(panelNames, destroyLater, animOutId, cb) end

---@param min integer
---@param max? integer default -999
---@return boolean
function PModule.PPnlCtr:PanelOffAllLayerId(min, max) end

---@param name string
---@param callback? fun(arg1: string) default nil
---@param resType? integer default 1
---@param preloads? any[] default nil
---@param preloadCb? fun(arg1: PModule.LoadIndicator) default nil
---@param types? any[] default nil
---@param scenePercentCb? fun(arg1: number) default nil
function PModule.PPnlCtr:PanelOnScene(name, callback, resType, preloads, preloadCb, types, scenePercentCb) end

---Record: `BpTipInnerData({field = value, ...})` makes one.
---@class PModule.BpTipInnerData
---@field title string
---@field content string
---@field spacing number
---@field contentSize integer
---@field btn1Str string
---@field btn2Str string
---@field res string
---@field showCloseBtn boolean
---@field cb fun(arg1: integer)
---@field cbUnderline fun(arg1: integer)
---@field colorUnderline string
---@field layerId integer
PModule.BpTipInnerData = {}
BpTipInnerData = PModule.BpTipInnerData

---Record: `UIBlackMaskItem({field = value, ...})` makes one.
---@class PModule.UIBlackMaskItem
---@field mask PModule.UIBlackMask
---@field oid string
PModule.UIBlackMaskItem = {}
UIBlackMaskItem = PModule.UIBlackMaskItem

---Node component.
---@class PModule.UIBlackMask: engine.Component
---@field maskImage engine.Image
PModule.UIBlackMask = {}
UIBlackMask = PModule.UIBlackMask

---@return PModule.UIBlackMaskItem[]
function PModule.UIBlackMask.activeMasks() end

function PModule.UIBlackMask.RefreshImages() end

---Node component.
---@class PModule.Bp_tipsgl1_inner: engine.Component
PModule.Bp_tipsgl1_inner = {}
Bp_tipsgl1_inner = PModule.Bp_tipsgl1_inner

---@overload fun(self: PModule.Bp_tipsgl1_inner, data: PModule.BpTipInnerData)
---@param data table
---@param callback fun(arg1: integer)
---@param underlineCb? fun(arg1: integer) default nil
function PModule.Bp_tipsgl1_inner:SetPnlData(data, callback, underlineCb) end

---Node component.
---@class PModule.Bp_policy_inner: engine.Component
---@field endCallback fun(arg1: integer, arg2: integer)
---@field ageIndex integer
PModule.Bp_policy_inner = {}
Bp_policy_inner = PModule.Bp_policy_inner

---@param callback fun(arg1: integer, arg2: integer)
function PModule.Bp_policy_inner:SetEndCallback(callback) end

---Node component.
---@class PModule.PointerEvtClick: engine.Component
PModule.PointerEvtClick = {}
PointerEvtClick = PModule.PointerEvtClick

---@param cb fun(arg1: engine.PointerEventData)
function PModule.PointerEvtClick:BindCallback(cb) end

---Static class: call `PGraphicAlgorithm.Name(...)`.
---@class PModule.PGraphicAlgorithm
PModule.PGraphicAlgorithm = {}
PGraphicAlgorithm = PModule.PGraphicAlgorithm

---@param v1 engine.Vector3
---@param v2 engine.Vector3
---@param v3 engine.Vector3
---@param v4 engine.Vector3
---@param p engine.Vector3
---@return boolean
function PModule.PGraphicAlgorithm.SameSide(v1, v2, v3, v4, p) end

---@param v1 engine.Vector3
---@param v2 engine.Vector3
---@param v3 engine.Vector3
---@param v4 engine.Vector3
---@param p engine.Vector3
---@return boolean
function PModule.PGraphicAlgorithm.PointInTetrahedron(v1, v2, v3, v4, p) end

---@param a engine.Vector3
---@param b engine.Vector3
---@param c engine.Vector3
---@param d engine.Vector3
---@return integer
function PModule.PGraphicAlgorithm.SignedVolume(a, b, c, d) end

---@param q1 engine.Vector3
---@param q2 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param edge? integer in and out: also returned
---@return boolean, integer
function PModule.PGraphicAlgorithm.LineIntersectTri_Check(q1, q2, p1, p2, p3, edge) end

---@param q1 engine.Vector3
---@param q2 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param ret? engine.Vector3 in and out: also returned
---@param t? number in and out: also returned
---@param u? number in and out: also returned
---@param v? number in and out: also returned
---@param n? engine.Vector3 in and out: also returned
---@return boolean, engine.Vector3, number, number, number, engine.Vector3
function PModule.PGraphicAlgorithm.LineIntersectTri_Points(q1, q2, p1, p2, p3, ret, t, u, v, n) end

---@param r engine.Ray
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param ret? engine.Vector3 in and out: also returned
---@param t? number in and out: also returned
---@param u? number in and out: also returned
---@param v? number in and out: also returned
---@param n? engine.Vector3 in and out: also returned
---@return boolean, engine.Vector3, number, number, number, engine.Vector3
function PModule.PGraphicAlgorithm.LineIntersectTri_Ray(r, p1, p2, p3, ret, t, u, v, n) end

---@param c engine.Vector3
---@param p engine.Vector3
---@param q engine.Vector3
---@return integer
function PModule.PGraphicAlgorithm.CrossProduct_2D(c, p, q) end

---@param q1 engine.Vector3
---@param q2 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@return engine.Vector3
function PModule.PGraphicAlgorithm.LineIntersect_2D(q1, q2, p1, p2) end

---@param q1 engine.Vector3
---@param q2 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param ret1? engine.Vector3 in and out: also returned
---@param ret2? engine.Vector3 in and out: also returned
---@param type? integer in and out: also returned
---@return boolean, engine.Vector3, engine.Vector3, integer
function PModule.PGraphicAlgorithm.LineIntersectTri_2D(q1, q2, p1, p2, p3, ret1, ret2, type) end

---@param q1 engine.Vector3
---@param q2 engine.Vector3
---@param p1 engine.Vector3
---@param p2 engine.Vector3
---@param p3 engine.Vector3
---@param points? engine.Vector3[] in and out: also returned
---@return boolean, engine.Vector3[]
function PModule.PGraphicAlgorithm.LineIntersectTri_2D_Split(q1, q2, p1, p2, p3, points) end

---Record.
---@class PModule.TileConfig
PModule.TileConfig = {}
TileConfig = PModule.TileConfig

---Interface.
---@class PModule.IMetrics
---@field MeshName string read-only
---@field EdgeNum integer
---@field RadiusOut number
---@field RadiusIn number
---@field VerticsArr engine.Vector3[]
PModule.IMetrics = {}
IMetrics = PModule.IMetrics

---@param r number
function PModule.IMetrics:Init(r) end

---@param r number
function PModule.IMetrics:InitRadiusOut(r) end

---@param r number
function PModule.IMetrics:InitRadiusIn(r) end

function PModule.IMetrics:InitVerticsArr() end

function PModule.IMetrics:InitCellDt() end

---@param x integer
---@param y integer
---@return engine.Vector3
function PModule.IMetrics:GetPositon(x, y) end

---@param config PModule.TileConfig
---@return engine.Node
function PModule.IMetrics:CreateTile(config) end

---Class: `Metrics({field = value, ...})` makes one.
---@class PModule.Metrics
---@field cellDtRight engine.Vector2
---@field cellDtBottom engine.Vector2
---@field MeshName string read-only
---@field EdgeNum integer
---@field RadiusOut number
---@field RadiusIn number
---@field VerticsArr engine.Vector3[]
PModule.Metrics = {}
Metrics = PModule.Metrics

---@param r number
---@return PModule.Metrics
function PModule.Metrics.New(r) end

---@param r number
function PModule.Metrics:Init(r) end

---@param r number
function PModule.Metrics:InitRadiusOut(r) end

---@param r number
function PModule.Metrics:InitRadiusIn(r) end

function PModule.Metrics:InitVerticsArr() end

function PModule.Metrics:InitCellDt() end

---@param x integer
---@param y integer
---@return engine.Vector3
function PModule.Metrics:GetPositon(x, y) end

---@param config PModule.TileConfig
---@return engine.Node
function PModule.Metrics:CreateTile(config) end

---Class: `Metrics4_0({field = value, ...})` makes one.
---@class PModule.Metrics4_0: PModule.Metrics
PModule.Metrics4_0 = {}
Metrics4_0 = PModule.Metrics4_0

---@param radiusOut number
---@return PModule.Metrics4_0
function PModule.Metrics4_0.New(radiusOut) end

---Class: `Metrics4_90({field = value, ...})` makes one.
---@class PModule.Metrics4_90: PModule.Metrics
PModule.Metrics4_90 = {}
Metrics4_90 = PModule.Metrics4_90

---@param radiusOut number
---@return PModule.Metrics4_90
function PModule.Metrics4_90.New(radiusOut) end

---Class: `Metrics6_0({field = value, ...})` makes one.
---@class PModule.Metrics6_0: PModule.Metrics
PModule.Metrics6_0 = {}
Metrics6_0 = PModule.Metrics6_0

---@param radiusOut number
---@return PModule.Metrics6_0
function PModule.Metrics6_0.New(radiusOut) end

---Class: `Metrics6_90({field = value, ...})` makes one.
---@class PModule.Metrics6_90: PModule.Metrics
PModule.Metrics6_90 = {}
Metrics6_90 = PModule.Metrics6_90

---@param radiusOut number
---@return PModule.Metrics6_90
function PModule.Metrics6_90.New(radiusOut) end

---Node component.
---@class PModule.SlgMapCtr: engine.Component
---@field metricsType integer
---@field radius integer
---@field mapSize engine.Vector2
---@field metricsCtr PModule.IMetrics
---@field showOutline boolean
---@field tileMat engine.Material
---@field outlineMat engine.Material
PModule.SlgMapCtr = {}
SlgMapCtr = PModule.SlgMapCtr

---Node component.
---@class PModule.BigMapResNode: engine.Component
---@field resDic table
---@field resStateDic table
---@field goList engine.Node[]
---@field stateList integer[]
---@field keyList integer[]
PModule.BigMapResNode = {}
BigMapResNode = PModule.BigMapResNode

---@param gridId integer
---@param state integer
function PModule.BigMapResNode:SetResState(gridId, state) end

---Node component.
---@class PModule.ProceduralMesh: engine.Component
---@field mesh engine.Mesh
PModule.ProceduralMesh = {}
ProceduralMesh = PModule.ProceduralMesh

---@param locations engine.Vector2[]
function PModule.ProceduralMesh:UpdateMesh(locations) end

---Node component.
---@class PModule.ConvertToRegularMesh: engine.Component
PModule.ConvertToRegularMesh = {}
ConvertToRegularMesh = PModule.ConvertToRegularMesh

function PModule.ConvertToRegularMesh:Convert() end

---Record.
---@class PModule.Pos
PModule.Pos = {}
Pos = PModule.Pos

---Record.
---@class PModule.GridDataJson
PModule.GridDataJson = {}
GridDataJson = PModule.GridDataJson

---Record.
---@class PModule.MatDataJson
PModule.MatDataJson = {}
MatDataJson = PModule.MatDataJson

---Record.
---@class PModule.BuildingDataJson
PModule.BuildingDataJson = {}
BuildingDataJson = PModule.BuildingDataJson

---Record.
---@class PModule.MountainDataJson
PModule.MountainDataJson = {}
MountainDataJson = PModule.MountainDataJson

---Record.
---@class PModule.BlockDataJson
PModule.BlockDataJson = {}
BlockDataJson = PModule.BlockDataJson

---Record.
---@class PModule.MapDataJson
PModule.MapDataJson = {}
MapDataJson = PModule.MapDataJson

---Class: `MultithreadingJson({field = value, ...})` makes one.
---@class PModule.MultithreadingJson
---@field taskLimit integer
PModule.MultithreadingJson = {}
MultithreadingJson = PModule.MultithreadingJson

---@param blockId string
function PModule.MultithreadingJson:JsonToMapDataAsync(blockId) end

---Static class: call `ScriptableRendererExt.Name(...)`.
---@class PModule.ScriptableRendererExt
---@field ssao engine.RendererFeature read-only
---@field ssaoEnabled boolean
---@field ssaoRadius number
---@field ssaoIntensity number
---@field ssaoDirectLightingStrength number
---@field decals engine.RendererFeature read-only
---@field decalsMaxDrawDistance number
PModule.ScriptableRendererExt = {}
ScriptableRendererExt = PModule.ScriptableRendererExt

---@param typeName string
---@return engine.RendererFeature
function PModule.ScriptableRendererExt.GetRendererFeature(typeName) end

---@param featureName string
---@param isActive boolean
---@return boolean
function PModule.ScriptableRendererExt.SetRendererFeatureActive(featureName, isActive) end

---Node component.
---@class PModule.RenderfeatureBdl: engine.Component
---@field featureNames string[]
PModule.RenderfeatureBdl = {}
RenderfeatureBdl = PModule.RenderfeatureBdl

---Class: `OutlineMeshesInLayerFeature({field = value, ...})` makes one.
---@class PModule.OutlineMeshesInLayerFeature: engine.RendererFeature
---@field settings PModule.OutlineMeshesInLayerFeature.ObjectOutlineSettings
---@field stencilBufferID integer read-only
---@field silhouetteBufferID integer read-only
---@field nearestPointID integer read-only
---@field nearestPointPingPongID integer read-only
---@field outlineColorID integer read-only
---@field outlineWidthID integer read-only
---@field stepWidthID integer read-only
---@field axisWidthID integer read-only
PModule.OutlineMeshesInLayerFeature = {}
OutlineMeshesInLayerFeature = PModule.OutlineMeshesInLayerFeature

function PModule.OutlineMeshesInLayerFeature:Create() end

---Node component.
---@class PModule.InstancedSpriteRenderer: engine.Component
---@field quadMesh engine.Mesh
---@field mat engine.Material
PModule.InstancedSpriteRenderer = {}
InstancedSpriteRenderer = PModule.InstancedSpriteRenderer

function PModule.InstancedSpriteRenderer:ApplySprite() end

---Node component.
---@class PModule.GPUInstance: engine.Component
---@field template engine.Node
---@field instanceCount integer
---@field range number
PModule.GPUInstance = {}
GPUInstance = PModule.GPUInstance

---Node component.
---@class PModule.DynamicBatchCombine: engine.Component
---@field template engine.Node
PModule.DynamicBatchCombine = {}
DynamicBatchCombine = PModule.DynamicBatchCombine

---Enumeration: integer values, read-only.
---@enum PModule.FillDirection
PModule.FillDirection = {
    Right = 0,
    Left = 1,
    Up = 2,
    Down = 3,
}
FillDirection = PModule.FillDirection

---Node component.
---@class PModule.SlicedFilledImage: engine.Graphic
---@field sprite engine.Sprite
---@field overrideSprite engine.Sprite
---@field fillDirection PModule.FillDirection
---@field fillAmount number
---@field fillCenter boolean
---@field pixelsPerUnitMultiplier number
---@field pixelsPerUnit number read-only
---@field hasBorder boolean read-only
---@field mainTexture engine.Texture read-only
---@field alphaHitTestMinimumThreshold number
PModule.SlicedFilledImage = {}
SlicedFilledImage = PModule.SlicedFilledImage

---Record: `PButtonConfig({field = value, ...})` makes one.
---@class PModule.PButtonConfig
---@field pButtonType integer
---@field dragDirection integer
---@field longPressTime number
---@field dragDistance number
---@field passThrough boolean
PModule.PButtonConfig = {}
PButtonConfig = PModule.PButtonConfig

---Asset type.
---@class PModule.TMPCfg
---@field fontArr engine.Font[]
---@field matArr engine.Material[]
---@field spriteArr engine.RichTextSpriteAsset[]
PModule.TMPCfg = {}
TMPCfg = PModule.TMPCfg

---Record: `PButtonClickItem({field = value, ...})` makes one.
---@class PModule.PButtonClickItem
---@field fileName string
---@field unique boolean
---@field audioKey string
---@field loop boolean
---@field delay number
PModule.PButtonClickItem = {}
PButtonClickItem = PModule.PButtonClickItem

---Node component.
---@class PModule.PButtonClick: engine.Component
---@field clickItem PModule.PButtonClickItem
---@field opType integer
PModule.PButtonClick = {}
PButtonClick = PModule.PButtonClick

function PModule.PButtonClick:ButtonClick() end

---@param value boolean
function PModule.PButtonClick:ToggleChanged(value) end

---@param index integer
function PModule.PButtonClick:DropdownChanged(index) end

---Enumeration: integer values, read-only.
---@enum PModule.PButtonType
PModule.PButtonType = {
    None = 0,
    Press = 1,
    Click = 2,
    Drag = 4,
    LongPress = 8,
    DragOrdinary = 16,
}
PButtonType = PModule.PButtonType

---Enumeration: integer values, read-only.
---@enum PModule.PButtonEvtType
PModule.PButtonEvtType = {
    None = 0,
    Press = 1,
    Click = 2,
    ClickCancel = 3,
    Drag = 4,
    DragStart = 5,
    DragEnd = 6,
    LongPress = 8,
    DragOrdinary = 16,
    DragStartOrdinary = 17,
    DragEndOrdinary = 18,
}
PButtonEvtType = PModule.PButtonEvtType

---Enumeration: integer values, read-only.
---@enum PModule.PButtonDragDirection
PModule.PButtonDragDirection = {
    Horizontal = 1,
    Vertical = 2,
}
PButtonDragDirection = PModule.PButtonDragDirection

---Node component.
---@class PModule.PButton: engine.Button
---@field LongPressTime number
---@field ButtonType integer
---@field DragDirection integer
---@field DragDistance number
---@field BtnEvt fun(arg1: integer, arg2: engine.Node, arg3: engine.PointerEventData, arg4: integer, arg5: integer)
---@field PassThrough boolean
---@field PassThroughAreas engine.Vector4[]
---@field TouchAreas engine.Vector4[]
---@field CanTouchAreaOut boolean
PModule.PButton = {}
PButton = PModule.PButton

---@param x number
---@param y number
---@param w number
---@param h number
---@param isWorld boolean
function PModule.PButton:AddTouchArea(x, y, w, h, isWorld) end

function PModule.PButton:ClearTouchAreas() end

---@param x number
---@param y number
---@param w number
---@param h number
---@param isWorldPos boolean
function PModule.PButton:AddPassThrough(x, y, w, h, isWorldPos) end

function PModule.PButton:ClearPassThroughAreas() end

---Static class: call `MLangCfg.Name(...)`.
---@class PModule.MLangCfg
---@field langCfg table read-only
PModule.MLangCfg = {}
MLangCfg = PModule.MLangCfg

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PMLangCtr", true)` and call its methods with `:`.
---@class PModule.PMLangCtr: PModule.PSlt
---@field langKey string
---@field langId integer
---@field replyBox any[]
---@field localData table read-only
PModule.PMLangCtr = {}
PMLangCtr = PModule.PMLangCtr

function PModule.PMLangCtr:OnInitSlt() end

function PModule.PMLangCtr:OnDestroySlt() end

function PModule.PMLangCtr:InitLang() end

---@param langId1 integer
---@param langKey1? string default ""
function PModule.PMLangCtr:ChangeLangId(langId1, langKey1) end

---@param resType? integer default 2
---@return string
function PModule.PMLangCtr:GetLangKey(resType) end

---@return string
function PModule.PMLangCtr:GetLangKeyOuter() end

---@param resType? integer default 2
---@return integer
function PModule.PMLangCtr:GetLangId(resType) end

---@return string
function PModule.PMLangCtr:GetLangIdOuter() end

---@param listName string
---@param id string
---@param resType? integer default 3
---@param args? string[] default nil
---@return string
function PModule.PMLangCtr:GetText(listName, id, resType, args) end

---@param listName string
---@param id string
---@param args? string[] default nil
---@return string
function PModule.PMLangCtr:GetTextInner(listName, id, args) end

---@param listName string
---@param id string
---@param args? string[] default nil
---@return string
function PModule.PMLangCtr:GetTextOuter(listName, id, args) end

---@param listName string
---@return any
function PModule.PMLangCtr:GetLocalData(listName) end

---@param str string
---@param resType? integer default 2
---@return string
function PModule.PMLangCtr:GetTextSplit(str, resType) end

---@param str string
---@param resType? integer default 2
---@param args? string[] default nil
---@return string
function PModule.PMLangCtr:GetTextSplitByArgs(str, resType, args) end

---@param fileName string
---@return string[]
function PModule.PMLangCtr:GetLoginTips(fileName) end

---@param tr engine.Node
---@param nodeName string
---@param listName string
---@param id string
---@param resType? integer default 3
---@param args? string[] default nil
---@return boolean
function PModule.PMLangCtr:ChangeText(tr, nodeName, listName, id, resType, args) end

---@param tr engine.Node
---@param nodeName string
---@param listName string
---@param id string
---@param resType? integer default 3
---@param args? string[] default nil
---@return boolean
function PModule.PMLangCtr:ChangeTextTmp(tr, nodeName, listName, id, resType, args) end

---@param tr engine.Node
---@param nodeName string
---@param str string
---@param resType? integer default 2
---@return boolean
function PModule.PMLangCtr:ChangeTextSplit(tr, nodeName, str, resType) end

---@param tr engine.Node
---@param str string
---@param resType? integer default 2
---@param args? string[] default nil
---@return boolean
function PModule.PMLangCtr:ChangeTextSplitByArgs(tr, str, resType, args) end

---@overload fun(self: PModule.PMLangCtr, tr: engine.Node, nodeName: string, fileName: string, resType?: integer, suffix?: string, resize?: boolean)
---@param img engine.Image
---@param fileName string
---@param resType? integer default 3
---@param suffix? string default ""
---@param resize? boolean default true
function PModule.PMLangCtr:ChangeImage(img, fileName, resType, suffix, resize) end

---@param tr engine.Node
---@param nodeName string
---@param imgName1 string
---@param imgName2? string default ""
---@param imgName3? string default ""
---@param resType? integer default 3
---@param suffix? string default ""
function PModule.PMLangCtr:ChangeBtnImg(tr, nodeName, imgName1, imgName2, imgName3, resType, suffix) end

---@param tr engine.Node
---@param nodeName string
---@param audioName string
---@param resType? integer default 2
function PModule.PMLangCtr:ChangeAudio(tr, nodeName, audioName, resType) end

---@param resName string
---@param resType? integer default 2
---@return string
function PModule.PMLangCtr:GetResName(resName, resType) end

---@param pnlName string
---@param nodeName string
---@return PModule.PMLangBdl
function PModule.PMLangCtr:GetMLangBdl(pnlName, nodeName) end

---@overload fun(self: PModule.PMLangCtr, pnlName: string, nodeName: string, itemName: string, tr: engine.Node): boolean
---@param bdl PModule.PMLangBdl
---@param itemName string
---@param tr engine.Node
---@return boolean
function PModule.PMLangCtr:Bind2MLangBdl(bdl, itemName, tr) end

---Node component.
---@class PModule.PMLangBdl: PModule.PNodeBdlBase
---@field injections PModule.Injection[]
PModule.PMLangBdl = {}
PMLangBdl = PModule.PMLangBdl

function PModule.PMLangBdl:InitLang() end

---@param nname string
---@param nid integer
---@param args any[]
function PModule.PMLangBdl:OnChangeLangId(nname, nid, args) end

---@param v PModule.Injection
function PModule.PMLangBdl:ChangeText(v) end

---@param v PModule.Injection
function PModule.PMLangBdl:ChangeImage(v) end

---@param v PModule.Injection
function PModule.PMLangBdl:ChangeBtnImg(v) end

---@param v PModule.Injection
function PModule.PMLangBdl:ChangeTextSplit(v) end

---@param v PModule.Injection
function PModule.PMLangBdl:ChangeAudio(v) end

---@param itemName string
---@param tr engine.Node
---@return boolean
function PModule.PMLangBdl:Bind2MLangBdl(itemName, tr) end

---@param itemName string
---@param tr engine.Node
---@return boolean
function PModule.PMLangBdl:Unbind2MLangBdl(itemName, tr) end

---Static class: call `SensitiveWordsLibrary.Name(...)`.
---@class PModule.SensitiveWordsLibrary
---@field treeRoot PModule.SensitiveWordsLibrary.TreeNode read-only
PModule.SensitiveWordsLibrary = {}
SensitiveWordsLibrary = PModule.SensitiveWordsLibrary

function PModule.SensitiveWordsLibrary.SetSensitiveWordsLibrary() end

---@param text string
---@return integer[]
function PModule.SensitiveWordsLibrary.CheckWord(text) end

---@param word string in and out: also returned
---@param replaceChar any
---@return boolean, string
function PModule.SensitiveWordsLibrary.CheckSensitiveWord(word, replaceChar) end

---Static class: call `RecycScrollEnum.Name(...)`.
---@class PModule.RecycScrollEnum
PModule.RecycScrollEnum = {}
RecycScrollEnum = PModule.RecycScrollEnum

---Record: `RectPadding({field = value, ...})` makes one.
---@class PModule.RectPadding
---@field left integer
---@field right integer
---@field top integer
---@field bottom integer
PModule.RectPadding = {}
RectPadding = PModule.RectPadding

---Record: `LayoutInfo({field = value, ...})` makes one.
---@class PModule.LayoutInfo
---@field LayoutType PModule.RecycScrollEnum.LayoutType read-only
---@field Padding PModule.RectPadding read-only
---@field Spacing number read-only
---@field VerticalChildAlignment PModule.RecycScrollEnum.VerticalChildAlignment read-only
---@field HorizontalChildAlignment PModule.RecycScrollEnum.HorizontalChildAlignment read-only
---@field GridSpacing engine.Vector2 read-only
---@field GridXy engine.Vector2 read-only
PModule.LayoutInfo = {}
LayoutInfo = PModule.LayoutInfo

---@param layoutType PModule.RecycScrollEnum.LayoutType
---@param padding PModule.RectPadding
---@param spacing number
---@param gridXy engine.Vector2
---@param gridSpacing engine.Vector2
---@param vChildAlignment PModule.RecycScrollEnum.VerticalChildAlignment
---@param hChildAlignment PModule.RecycScrollEnum.HorizontalChildAlignment
---@return PModule.LayoutInfo
function PModule.LayoutInfo.New(layoutType, padding, spacing, gridXy, gridSpacing, vChildAlignment, hChildAlignment) end

---Record: `DynamicInfo({field = value, ...})` makes one.
---@class PModule.DynamicInfo
---@field transformName string
---@field transformParentName string
---@field valueKey string
---@field lengthLimit number
---@field paddingLeft number
---@field paddingRight number
---@field paddingTop number
---@field paddingBottom number
PModule.DynamicInfo = {}
DynamicInfo = PModule.DynamicInfo

---Record: `DynamicSetInfo({field = value, ...})` makes one.
---@class PModule.DynamicSetInfo
---@field TextFinalSize engine.Vector2
---@field FinalParentSize engine.Vector2
---@field TextAnchoredPos engine.Vector2
---@field Result engine.Vector2
---@field Info PModule.DynamicInfo
PModule.DynamicSetInfo = {}
DynamicSetInfo = PModule.DynamicSetInfo

---@param textFinalSize engine.Vector2
---@param finalParentSize engine.Vector2
---@param textAnchoredPos engine.Vector2
---@param result engine.Vector2
---@param info PModule.DynamicInfo
function PModule.DynamicSetInfo:SetValues(textFinalSize, finalParentSize, textAnchoredPos, result, info) end

---Record: `RectInfo({field = value, ...})` makes one.
---@class PModule.RectInfo
---@field Pos0 engine.Vector2 read-only
---@field Pos1 engine.Vector2 read-only
---@field Pos2 engine.Vector2 read-only
---@field Pos3 engine.Vector2 read-only
PModule.RectInfo = {}
RectInfo = PModule.RectInfo

---@param pos0 engine.Vector2
---@param pos1 engine.Vector2
---@param pos2 engine.Vector2
---@param pos3 engine.Vector2
---@return PModule.RectInfo
function PModule.RectInfo.New(pos0, pos1, pos2, pos3) end

---Class.
---@class PModule.RecycScrollItem
PModule.RecycScrollItem = {}
RecycScrollItem = PModule.RecycScrollItem

---@return engine.Node
function PModule.RecycScrollItem:GetTransform() end

---@return engine.RectTransform
function PModule.RecycScrollItem:GetRectTransform() end

---@return string
function PModule.RecycScrollItem:GetItemType() end

---Class.
---@class PModule.RecycPoolManager
---@field isSingle boolean
---@field SingleKey string read-only
---@field TitleKey string read-only
PModule.RecycPoolManager = {}
RecycPoolManager = PModule.RecycPoolManager

---@param originTransformList engine.RectTransform[]
---@param titleTransform engine.RectTransform
---@param direction PModule.RecycScrollEnum.DirectionType
---@return PModule.RecycPoolManager
function PModule.RecycPoolManager.New(originTransformList, titleTransform, direction) end

---@param name string
---@return PModule.RecycScrollItem
function PModule.RecycPoolManager:GetItem(name) end

---@param item PModule.RecycScrollItem
function PModule.RecycPoolManager:InsertActivePoolFront(item) end

---@param item PModule.RecycScrollItem
function PModule.RecycPoolManager:InsertActivePoolRear(item) end

---@return boolean
function PModule.RecycPoolManager:PopActivePoolFrontAndRecyc() end

---@return boolean
function PModule.RecycPoolManager:PopActivePoolRearAndRecyc() end

---@return PModule.RecycScrollItem
function PModule.RecycPoolManager:PopRearAndGet() end

---@return PModule.RecycScrollItem
function PModule.RecycPoolManager:GetFrontItem() end

---@return PModule.RecycScrollItem
function PModule.RecycPoolManager:GetRearItem() end

---@param i integer
---@return PModule.RecycScrollItem
function PModule.RecycPoolManager:GetByIndex(i) end

function PModule.RecycPoolManager:RecycleAll() end

---@return boolean
function PModule.RecycPoolManager:ActivePoolIsEmpty() end

---@param item PModule.RecycScrollItem
function PModule.RecycPoolManager:PushItemToRecovered(item) end

---@param name string
---@return engine.Vector2
function PModule.RecycPoolManager:GetItemInfo(name) end

---@param name string
---@return engine.RectTransform
function PModule.RecycPoolManager:CheckItem(name) end

---Class.
---@class PModule.RecycLayoutBase
---@field contentSize engine.Vector2 read-only
---@field poolManager PModule.RecycPoolManager read-only
---@field TitleKey string read-only
---@field SingleKey string read-only
PModule.RecycLayoutBase = {}
RecycLayoutBase = PModule.RecycLayoutBase

---@param index integer
---@return engine.Vector2
function PModule.RecycLayoutBase:GetLocalPos(index) end

---@param index integer
---@return PModule.DynamicSetInfo
function PModule.RecycLayoutBase:GetDynamicSetInfoByIndex(index) end

---@param index integer
---@return engine.Vector2
function PModule.RecycLayoutBase:GetSizeByIndex(index) end

---Class.
---@class PModule.RecycVerticalLayout: PModule.RecycLayoutBase
PModule.RecycVerticalLayout = {}
RecycVerticalLayout = PModule.RecycVerticalLayout

---Class.
---@class PModule.RecycHorizontalLayout: PModule.RecycLayoutBase
PModule.RecycHorizontalLayout = {}
RecycHorizontalLayout = PModule.RecycHorizontalLayout

---Class.
---@class PModule.RecycGridLayout: PModule.RecycLayoutBase
PModule.RecycGridLayout = {}
RecycGridLayout = PModule.RecycGridLayout

---Class.
---@class PModule.LayoutManager
---@field poolManger PModule.RecycPoolManager read-only
PModule.LayoutManager = {}
LayoutManager = PModule.LayoutManager

---@param layoutInfo PModule.LayoutInfo
---@param content engine.RectTransform
---@param sourceData PModule.LuaTable
---@param poolManger PModule.RecycPoolManager
---@param dir PModule.RecycScrollEnum.DirectionType
---@param dynamicSize boolean
---@param dynamicInfo PModule.DynamicInfo[]
---@return PModule.LayoutManager
function PModule.LayoutManager.New(layoutInfo, content, sourceData, poolManger, dir, dynamicSize, dynamicInfo) end

---@return PModule.RecycLayoutBase
function PModule.LayoutManager:GetRecycleLayout() end

---Static class: call `RecycScrollTool.Name(...)`.
---@class PModule.RecycScrollTool
PModule.RecycScrollTool = {}
RecycScrollTool = PModule.RecycScrollTool

---@overload fun(rectInfo: PModule.RectInfo, t: PModule.RectInfo): boolean
---@param rectInfo PModule.RectInfo
---@param t engine.RectTransform
---@return boolean
function PModule.RecycScrollTool.IsOverLap(rectInfo, t) end

---@param settings engine.Text
---@return number
function PModule.RecycScrollTool.GetPixelsPerUnit(settings) end

---@param bigger engine.RectTransform
---@param smaller engine.RectTransform
---@return boolean
function PModule.RecycScrollTool.IsCover(bigger, smaller) end

---@param t engine.Node
---@param table PModule.LuaTable
---@param dynamicInfos PModule.DynamicInfo[]
---@param dynamicSetInfo? PModule.DynamicSetInfo in and out: also returned
---@return engine.Vector2, PModule.DynamicSetInfo
function PModule.RecycScrollTool.GetVerDynItemSize(t, table, dynamicInfos, dynamicSetInfo) end

---@param dynamicSetInfo PModule.DynamicSetInfo
---@param t engine.Node
function PModule.RecycScrollTool.SetDynItem(dynamicSetInfo, t) end

---Class.
---@class PModule.RecycleScrollSys
PModule.RecycleScrollSys = {}
RecycleScrollSys = PModule.RecycleScrollSys

---@return any[]
function PModule.RecycleScrollSys:GetCrtRange() end

---@param i integer
---@return engine.Node
function PModule.RecycleScrollSys:GetTrByIndex(i) end

---@return number
function PModule.RecycleScrollSys:GetStartPos() end

---@param index integer
---@return number
function PModule.RecycleScrollSys:LocateByLuaIndex(index) end

---@param dynRect boolean
function PModule.RecycleScrollSys:SetDynViewRect(dynRect) end

---Class.
---@class PModule.VerticalRecycScrollSys: PModule.RecycleScrollSys
PModule.VerticalRecycScrollSys = {}
VerticalRecycScrollSys = PModule.VerticalRecycScrollSys

---Class.
---@class PModule.HorizontalRecycScrollSys: PModule.RecycleScrollSys
PModule.HorizontalRecycScrollSys = {}
HorizontalRecycScrollSys = PModule.HorizontalRecycScrollSys

---Node component.
---@class PModule.RecyclableScrollRect: engine.ScrollView
---@field overlapByLocal boolean
---@field direction PModule.RecycScrollEnum.DirectionType
---@field layout PModule.RecycScrollEnum.LayoutType
---@field padding PModule.RectPadding
---@field verticalChildAlignment PModule.RecycScrollEnum.VerticalChildAlignment
---@field horizontalChildAlignment PModule.RecycScrollEnum.HorizontalChildAlignment
---@field gridXy engine.Vector2
---@field spacing number
---@field gridSpacing engine.Vector2
---@field verticalStartPos PModule.RecycScrollEnum.VerticalStartPos
---@field horizontalStartPos PModule.RecycScrollEnum.HorizontalStartPos
---@field originTransformList engine.RectTransform[]
---@field titleTransform engine.RectTransform
---@field dynamicSize boolean
---@field dynamicInfo PModule.DynamicInfo[]
---@field scrollSys PModule.RecycleScrollSys read-only
---@field luaIndex integer read-only
PModule.RecyclableScrollRect = {}
RecyclableScrollRect = PModule.RecyclableScrollRect

---@param sourceData PModule.LuaTable
---@param setValue function
---@param luaIndex? integer default 0
function PModule.RecyclableScrollRect:SetSourceData(sourceData, setValue, luaIndex) end

---@param table PModule.LuaTable
---@param index? integer default 0
function PModule.RecyclableScrollRect:Insert(table, index) end

---@param index integer
function PModule.RecyclableScrollRect:Delete(index) end

---@param table PModule.LuaTable
---@param index integer
function PModule.RecyclableScrollRect:Change(table, index) end

---@param index integer
---@param time? number default 0.0
function PModule.RecyclableScrollRect:LocateByLuaIndex(index, time) end

---@param value number
function PModule.RecyclableScrollRect:LocateByNormalize(value) end

---@param value number
---@param time number
function PModule.RecyclableScrollRect:LocateByNormalizeAnim(value, time) end

---@return any[]
function PModule.RecyclableScrollRect:GetCrtRange() end

---@param index integer
---@return engine.Node
function PModule.RecyclableScrollRect:GetTrByIndex(index) end

---@param valueChangeFun function
function PModule.RecyclableScrollRect:AddValueChangedCb(valueChangeFun) end

---@param dynRect boolean
function PModule.RecyclableScrollRect:SetDynViewRect(dynRect) end

function PModule.RecyclableScrollRect:Test() end

---Enumeration: integer values, read-only.
---@enum PModule.NestedAxis
PModule.NestedAxis = {
    Horizontal = 0,
    Vertical = 1,
}
NestedAxis = PModule.NestedAxis

---Node component.
---@class PModule.ScrollRectNested: engine.ScrollView
---@field outer PModule.ScrollRectNested read-only
---@field ownAxis PModule.NestedAxis read-only
---@field dragAxis PModule.NestedAxis read-only
PModule.ScrollRectNested = {}
ScrollRectNested = PModule.ScrollRectNested

---Class.
---@class PModule.PScrollViewCell
---@field idx integer
---@field reuseKey string
---@field pos engine.Vector2
---@field tr engine.RectTransform
---@field child engine.Node
PModule.PScrollViewCell = {}
PScrollViewCell = PModule.PScrollViewCell

---@param idx integer
---@param reuseKey string
---@param parent engine.Node
---@param child engine.Node
---@param size engine.Vector2
---@return PModule.PScrollViewCell
function PModule.PScrollViewCell.New(idx, reuseKey, parent, child, size) end

---@param x number
---@param y number
function PModule.PScrollViewCell:SetPos(x, y) end

---@param w number
---@param h number
function PModule.PScrollViewCell:SetSize(w, h) end

---Node component.
---@class PModule.PScrollView: PModule.PNodeBdlBase
---@field contentTr engine.RectTransform
---@field viewSize engine.Vector2
---@field reuse boolean
---@field sameCellSize boolean
---@field maxNum integer
---@field cellSize engine.Vector2
---@field margin engine.Vector4
---@field padding engine.Vector2
---@field direction integer
---@field rowColNum integer
---@field CbCellSize fun(arg1: integer): engine.Vector2
---@field CbCellCreate fun(arg1: integer): engine.Node
---@field cellsData PModule.PScrollViewCell[] read-only
PModule.PScrollView = {}
PScrollView = PModule.PScrollView

---@param parent engine.Node
---@param size engine.Vector2
---@param localPos engine.Vector3
---@param content? engine.RectTransform in and out: also returned
---@return PModule.PScrollView, engine.RectTransform
function PModule.PScrollView.CreateSv(parent, size, localPos, content) end

---@overload fun(self: PModule.PScrollView, sizes: engine.Vector2[], dir: integer, rcNum: integer)
---@param num integer
---@param size engine.Vector2
---@param dir integer
---@param rcNum integer
function PModule.PScrollView:SetCellsData(num, size, dir, rcNum) end

function PModule.PScrollView:UpdateView() end

---@param key string
---@param cell PModule.PScrollViewCell
function PModule.PScrollView:ReusePush(key, cell) end

---@param key string
---@return PModule.PScrollViewCell
function PModule.PScrollView:ReusePop(key) end

---@param idx integer
---@param reuseKey string
---@return PModule.PScrollViewCell
function PModule.PScrollView:PScrollViewCellCreate(idx, reuseKey) end

---@param key string
---@param size engine.Vector2
---@return engine.Node
function PModule.PScrollView:GetCell(key, size) end

function PModule.PScrollView:OnAdd() end

function PModule.PScrollView:OnRemove() end

---Node component.
---@class PModule.RectMaskImage: engine.Image
---@field MaskTop number
---@field MaskBottom number
---@field MaskLeft number
---@field MaskRight number
---@field LeanHorizontal number
---@field LeanVertical number
---@field FadeOut number
---@field ScrollX number
---@field ScrollY number
---@field Radius integer
---@field Smoothness integer
---@field m_MaskTop number
---@field m_MaskBottom number
---@field m_MaskLeft number
---@field m_MaskRight number
---@field m_LeanHorizontal number
---@field m_LeanVertical number
---@field m_FadeOut number
---@field m_ScrollX number
---@field m_ScrollY number
---@field m_Radius integer
---@field m_Smoothness integer
---@field m_SupportNoneSprite boolean
PModule.RectMaskImage = {}
RectMaskImage = PModule.RectMaskImage

---@param tblr engine.Vector4
function PModule.RectMaskImage:Mask(tblr) end

---@param xy engine.Vector2
function PModule.RectMaskImage:Scroll(xy) end

---@param sideLength number
function PModule.RectMaskImage:SetSquareThumbnail(sideLength) end

---Node component.
---@class PModule.PolygonImage: engine.Image
---@field Count integer
---@field Center engine.Vector2
---@field Radius number
---@field FadeOut number
---@field Angle number
---@field m_Count integer
---@field m_Center engine.Vector2
---@field m_Radius number
---@field m_FadeOut number
---@field m_Angle number
---@field m_ModifierRadius number[]
---@field m_ModifierColors engine.Color[]
---@field m_ModifierPoints engine.Vector2[]
PModule.PolygonImage = {}
PolygonImage = PModule.PolygonImage

---Node component.
---@class PModule.PSoftMaskBase: engine.Component
---@field MaskArea engine.RectTransform
---@field AlphaMask engine.Texture
---@field IsStatic boolean
---@field CutOff number
---@field HardBlend boolean
---@field FlipAlphaMask boolean
---@field OuterClipRepeat boolean
PModule.PSoftMaskBase = {}
PSoftMaskBase = PModule.PSoftMaskBase

---@param fileName string
---@param resType integer
---@param suffix string
---@return engine.Texture
function PModule.PSoftMaskBase:ChangeAlphaMask(fileName, resType, suffix) end

---Node component.
---@class PModule.PSoftMaskParent: PModule.PSoftMaskBase
---@field targets engine.Node[]
---@field canvasTrList engine.Node[]
---@field matList engine.Material[]
PModule.PSoftMaskParent = {}
PSoftMaskParent = PModule.PSoftMaskParent

function PModule.PSoftMaskParent:ResetMaterial() end

function PModule.PSoftMaskParent:SetMasks() end

---@param canvasNode engine.Node
---@param material engine.Material
function PModule.PSoftMaskParent:SetMask(canvasNode, material) end

---@param canvasNode engine.Node
---@return engine.Rect
function PModule.PSoftMaskParent:GetCanvasRect(canvasNode) end

---Node component.
---@class PModule.PSoftMaskChild: PModule.PSoftMaskBase
---@field maskMaterial engine.Material
---@field targetCanvas engine.Canvas
---@field canvasTransform engine.Node
PModule.PSoftMaskChild = {}
PSoftMaskChild = PModule.PSoftMaskChild

function PModule.PSoftMaskChild:ResetMaterial() end

function PModule.PSoftMaskChild:SetMask() end

---@return engine.Rect
function PModule.PSoftMaskChild:GetCanvasRect() end

---Node component.
---@class PModule.Empty4Raycast: engine.Graphic
PModule.Empty4Raycast = {}
Empty4Raycast = PModule.Empty4Raycast

---@param screenPoint engine.Vector2
---@param eventCamera engine.Camera
---@return boolean
function PModule.Empty4Raycast:IsRaycastLocationValid(screenPoint, eventCamera) end

---Node component.
---@class PModule.NoneSpriteImage: engine.Image
PModule.NoneSpriteImage = {}
NoneSpriteImage = PModule.NoneSpriteImage

---Enumeration: integer values, read-only.
---@enum PModule.PScreenAlignmentType
PModule.PScreenAlignmentType = {
    None = -1,
    Horizontal = 0,
    Vertical = 1,
    Auto = 2,
}
PScreenAlignmentType = PModule.PScreenAlignmentType

---Enumeration: integer values, read-only.
---@enum PModule.PScreenAlignmentSafeArea
PModule.PScreenAlignmentSafeArea = {
    None = 0,
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
}
PScreenAlignmentSafeArea = PModule.PScreenAlignmentSafeArea

---Enumeration: integer values, read-only.
---@enum PModule.PScreenAttachSafeArea
PModule.PScreenAttachSafeArea = {
    None = 0,
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
}
PScreenAttachSafeArea = PModule.PScreenAttachSafeArea

---Enumeration: integer values, read-only.
---@enum PModule.PScreenAttachType
PModule.PScreenAttachType = {
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
}
PScreenAttachType = PModule.PScreenAttachType

---Node component.
---@class PModule.PScreenAlignment: engine.Component
---@field rect engine.RectTransform
---@field originPos engine.Vector2
---@field originSize engine.Vector2
---@field originScale engine.Vector3
---@field alignmentType PModule.PScreenAlignmentType
---@field safeArea PModule.PScreenAlignmentSafeArea
---@field customScreenSize boolean
PModule.PScreenAlignment = {}
PScreenAlignment = PModule.PScreenAlignment

function PModule.PScreenAlignment:AdjustAlignment() end

---Node component.
---@class PModule.PScreenAttach: engine.Component
---@field rect engine.RectTransform
---@field originPos engine.Vector2
---@field attachType PModule.PScreenAttachType
---@field safeArea PModule.PScreenAttachSafeArea
PModule.PScreenAttach = {}
PScreenAttach = PModule.PScreenAttach

function PModule.PScreenAttach:AdjustAttach() end

---Node component.
---@class PModule.PUIFollow: engine.Component
---@field Offset engine.Vector2
PModule.PUIFollow = {}
PUIFollow = PModule.PUIFollow

---@param target engine.Node
---@param offset engine.Vector2
function PModule.PUIFollow:Init(target, offset) end

function PModule.PUIFollow:UpdatePosition() end

---@param size engine.Vector2
function PModule.PUIFollow:OnCanvasSizeChanged(size) end

---Node component.
---@class PModule.UIAdjustSize: engine.Component
---@field m_MaxWidth number
---@field m_MaxHeight number
---@field m_FontSizeMin number
PModule.UIAdjustSize = {}
UIAdjustSize = PModule.UIAdjustSize

---@param s number
function PModule.UIAdjustSize:SetFontSizeMin(s) end

function PModule.UIAdjustSize:ResetFontSizeMin() end

function PModule.UIAdjustSize:FitBoth() end

function PModule.UIAdjustSize:FitWidth() end

function PModule.UIAdjustSize:FitHeight() end

---Enumeration: integer values, read-only.
---@enum PModule.TimerType
PModule.TimerType = {
    CountDown = 0,
    Timing = 1,
}
TimerType = PModule.TimerType

---Node component.
---@class PModule.PUITimer: engine.Component
---@field linkText engine.RichText
---@field timerType PModule.TimerType
---@field autoLink boolean
---@field endTs integer
---@field beginTs integer
PModule.PUITimer = {}
PUITimer = PModule.PUITimer

---@param t integer
---@return string
function PModule.PUITimer.FormatSeconds(t) end

---Enumeration: integer values, read-only.
---@enum PModule.LodLayer
PModule.LodLayer = {
    NONE = 0,
    LOD1 = 1,
    LOD2 = 2,
    LOD3 = 4,
    LOD4 = 8,
    LOD5 = 16,
    LOD6 = 32,
    LOD7 = 64,
    LOD8 = 128,
    LOD9 = 256,
    LOD10 = 512,
}
LodLayer = PModule.LodLayer

---Node component.
---@class PModule.PLodFilter: engine.Component
---@field lodLayer PModule.LodLayer
---@field onLodChange function[]
---@field LayerShown integer read-only
---@field LayerHidden integer read-only
PModule.PLodFilter = {}
PLodFilter = PModule.PLodFilter

---@param mask integer
function PModule.PLodFilter:OnLodChange(mask) end

---@param node engine.Node
---@param layer integer
---@param isRoot boolean
function PModule.PLodFilter:SetLayerRecursive(node, layer, isRoot) end

---Enumeration: integer values, read-only.
---@enum PModule.PVerHorGroupDirection
PModule.PVerHorGroupDirection = {
    HorizontalLeft = 1,
    VerticalTop = 2,
    HorizontalRight = 3,
    VerticalBottom = 4,
}
PVerHorGroupDirection = PModule.PVerHorGroupDirection

---Record: `PVerHorGroupMargin({field = value, ...})` makes one.
---@class PModule.PVerHorGroupMargin
---@field left number
---@field right number
---@field top number
---@field bottom number
PModule.PVerHorGroupMargin = {}
PVerHorGroupMargin = PModule.PVerHorGroupMargin

---Node component.
---@class PModule.PVerHorGroup: engine.Component
---@field target engine.RectTransform
---@field m_TargetIsParent boolean
---@field m_Direction PModule.PVerHorGroupDirection
---@field m_Padding engine.Vector2
---@field m_Margin PModule.PVerHorGroupMargin
---@field m_TargetMinWidth number
---@field m_TargetMaxWidth number
---@field m_TargetMinHeight number
---@field m_TargetMaxHeight number
PModule.PVerHorGroup = {}
PVerHorGroup = PModule.PVerHorGroup

function PModule.PVerHorGroup:Rebuid() end

---@param reset boolean
---@return PModule.PVerHorItem[]
function PModule.PVerHorGroup:InitChildren(reset) end

function PModule.PVerHorGroup:InitBoundOri() end

---@param t engine.Node
function PModule.PVerHorGroup:AddChild(t) end

---@param t engine.Node
---@return integer
function PModule.PVerHorGroup:RemoveChild(t) end

---@param t engine.Node
---@return integer
function PModule.PVerHorGroup:FindChildIndex(t) end

---@param v engine.Vector2
function PModule.PVerHorGroup:SetPadding(v) end

---@param v number
function PModule.PVerHorGroup:SetPaddingX(v) end

---@param v number
function PModule.PVerHorGroup:SetPaddingY(v) end

---Node component.
---@class PModule.PVerHorItem: engine.Component
---@field m_MaxWidth number
---@field m_MaxHeight number
---@field m_MinWidth number
---@field m_MinHeight number
PModule.PVerHorItem = {}
PVerHorItem = PModule.PVerHorItem

---@return engine.RectTransform
function PModule.PVerHorItem:GetRectTrasnform() end

function PModule.PVerHorItem:RebuildParent() end

---Node component.
---@class PModule.PTextLink: engine.Component
PModule.PTextLink = {}
PTextLink = PModule.PTextLink

---@overload fun(self: PModule.PTextLink, text: engine.Text): boolean
---@param node engine.Node
---@return boolean
function PModule.PTextLink:BindText(node) end

---@overload fun(self: PModule.PTextLink, text: engine.Text): boolean
---@param node engine.Node
---@return boolean
function PModule.PTextLink:UnbindText(node) end

---@overload fun(self: PModule.PTextLink, text: engine.RichText): boolean
---@param node engine.Node
---@return boolean
function PModule.PTextLink:BindTmp(node) end

---@overload fun(self: PModule.PTextLink, text: engine.RichText): boolean
---@param node engine.Node
---@return boolean
function PModule.PTextLink:UnbindTmp(node) end

function PModule.PTextLink:Refresh() end

---Node component.
---@class PModule.PImageLink: engine.Component
---@field sizeType integer
PModule.PImageLink = {}
PImageLink = PModule.PImageLink

---@overload fun(self: PModule.PImageLink, image: engine.Image): boolean
---@param node engine.Node
---@return boolean
function PModule.PImageLink:BindImage(node) end

---@param node engine.Node
---@return boolean
function PModule.PImageLink:UnbindImage(node) end

---@param image engine.Image
---@return boolean
function PModule.PImageLink:UnbindText(image) end

---@overload fun(self: PModule.PImageLink, renderer: engine.SpriteRenderer): boolean
---@param node engine.Node
---@return boolean
function PModule.PImageLink:BindSpriteRenderer(node) end

---@overload fun(self: PModule.PImageLink, renderer: engine.SpriteRenderer): boolean
---@param node engine.Node
---@return boolean
function PModule.PImageLink:UnbindSpriteRenderer(node) end

function PModule.PImageLink:RefreshImages() end

function PModule.PImageLink:RefreshRenders() end

---Node component.
---@class PModule.TextProOnACurve: engine.Component
---@field textComponent engine.RichText read-only
PModule.TextProOnACurve = {}
TextProOnACurve = PModule.TextProOnACurve

---Node component.
---@class PModule.TextProOnACircle: PModule.TextProOnACurve
---@field m_radius number
---@field m_centerOffset number
---@field m_useArcDegrees boolean
---@field m_arcDegrees number
---@field m_arcSpacing number
---@field m_angularOffset number
---@field m_maxDegreesPerLetter integer
PModule.TextProOnACircle = {}
TextProOnACircle = PModule.TextProOnACircle

---Enumeration: integer values, read-only.
---@enum PModule.UnderLineType
PModule.UnderLineType = {
    Bottom = 0,
    Center = 1,
}
UnderLineType = PModule.UnderLineType

---Node component.
---@class PModule.UnderLineText: engine.Component
---@field linkText engine.Text
---@field underLineType PModule.UnderLineType
---@field autoLink boolean
---@field fillChar string
PModule.UnderLineText = {}
UnderLineText = PModule.UnderLineText

---@param text engine.Text
---@param onClickBtn? fun() default nil
function PModule.UnderLineText:CreateLink(text, onClickBtn) end

---Singleton controller on a node of its own ("singleton_PModule.PTipCtr"): reach it with `PSltCtr.Slt("PTipCtr", true)` and call its methods with `:`.
---@class PModule.PTipCtr: PModule.PSltMono
---@field tipsText string
---@field consoleText string
---@field isOpen boolean
---@field consoleMode integer
---@field logCapture boolean
---@field tipsScroll engine.Vector2
---@field consoleScroll engine.Vector2
---@field inputText string
---@field maxTextLength integer
---@field textFontSize integer
PModule.PTipCtr = {}
PTipCtr = PModule.PTipCtr

---@param msg string
function PModule.PTipCtr:SetTips(msg) end

---@param msg string
---@param type? integer default 0
function PModule.PTipCtr:SetTipsConsole(msg, type) end

---@param name string
---@param id integer
---@param args any[]
function PModule.PTipCtr:ConsoleInput(name, id, args) end

---@param name string
---@param id integer
---@param args any[]
function PModule.PTipCtr:ConsoleCfg(name, id, args) end

---@param message string
---@param stackTrace string
---@param logType integer
function PModule.PTipCtr:CaptureLog(message, stackTrace, logType) end

---@param message string
---@param stackTrace string
---@param logType integer
function PModule.PTipCtr:ForwardLogToNative(message, stackTrace, logType) end

---Enumeration: integer values, read-only.
---@enum PModule.SkipableDownloadStatus
PModule.SkipableDownloadStatus = {
    Init = 0,
    Downloading = 1,
    Finish = 2,
    Fail = 3,
    Pause = 4,
}
SkipableDownloadStatus = PModule.SkipableDownloadStatus

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("SkipableDownloadCtr", true)` and call its methods with `:`.
---@class PModule.SkipableDownloadCtr: PModule.PSlt
---@field downProgress table read-only
---@field LeaveUpdate boolean
PModule.SkipableDownloadCtr = {}
SkipableDownloadCtr = PModule.SkipableDownloadCtr

---@param SysSkipableUpdateLabel string
---@param LoginLayerInner any
---@param SysBasicUpdateLabel string
function PModule.SkipableDownloadCtr:SkipableLabelInit(SysSkipableUpdateLabel, LoginLayerInner, SysBasicUpdateLabel) end

---@param callback fun(arg1: integer)
---@param tryTime integer
---@param DownPercent_file fun(arg1: number)
function PModule.SkipableDownloadCtr:StartDownloadSizeAsync(callback, tryTime, DownPercent_file) end

function PModule.SkipableDownloadCtr:DownloadFinish() end

---@param callback fun()
---@param callbackPercent fun(arg1: number)
function PModule.SkipableDownloadCtr:SetMresReady(callback, callbackPercent) end

---@param pause boolean
function PModule.SkipableDownloadCtr:DownloadPause(pause) end

---@overload fun(self: PModule.SkipableDownloadCtr, label: string, upgradePriority: boolean): boolean
---@param labels string[]
---@param upgradePriority boolean
---@return boolean
function PModule.SkipableDownloadCtr:IsLabelReady(labels, upgradePriority) end

---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
---@return integer
function PModule.SkipableDownloadCtr:GetSkipDownStatus(callback) end

---@param callback fun(arg1: integer, arg2: integer, arg3: integer)
function PModule.SkipableDownloadCtr:SetSkipdownStatusCallback(callback) end

function PModule.SkipableDownloadCtr:ClearSkipdownStatusCallback() end

---@return boolean
function PModule.SkipableDownloadCtr:getsDownSkipMethod() end

---Node component.
---@class PModule.Script_Login_Special: engine.Component
---@field resVersion string
---@field tipText engine.RichText
---@field barPercentText engine.RichText
---@field barImage PModule.SlicedFilledImage
---@field barWidth number
---@field animNode engine.Node
---@field maxPercent number
---@field fakeProgressCap number
---@field fakeProgressId integer
---@field oneWayPercent number
---@field sizePrefix string
PModule.Script_Login_Special = {}
Script_Login_Special = PModule.Script_Login_Special

function PModule.Script_Login_Special:Init() end

function PModule.Script_Login_Special:InitButtons() end

function PModule.Script_Login_Special:InitClientVer() end

---@param ver string
function PModule.Script_Login_Special:InitResVer(ver) end

---@param text string
function PModule.Script_Login_Special:ShowText(text) end

---@overload fun(self: PModule.Script_Login_Special, percent: number, donwload: integer, total: integer, realPercent: boolean)
---@param v number
---@param prefix string
function PModule.Script_Login_Special:ProgressUpdate(v, prefix) end

---@param newvalue number
function PModule.Script_Login_Special:OneWayPercentReset(newvalue) end

---@param stop boolean
function PModule.Script_Login_Special:FakeProgress(stop) end

---@param title string
---@param content string
---@param button string
---@param callback fun(arg1: integer)
---@param showCloseBtn boolean
function PModule.Script_Login_Special:ShowTip(title, content, button, callback, showCloseBtn) end

---@param downloadSize integer
---@param callback fun(arg1: integer)
function PModule.Script_Login_Special:WifiCheck(downloadSize, callback) end

---@param agree integer
---@param ageRange integer
function PModule.Script_Login_Special:SdkInit(agree, ageRange) end

---Node component.
---@class PModule.Script_LoginLayerInner: engine.Component
---@field uid string
---@field serverSettings table read-only
---@field basicLabels string[] read-only
---@field basicLabelsLower string[] read-only
---@field mRes PModule.MResCfg
---@field offlineProgressTime number
---@field login_Special PModule.Script_Login_Special
---@field keepWaiting boolean
---@field canOfflineValue string
PModule.Script_LoginLayerInner = {}
Script_LoginLayerInner = PModule.Script_LoginLayerInner

---@param listIn string[]
---@return string[]
function PModule.Script_LoginLayerInner.ListToLow(listIn) end

---@param step integer
function PModule.Script_LoginLayerInner:DealServerSettings(step) end

function PModule.Script_LoginLayerInner:GetServerSettings() end

---@param title string
---@param content string
---@param button string
---@param callback fun(arg1: integer)
---@param showCloseBtn boolean
function PModule.Script_LoginLayerInner:ShowTip(title, content, button, callback, showCloseBtn) end

---@param errCode integer
---@param isForceTip boolean
---@param errMsg string
---@param cb fun()
function PModule.Script_LoginLayerInner:ShowTipError(errCode, isForceTip, errMsg, cb) end

---@overload fun(self: PModule.Script_LoginLayerInner, percent: number, prefix: string)
---@param percent number
---@param donwload integer
---@param total integer
function PModule.Script_LoginLayerInner:ProgressUpdate(percent, donwload, total) end

---Node component.
---@class PModule.Script_LoginLayer_TopBtn: engine.Component
PModule.Script_LoginLayer_TopBtn = {}
Script_LoginLayer_TopBtn = PModule.Script_LoginLayer_TopBtn

function PModule.Script_LoginLayer_TopBtn:InitButtons() end

---Record: `PUnitTest_AnimItem({field = value, ...})` makes one.
---@class PModule.PUnitTest_AnimItem
---@field anim string[]
---@field animObj engine.Node
PModule.PUnitTest_AnimItem = {}
PUnitTest_AnimItem = PModule.PUnitTest_AnimItem

---Node component.
---@class PModule.PUnitTest_Anim: engine.Component
---@field maxAnimNum integer
---@field rootNode engine.Node
---@field objs PModule.PUnitTest_AnimItem[]
---@field tarObj engine.Node
---@field m_ColNum integer
---@field m_Padding engine.Int2
PModule.PUnitTest_Anim = {}
PUnitTest_Anim = PModule.PUnitTest_Anim

---@return engine.Node
function PModule.PUnitTest_Anim:GetRootNode() end

---@return engine.Node[]
function PModule.PUnitTest_Anim:GetAnimObjs() end

---@param name string
---@return engine.Node
function PModule.PUnitTest_Anim:GetAnimObjByName(name) end

---@param tarName string
---@return PModule.PUnitTest_AnimItem
function PModule.PUnitTest_Anim:GetAnimItem(tarName) end

---@param tarName? string default ""
---@return engine.Node
function PModule.PUnitTest_Anim:RefreshAnimObjs(tarName) end

function PModule.PUnitTest_Anim:RefreshAnimObjsPos() end

---@param tarName string
---@return engine.Node
function PModule.PUnitTest_Anim:GetOrCreateTarObj(tarName) end

---@param nm string
function PModule.PUnitTest_Anim:SetTarget(nm) end

---@param tarName string
function PModule.PUnitTest_Anim:SetTargetByName(tarName) end

---@param argsStr? string default ""
function PModule.PUnitTest_Anim:PlayAnim(argsStr) end

---@param anim string
---@param tar? engine.Node default nil
function PModule.PUnitTest_Anim:PlayAnim_Tar(anim, tar) end

---@param idx integer
function PModule.PUnitTest_Anim:PlayAnim_All(idx) end

---@param id integer
---@return engine.VirtualCamera
function PModule.PUnitTest_Anim:GetCam(id) end

---@param id integer
function PModule.PUnitTest_Anim:SetCamPriority(id) end

---Node component.
---@class PModule.PUnitHud: engine.Component
---@field canvasCache engine.Canvas
---@field contentCache engine.Node
---@field modelCache engine.Node
PModule.PUnitHud = {}
PUnitHud = PModule.PUnitHud

---@param t engine.Node
---@param name string
---@return engine.Node
function PModule.PUnitHud.GetNodeFromChild(t, name) end

---@param t engine.Node
---@param destroyLater? boolean default true
function PModule.PUnitHud.RemoveAllChildren(t, destroyLater) end

---@return engine.Canvas
function PModule.PUnitHud:GetCanvas() end

---@param nm string
---@param r string
---@return engine.Node
function PModule.PUnitHud:GetUiChildByName(nm, r) end

---@param arr string[]
---@return table
function PModule.PUnitHud:CreateBtns(arr) end

---Record: `PUnitTestItem({field = value, ...})` makes one.
---@class PModule.PUnitTestItem
---@field keyStr string
---@field func fun()
PModule.PUnitTestItem = {}
PUnitTestItem = PModule.PUnitTestItem

---Node component.
---@class PModule.PUnitTest: engine.Component
---@field keysArr PModule.PUnitTestItem[]
PModule.PUnitTest = {}
PUnitTest = PModule.PUnitTest

---Node component.
---@class PModule.PResDebugItem: engine.Component
PModule.PResDebugItem = {}

---Record: `PResDebug({field = value, ...})` makes one.
---@class PModule.PResDebug
---@field resDic table
---@field srcDic table
PModule.PResDebug = {}
PResDebug = PModule.PResDebug

---Node component.
---@class PModule.PResDebugCtr: engine.Component
---@field resDic table
---@field srcDic table
---@field Instance PModule.PResDebugCtr
PModule.PResDebugCtr = {}
PResDebugCtr = PModule.PResDebugCtr

---@param d PModule.PResDebug
function PModule.PResDebugCtr.SetData(d) end

---@param fileName string
---@param type string
---@param resType? integer default 3
---@param suffix? string default nil
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr.LoadResStatic(fileName, type, resType, suffix, callback) end

---@param fileName string
---@param parent? engine.Node default nil
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr.LoadPrefabStatic(fileName, parent, callback) end

---@param fileName string
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr.LoadSceneStatic(fileName, callback) end

---@param typeName string
---@return string
function PModule.PResDebugCtr.FindType(typeName) end

---@param filePath? string default nil
---@return string
function PModule.PResDebugCtr.GetProjPath(filePath) end

function PModule.PResDebugCtr:InitData() end

---@param fileName string
---@param resType integer
---@return Assets.UITool.PResDebugItem
function PModule.PResDebugCtr:GetResItem(fileName, resType) end

---@param fileName string
---@param resType? integer default 1
---@return boolean
function PModule.PResDebugCtr:CheckResExist(fileName, resType) end

---@param fileName string
---@param type string
---@param resType? integer default 3
---@param suffix? string default nil
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr:LoadRes(fileName, type, resType, suffix, callback) end

---@param fileName string
---@param parent? engine.Node default nil
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr:LoadPrefab(fileName, parent, callback) end

---@param fileName string
---@param callback? fun(arg1: any) default nil
---@return any
function PModule.PResDebugCtr:LoadScene(fileName, callback) end

---Record: `PGizmosItem({field = value, ...})` makes one.
---@class PModule.PGizmosItem
---@field id integer
---@field type integer
---@field cam string
---@field size engine.Vector3
---@field offset engine.Vector3
---@field tr engine.Node
---@field c engine.Color
---@field pos engine.Node[]
PModule.PGizmosItem = {}
PGizmosItem = PModule.PGizmosItem

---Singleton controller on a node of its own ("singleton_PModule.PGizmosCtr"): reach it with `PSltCtr.Slt("PGizmosCtr", true)` and call its methods with `:`.
---@class PModule.PGizmosCtr: PModule.PSltMono
---@field items PModule.PGizmosItem[] read-only
---@field autoId integer
PModule.PGizmosCtr = {}
PGizmosCtr = PModule.PGizmosCtr

---@param id integer
---@param tr engine.Node
---@param type integer
---@param size engine.Vector3
---@param offset engine.Vector3
---@param c engine.Color
---@param pos? engine.Node[] default nil
---@param cam? string default "UICamera"
---@return integer
function PModule.PGizmosCtr:CreateGizmos(id, tr, type, size, offset, c, pos, cam) end

---@param id integer
---@param tr engine.Node
---@param type integer
---@param size engine.Vector3
---@param offset engine.Vector3
---@param c engine.Color
---@param pos? engine.Node[] default nil
---@param cam? string default "UICamera"
function PModule.PGizmosCtr:SetGizmosOrCreate(id, tr, type, size, offset, c, pos, cam) end

---@param id integer
---@return PModule.PGizmosItem
function PModule.PGizmosCtr:GetGizmos(id) end

---@param id integer
function PModule.PGizmosCtr:RemoveGizmos(id) end

function PModule.PGizmosCtr:ClearGizmos() end

---Node component.
---@class PModule.Cube: engine.Component
---@field baseSize number
---@field sentenses string[]
PModule.Cube = {}
Cube = PModule.Cube

function PModule.Cube:GenerateColor() end

function PModule.Cube:Reset() end

---@param sentence string
function PModule.Cube:TypeText(sentence) end

---Node component.
---@class PModule.TestScripts: engine.Component
---@field sunrise engine.Node
---@field sunset engine.Node
PModule.TestScripts = {}
TestScripts = PModule.TestScripts

---Node component.
---@class PModule.Test_LuaCSLink: engine.Component
PModule.Test_LuaCSLink = {}
Test_LuaCSLink = PModule.Test_LuaCSLink

---@param a integer
function PModule.Test_LuaCSLink.Foo(a) end

---Node component.
---@class PModule.ComputeShaderTest: engine.Component
---@field inputTex engine.Texture
---@field computeShader engine.ComputeProgram
---@field image engine.TextureImage
PModule.ComputeShaderTest = {}
ComputeShaderTest = PModule.ComputeShaderTest

---Static class: call `PDebugKeyCode.Name(...)`.
---@class PModule.PDebugKeyCode
PModule.PDebugKeyCode = {}
PDebugKeyCode = PModule.PDebugKeyCode

---@param key string
function PModule.PDebugKeyCode.OnKeyCode(key) end

function PModule.PDebugKeyCode.OnKeyCodeA() end

function PModule.PDebugKeyCode.OnKeyCodeB() end

function PModule.PDebugKeyCode.OnKeyCodeC() end

function PModule.PDebugKeyCode.OnKeyCodeD() end

---Node component.
---@class PModule.CheckPrefabRes: engine.Component
---@field tarName string
PModule.CheckPrefabRes = {}
CheckPrefabRes = PModule.CheckPrefabRes

function PModule.CheckPrefabRes:Check() end

---Node component.
---@class PModule.TestCompression: engine.Component
PModule.TestCompression = {}
TestCompression = PModule.TestCompression

---Singleton controller (a plain object): reach it with `PSltCtr.Slt("PGameCtr", true)` and call its methods with `:`.
---@class PModule.PGameCtr: PModule.PSlt
PModule.PGameCtr = {}
PGameCtr = PModule.PGameCtr

---@return PModule.PRoutineObj
function PModule.PGameCtr:Start() end

function PModule.PGameCtr:RestartGame() end

---@param show boolean
function PModule.PGameCtr:DebugerShow(show) end

---Node component.
---@class PModule.GameEntry: engine.Component
PModule.GameEntry = {}
GameEntry = PModule.GameEntry

---Class.
---@class PModule.PReflectCtr.T
PModule.PReflectCtr.T = {}
T = PModule.PReflectCtr.T

---Class.
---@class PModule.PReflectCtr.MemberRef
---@field Name string read-only
---@field FieldType string read-only
---@field IsStatic boolean read-only
---@field IsProperty boolean read-only
PModule.PReflectCtr.MemberRef = {}
MemberRef = PModule.PReflectCtr.MemberRef

---@param obj any
---@return any
function PModule.PReflectCtr.MemberRef:GetValue(obj) end

---@param obj any
---@param value any
---@return boolean
function PModule.PReflectCtr.MemberRef:SetValue(obj, value) end

---Static class: call `CustomDataKey.Name(...)`.
---@class PModule.PNodeBdlBase.CustomDataKey
---@field PNodeEvent_ButtonCb string read-only
---@field PNodeCtr_DebugKey string read-only
---@field EngineExt_ColorRollback string read-only
PModule.PNodeBdlBase.CustomDataKey = {}
CustomDataKey = PModule.PNodeBdlBase.CustomDataKey

---Record.
---@class PModule.PCoroutineCtr.CrtQueueItem
---@field id integer
---@field maxNum integer
---@field callback fun(arg1: integer, arg2: integer, arg3: integer, arg4: integer)
PModule.PCoroutineCtr.CrtQueueItem = {}
CrtQueueItem = PModule.PCoroutineCtr.CrtQueueItem

---Record: `IpApiData({field = value, ...})` makes one.
---@class PModule.PSys.IpApiData
---@field ip string
---@field city string
---@field country_name string
PModule.PSys.IpApiData = {}
IpApiData = PModule.PSys.IpApiData

---Enumeration: integer values, read-only.
---@enum PModule.PSocketCtr.ConnType
PModule.PSocketCtr.ConnType = {
    Connecting = -3,
    ServerErr = -2,
    NetErr = -1,
    HostErr = 0,
    Success = 1,
}
ConnType = PModule.PSocketCtr.ConnType

---Enumeration: integer values, read-only.
---@enum PModule.WebTask.Status
PModule.WebTask.Status = {
    Running = 0,
    Succeeded = 1,
    Failed = 2,
    Canceled = 3,
}
Status = PModule.WebTask.Status

---Enumeration: integer values, read-only.
---@enum PModule.PNodeCtr.ComponentFlag
PModule.PNodeCtr.ComponentFlag = {
    None = 0,
    PNodeScheduleBdl = 1,
    PNodeUpdateBdl = 2,
}
ComponentFlag = PModule.PNodeCtr.ComponentFlag

---Record: `PNodeArgs({field = value, ...})` makes one.
---@class PModule.PNodeCtr.PNodeArgs
---@field pnlName string
---@field componentFlag PModule.PNodeCtr.ComponentFlag
---@field srcName string
---@field endCallback fun(arg1: engine.Node, arg2: string)
---@field startCallback fun()
PModule.PNodeCtr.PNodeArgs = {}
PNodeArgs = PModule.PNodeCtr.PNodeArgs

---Record: `PNodeEventArgs({field = value, ...})` makes one.
---@class PModule.PNodeEvent.PNodeEventArgs
---@field funcAwake fun(arg1: engine.Node)
---@field funcStart fun(arg1: engine.Node)
---@field funcOnEnable fun(arg1: engine.Node)
---@field funcOnDisable fun(arg1: engine.Node)
---@field funcOnDestroy fun(arg1: engine.Node)
---@field isUnique boolean
PModule.PNodeEvent.PNodeEventArgs = {}
PNodeEventArgs = PModule.PNodeEvent.PNodeEventArgs

---Enumeration: integer values, read-only.
---@enum PModule.PNodeAnimMove.MoveType
PModule.PNodeAnimMove.MoveType = {
    TimeDistance = 0,
    SpeedDistance = 1,
    JumpToPos = 2,
    TimeSpeed = 3,
    RunEndCbs = 4,
    StopMove = 5,
    StopMoveAll = 6,
}
MoveType = PModule.PNodeAnimMove.MoveType

---Enumeration: integer values, read-only.
---@enum PModule.PInputNode.ETouchState
PModule.PInputNode.ETouchState = {
    None = 0,
    Press = 1,
    Move = 2,
    Zoom = 3,
}

---Enumeration: integer values, read-only.
---@enum PModule.PScreenGesture.GestureType
PModule.PScreenGesture.GestureType = {
    None = 0,
    LeftSweep = 1,
    TopSweep = 2,
    RightSweep = 4,
    BottomSweep = 8,
    MidL2RSweep = 16,
    MidT2BSweep = 32,
    MidR2LSweep = 64,
    MidB2TSweep = 128,
}
GestureType = PModule.PScreenGesture.GestureType

---Enumeration: integer values, read-only.
---@enum PModule.PCamGesture.LockType
PModule.PCamGesture.LockType = {
    LockWithPriority = 0,
    LockWithoutPriority = 1,
}
LockType = PModule.PCamGesture.LockType

---Enumeration: integer values, read-only.
---@enum PModule.MapCamera.ETouchState
PModule.MapCamera.ETouchState = {
    None = 0,
    Choose = 1,
    Move = 2,
    Zoom = 3,
    MoveItem = 4,
    ChooseItem = 5,
    ChooseFloat = 6,
    MoveFloat = 7,
    HoldItem = 8,
}

---Enumeration: integer values, read-only.
---@enum PModule.MapCamera.EHitType
PModule.MapCamera.EHitType = {
    None = 0,
    Back = 1,
    Item = 2,
    Float = 3,
}
EHitType = PModule.MapCamera.EHitType

---Class: `ObjectOutlineSettings({field = value, ...})` makes one.
---@class PModule.OutlineMeshesInLayerFeature.ObjectOutlineSettings
---@field isEnabled boolean
---@field outlineMaterial engine.Material
---@field outlineColor engine.Color
---@field outlinePixelWidth number
---@field renderPassEvent engine.PassStage
---@field layerToRender integer
---@field useSeperableAxisMethod boolean
PModule.OutlineMeshesInLayerFeature.ObjectOutlineSettings = {}
ObjectOutlineSettings = PModule.OutlineMeshesInLayerFeature.ObjectOutlineSettings

---Class: `TreeNode({field = value, ...})` makes one.
---@class PModule.SensitiveWordsLibrary.TreeNode
---@field item integer read-only
---@field isEnd boolean read-only
---@field children any read-only
PModule.SensitiveWordsLibrary.TreeNode = {}
TreeNode = PModule.SensitiveWordsLibrary.TreeNode

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.DirectionType
PModule.RecycScrollEnum.DirectionType = {
    Vertical = 0,
    Horizontal = 1,
}
DirectionType = PModule.RecycScrollEnum.DirectionType

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.LayoutType
PModule.RecycScrollEnum.LayoutType = {
    List = 0,
    Grid = 1,
}
LayoutType = PModule.RecycScrollEnum.LayoutType

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.VerticalStartPos
PModule.RecycScrollEnum.VerticalStartPos = {
    Top = 0,
    Bottom = 1,
}
VerticalStartPos = PModule.RecycScrollEnum.VerticalStartPos

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.HorizontalStartPos
PModule.RecycScrollEnum.HorizontalStartPos = {
    Left = 0,
    Right = 1,
}
HorizontalStartPos = PModule.RecycScrollEnum.HorizontalStartPos

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.VerticalChildAlignment
PModule.RecycScrollEnum.VerticalChildAlignment = {
    VerticalLeft = 0,
    VerticalMiddle = 1,
    VerticalRight = 2,
}
VerticalChildAlignment = PModule.RecycScrollEnum.VerticalChildAlignment

---Enumeration: integer values, read-only.
---@enum PModule.RecycScrollEnum.HorizontalChildAlignment
PModule.RecycScrollEnum.HorizontalChildAlignment = {
    HorizontalTop = 0,
    HorizontalMiddle = 1,
    HorizontalBottom = 2,
}
HorizontalChildAlignment = PModule.RecycScrollEnum.HorizontalChildAlignment
