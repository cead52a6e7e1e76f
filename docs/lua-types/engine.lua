---@meta
-- The classes of the module "engine" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

engine = {}
engine.atlas = {}
engine.scenes = {}

---Record.
---@class engine.Vector2
engine.Vector2 = {}
Vector2 = engine.Vector2

---Record.
---@class engine.Vector3
engine.Vector3 = {}
Vector3 = engine.Vector3

---Record.
---@class engine.Vector4
engine.Vector4 = {}
Vector4 = engine.Vector4

---Record.
---@class engine.Int2
engine.Int2 = {}
Int2 = engine.Int2

---Record.
---@class engine.Int3
engine.Int3 = {}
Int3 = engine.Int3

---Record.
---@class engine.Quaternion
engine.Quaternion = {}
Quaternion = engine.Quaternion

---Record.
---@class engine.Color
engine.Color = {}
Color = engine.Color

---Record.
---@class engine.Rect
engine.Rect = {}
Rect = engine.Rect

---Interface.
---@class engine.SkeletonColorTarget
engine.SkeletonColorTarget = {}
SkeletonColorTarget = engine.SkeletonColorTarget

---Class.
---@class engine.Object
---@field name string
engine.Object = {}

---@return integer
function engine.Object:GetObjectId() end

---@return boolean
function engine.Object:IsLive() end

---Node component.
---@class engine.Component: engine.Object
---@field enabled boolean
---@field node engine.Node read-only
engine.Component = {}
Component = engine.Component

---@return boolean
function engine.Component:IsActiveAndEnabled() end

---Class.
---@class engine.Node: engine.Object
---@field activeFlag boolean read-only
---@field activeInTree boolean read-only
---@field layer integer
---@field tag string
---@field localPosition engine.Vector3
---@field position engine.Vector3
---@field localEulerAngles engine.Vector3
---@field eulerAngles engine.Vector3
---@field localRotation engine.Quaternion
---@field rotation engine.Quaternion
---@field localScale engine.Vector3
engine.Node = {}
Node = engine.Node

---@param value boolean
function engine.Node:SetActive(value) end

---@return integer
function engine.Node:GetChildCount() end

---@param index integer
---@return engine.Node
function engine.Node:GetChild(index) end

---@return engine.Node
function engine.Node:GetParent() end

---@param parent engine.Node
---@param worldPositionStays? boolean default true
---@return boolean
function engine.Node:SetParent(parent, worldPositionStays) end

---@param path string
---@return engine.Node
function engine.Node:Find(path) end

---@return integer
function engine.Node:GetSiblingIndex() end

---@param index integer
function engine.Node:SetSiblingIndex(index) end

---Record.
---@class engine.PixelRect
engine.PixelRect = {}
PixelRect = engine.PixelRect

---Record.
---@class engine.Ray
engine.Ray = {}
Ray = engine.Ray

---Node component.
---@class engine.RectTransform: engine.Component
---@field anchorMin any
---@field anchorMax any
---@field pivot any
---@field sizeDelta any
---@field anchoredPosition any
---@field anchoredPosition3D any
---@field rect any read-only
engine.RectTransform = {}
RectTransform = engine.RectTransform

---@param axis integer
---@param size number
function engine.RectTransform:SetSizeAlong(axis, size) end

---@return engine.Vector3[]
function engine.RectTransform:WorldCorners() end

---Enumeration: integer values, read-only.
---@enum engine.TextureKind
engine.TextureKind = {
    Plain2D = 0,
    RenderTarget = 1,
}
TextureKind = engine.TextureKind

---Asset type.
---@class engine.Texture: engine.Object
---@field width integer read-only
---@field height integer read-only
---@field kind engine.TextureKind read-only
---@field isReadable boolean read-only
engine.Texture = {}
Texture = engine.Texture

---@param u number
---@param v number
---@return engine.Color
function engine.Texture:GetPixelBilinear(u, v) end

---@param x integer
---@param y integer
---@return engine.Color
function engine.Texture:GetPixel(x, y) end

---@param x integer
---@param y integer
---@param color engine.Color
function engine.Texture:SetPixel(x, y, color) end

---Asset type.
---@class engine.Texture2D: engine.Texture
engine.Texture2D = {}
Texture2D = engine.Texture2D

---@param width integer
---@param height integer
---@return engine.Texture2D
function engine.Texture2D.Create(width, height) end

---@param data string
---@return boolean
function engine.Texture2D:DecodeInPlace(data) end

---@return string
function engine.Texture2D:EncodePng() end

---@param quality? integer default 75
---@return string
function engine.Texture2D:EncodeJpeg(quality) end

---@return string
function engine.Texture2D:EncodeTga() end

---@param source engine.PixelRect
---@param destX integer
---@param destY integer
---@return boolean
function engine.Texture2D:ReadPixels(source, destX, destY) end

function engine.Texture2D:Apply() end

---Asset type.
---@class engine.RenderTexture: engine.Texture
---@field enableRandomWrite boolean
---@field active engine.RenderTexture
engine.RenderTexture = {}
RenderTexture = engine.RenderTexture

---@param width integer
---@param height integer
---@param depthBuffer? integer default 0
---@return engine.RenderTexture
function engine.RenderTexture.AcquirePooled(width, height, depthBuffer) end

---@param temp engine.RenderTexture
function engine.RenderTexture.ReleasePooled(temp) end

---@param source engine.Texture
---@param dest engine.RenderTexture
---@return boolean
function engine.RenderTexture.Blit(source, dest) end

---Asset type.
---@class engine.ComputeProgram: engine.Object
engine.ComputeProgram = {}
ComputeProgram = engine.ComputeProgram

---@param name string
---@return integer
function engine.ComputeProgram:FindKernel(name) end

---@param name string
---@return boolean
function engine.ComputeProgram:HasKernel(name) end

---@param kernelIndex integer
---@return engine.Int3
function engine.ComputeProgram:GetKernelThreadGroupSizes(kernelIndex) end

---@param kernelIndex integer
---@param name string
---@param texture engine.Texture
---@return boolean
function engine.ComputeProgram:SetTexture(kernelIndex, name, texture) end

---@param kernelIndex integer
---@param threadGroupsX integer
---@param threadGroupsY integer
---@param threadGroupsZ integer
---@return boolean
function engine.ComputeProgram:Dispatch(kernelIndex, threadGroupsX, threadGroupsY, threadGroupsZ) end

---Asset type.
---@class engine.Sprite: engine.Object
---@field texture engine.Texture2D read-only
---@field rect engine.Rect read-only
---@field textureRect engine.Rect read-only
---@field pivot engine.Vector2 read-only
---@field pixelsPerUnit number read-only
engine.Sprite = {}
Sprite = engine.Sprite

---@param texture engine.Texture2D
---@param rect engine.Rect
---@param pivot engine.Vector2
---@param pixelsPerUnit? number default 100.0
---@return engine.Sprite
function engine.Sprite.Create(texture, rect, pivot, pixelsPerUnit) end

---Asset type.
---@class engine.Material: engine.Object
---@field shader string
---@field color engine.Color
engine.Material = {}
Material = engine.Material

---@param name string
---@return engine.Color
function engine.Material:GetColor(name) end

---@param name string
---@param value engine.Color
function engine.Material:SetColor(name, value) end

---@param name string
---@return number
function engine.Material:GetFloat(name) end

---@param name string
---@param value number
function engine.Material:SetFloat(name, value) end

---@param name string
---@return integer
function engine.Material:GetInt(name) end

---@param name string
---@param value integer
function engine.Material:SetInt(name, value) end

---@param name string
---@return engine.Texture
function engine.Material:GetTexture(name) end

---@param name string
---@param value engine.Texture
function engine.Material:SetTexture(name, value) end

---Asset type.
---@class engine.Font: engine.Object
---@field familyName string read-only
engine.Font = {}
Font = engine.Font

---@param character integer
---@return boolean
function engine.Font:HasCharacter(character) end

---Asset type.
---@class engine.TextAsset: engine.Object
---@field text string read-only
---@field bytes string read-only
engine.TextAsset = {}
TextAsset = engine.TextAsset

---Asset type.
---@class engine.RichTextFont: engine.Object
---@field sourceFont string
---@field pointSize number
---@field fallbacks engine.RichTextFont[]
engine.RichTextFont = {}
RichTextFont = engine.RichTextFont

---Asset type.
---@class engine.SkeletonDataAsset: engine.Object
---@field lastError string read-only
engine.SkeletonDataAsset = {}
SkeletonDataAsset = engine.SkeletonDataAsset

---@return engine.Material
function engine.SkeletonDataAsset:PrimaryMaterial() end

---@return engine.SkeletonAtlas
function engine.SkeletonDataAsset:FirstAtlas() end

---Asset type.
---@class engine.SkeletonAtlas: engine.Object
---@field pages engine.Texture2D[] read-only
engine.SkeletonAtlas = {}
SkeletonAtlas = engine.SkeletonAtlas

---@return engine.Material
function engine.SkeletonAtlas:PrimaryMaterial() end

---Asset type.
---@class engine.DataAsset: engine.Object
---@field data table read-only
engine.DataAsset = {}
DataAsset = engine.DataAsset

---Asset type.
---@class engine.Shader: engine.Object
---@field source string read-only
---@field programName string read-only
engine.Shader = {}
Shader = engine.Shader

---Asset type.
---@class engine.PlainAsset: engine.Object
---@field content string read-only
engine.PlainAsset = {}
PlainAsset = engine.PlainAsset

---Asset type.
---@class engine.ShaderVariantCollection: engine.PlainAsset
engine.ShaderVariantCollection = {}
ShaderVariantCollection = engine.ShaderVariantCollection

---Asset type.
---@class engine.AnimationClip: engine.Object
---@field content string read-only
---@field length number
---@field loop boolean
---@field events engine.ClipEvent[]
engine.AnimationClip = {}
AnimationClip = engine.AnimationClip

---@param evt engine.ClipEvent
function engine.AnimationClip:InsertEvent(evt) end

---Asset type.
---@class engine.AnimatorController: engine.Object
---@field content string read-only
---@field animationClips engine.AnimationClip[] read-only
---@field parameters engine.ControllerParameter[] read-only
engine.AnimatorController = {}
AnimatorController = engine.AnimatorController

---Asset type.
---@class engine.InputActionAsset: engine.Object
---@field content string read-only
engine.InputActionAsset = {}
InputActionAsset = engine.InputActionAsset

---@param mapName string
---@param actionName string
---@return engine.NamedAction
function engine.InputActionAsset:FindAction(mapName, actionName) end

function engine.InputActionAsset:Enable() end

---Asset type.
---@class engine.AudioClip: engine.Object
---@field channels integer read-only
---@field frequency integer read-only
---@field samples integer read-only
---@field length number read-only
engine.AudioClip = {}
AudioClip = engine.AudioClip

---Asset type.
---@class engine.VideoClip: engine.Object
---@field width integer read-only
---@field height integer read-only
---@field frameRate number read-only
---@field frameCount integer read-only
---@field length number read-only
engine.VideoClip = {}
VideoClip = engine.VideoClip

---Asset type.
---@class engine.TemplateAsset: engine.Object
engine.TemplateAsset = {}
TemplateAsset = engine.TemplateAsset

---Enumeration: integer values, read-only.
---@enum engine.AsyncStatus
engine.AsyncStatus = {
    None = 0,
    Succeeded = 1,
    Failed = 2,
}
AsyncStatus = engine.AsyncStatus

---Enumeration: integer values, read-only.
---@enum engine.MergeMode
engine.MergeMode = {
    None = 0,
    Union = 2,
    Intersection = 3,
}
MergeMode = engine.MergeMode

---Record.
---@class engine.ResourceLocation
---@field PrimaryKey string read-only
---@field InternalId string read-only
---@field ProviderId string read-only
---@field ResourceType string read-only
---@field Dependencies engine.ResourceLocation[] read-only
---@field IsBundle boolean read-only
engine.ResourceLocation = {}
ResourceLocation = engine.ResourceLocation

---Record.
---@class engine.AssetBundle
engine.AssetBundle = {}
AssetBundle = engine.AssetBundle

---Record.
---@class engine.ResourceLocationMap
---@field LocatorId string read-only
---@field Keys string[] read-only
---@field Locations engine.ResourceLocation[] read-only
engine.ResourceLocationMap = {}
ResourceLocationMap = engine.ResourceLocationMap

---Record.
---@class engine.AssetHandle
---@field IsDone boolean read-only
---@field IsValid boolean read-only
---@field Status engine.AsyncStatus read-only
---@field PercentComplete number read-only
---@field Error string read-only
---@field Result any read-only
engine.AssetHandle = {}
AssetHandle = engine.AssetHandle

function engine.AssetHandle:CompleteNow() end

---@return boolean
function engine.AssetHandle:Release() end

---Static class: call `Assets.Name(...)`.
---@class engine.Assets
engine.Assets = {}
Assets = engine.Assets

---@return engine.AssetHandle
function engine.Assets.InitializeAsync() end

---@param typeName string
---@param key string
---@return engine.AssetHandle
function engine.Assets.LoadAssetAsync(typeName, key) end

---@param typeName string
---@param keys string[]
---@param callback function
---@param mergeMode engine.MergeMode
---@return engine.AssetHandle
function engine.Assets.LoadAssetsAsync(typeName, keys, callback, mergeMode) end

---@param handle engine.AssetHandle
---@return boolean
function engine.Assets.Release(handle) end

---Asset type.
---@class engine.RichTextSpriteAsset: engine.Object
---@field sheetName string read-only
---@field glyphCount integer read-only
---@field sheet engine.Texture2D read-only
---@field lastError string read-only
engine.RichTextSpriteAsset = {}
RichTextSpriteAsset = engine.RichTextSpriteAsset

---@param name string
---@return integer
function engine.RichTextSpriteAsset:FindGlyph(name) end

---Enumeration: integer values, read-only.
---@enum engine.SceneLoadMode
engine.SceneLoadMode = {
    Single = 0,
    Additive = 1,
}
SceneLoadMode = engine.SceneLoadMode

---Class.
---@class engine.SceneOperation
---@field isDone boolean read-only
---@field progress number read-only
---@field sceneName string read-only
engine.SceneOperation = {}
SceneOperation = engine.SceneOperation

---Class.
---@class engine.SceneInstance
---@field sceneName string read-only
engine.SceneInstance = {}
SceneInstance = engine.SceneInstance

---@return engine.SceneOperation
function engine.SceneInstance:ActivateAsync() end

---Static class: call `SceneLoader.Name(...)`.
---@class engine.SceneLoader
engine.SceneLoader = {}
SceneLoader = engine.SceneLoader

---@param sceneName string
---@param mode? engine.SceneLoadMode default 0
---@return engine.SceneOperation
function engine.SceneLoader.LoadSceneAsync(sceneName, mode) end

---Enumeration: integer values, read-only.
---@enum engine.TransparencySortMode
engine.TransparencySortMode = {
    Default = 0,
    Perspective = 1,
    Orthographic = 2,
    CustomAxis = 3,
}
TransparencySortMode = engine.TransparencySortMode

---Enumeration: integer values, read-only.
---@enum engine.CameraClear
engine.CameraClear = {
    Sky = 1,
    Flat = 2,
    DepthOnly = 3,
    None = 4,
}
CameraClear = engine.CameraClear

---Node component.
---@class engine.Camera: engine.Component
---@field orthographic boolean
---@field orthographicSize number
---@field fieldOfView number
---@field nearDistance number
---@field farDistance number
---@field screenArea engine.Rect
---@field depth number
---@field renderTarget engine.RenderTexture
---@field visibleLayers integer
---@field isMain boolean
---@field clearMode engine.CameraClear
---@field clearColor engine.Color
---@field highDynamicRange boolean
---@field transparencySortMode engine.TransparencySortMode
---@field transparencySortAxis engine.Vector3
---@field pixelArea engine.Rect read-only
---@field aspect number read-only
engine.Camera = {}
Camera = engine.Camera

---@return engine.Camera
function engine.Camera.Main() end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:WorldToView(position) end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:ViewToWorld(position) end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:ViewToScreen(position) end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:ScreenToView(position) end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:WorldToScreen(position) end

---@param position engine.Vector3
---@return engine.Vector3
function engine.Camera:ScreenToWorld(position) end

---@param position engine.Vector3
---@return engine.Ray
function engine.Camera:RayThroughView(position) end

---@param position engine.Vector3
---@return engine.Ray
function engine.Camera:RayThroughScreen(position) end

---Record.
---@class engine.RayHit
engine.RayHit = {}
RayHit = engine.RayHit

---Node component.
---@class engine.Collider: engine.Component
engine.Collider = {}
Collider = engine.Collider

---Node component.
---@class engine.BoxCollider: engine.Collider
---@field center engine.Vector3
---@field size engine.Vector3
engine.BoxCollider = {}
BoxCollider = engine.BoxCollider

---Node component.
---@class engine.SphereCollider: engine.Collider
---@field center engine.Vector3
---@field radius number
engine.SphereCollider = {}
SphereCollider = engine.SphereCollider

---Static class: call `Physics.Name(...)`.
---@class engine.Physics
engine.Physics = {}
Physics = engine.Physics

---@param ray engine.Ray
---@param maxDistance? number default inf
---@param layerMask? integer default -1
---@return engine.RayHit
function engine.Physics.Raycast(ray, maxDistance, layerMask) end

---@param ray engine.Ray
---@param maxDistance? number default inf
---@param layerMask? integer default -1
---@return engine.RayHit[]
function engine.Physics.RaycastAll(ray, maxDistance, layerMask) end

---Static class: call `LayerNames.Name(...)`.
---@class engine.LayerNames
engine.LayerNames = {}
LayerNames = engine.LayerNames

---@param layerName string
---@return integer
function engine.LayerNames.LayerOf(layerName) end

---@param layer integer
---@return string
function engine.LayerNames.NameOf(layer) end

---@param layerNames string[]
---@return integer
function engine.LayerNames.MaskOf(layerNames) end

---Node component.
---@class engine.MeshCollider: engine.Collider
---@field sharedMesh engine.Mesh
---@field convex boolean
engine.MeshCollider = {}
MeshCollider = engine.MeshCollider

---Asset type.
---@class engine.Mesh: engine.Object
---@field vertices engine.Vector3[]
---@field triangles integer[]
---@field normals engine.Vector3[]
---@field uv engine.Vector2[]
---@field vertexCount integer read-only
engine.Mesh = {}
Mesh = engine.Mesh

function engine.Mesh:Clear() end

function engine.Mesh:RecalculateNormals() end

function engine.Mesh:RecalculateBounds() end

---Class.
---@class engine.Ping
---@field Address string read-only
---@field IsDone boolean read-only
---@field Time integer read-only
engine.Ping = {}
Ping = engine.Ping

---@param address string
---@return engine.Ping
function engine.Ping.New(address) end

---Enumeration: integer values, read-only.
---@enum engine.CanvasMode
engine.CanvasMode = {
    ScreenOverlay = 0,
    ScreenCamera = 1,
    World = 2,
}
CanvasMode = engine.CanvasMode

---Node component.
---@class engine.Canvas: engine.Component
---@field renderMode engine.CanvasMode
---@field worldCamera engine.Camera
---@field planeDistance number
---@field sortingOrder integer
---@field overrideSorting boolean
---@field scaleFactor number
---@field referencePixelsPerUnit number
---@field gammaVertexColors boolean
---@field isRootCanvas boolean read-only
---@field rootCanvas engine.Canvas read-only
---@field eventCamera engine.Camera read-only
engine.Canvas = {}
Canvas = engine.Canvas

function engine.Canvas.FollowScreenAll() end

---Enumeration: integer values, read-only.
---@enum engine.CanvasScaleMode
engine.CanvasScaleMode = {
    FixedPixels = 0,
    FollowScreen = 1,
}
CanvasScaleMode = engine.CanvasScaleMode

---Enumeration: integer values, read-only.
---@enum engine.ScreenMatch
engine.ScreenMatch = {
    WidthOrHeight = 0,
    Expand = 1,
    Shrink = 2,
}
ScreenMatch = engine.ScreenMatch

---Node component.
---@class engine.CanvasScaler: engine.Component
---@field scaleMode engine.CanvasScaleMode
---@field matchMode engine.ScreenMatch
---@field referenceResolution engine.Vector2
---@field matchWidthOrHeight number
---@field referencePixelsPerUnit number
engine.CanvasScaler = {}
CanvasScaler = engine.CanvasScaler

---Node component.
---@class engine.CanvasGroup: engine.Component
---@field alpha number
---@field interactable boolean
---@field blocksRaycasts boolean
---@field ignoreParentGroups boolean
engine.CanvasGroup = {}
CanvasGroup = engine.CanvasGroup

---Node component.
---@class engine.UiRaycaster: engine.Component
engine.UiRaycaster = {}
UiRaycaster = engine.UiRaycaster

---Static class: call `RectScreen.Name(...)`.
---@class engine.RectScreen
engine.RectScreen = {}
RectScreen = engine.RectScreen

---@param rect engine.RectTransform
---@param screenPoint engine.Vector2
---@param camera engine.Camera
---@param worldPoint? engine.Vector3 in and out: also returned
---@return boolean, engine.Vector3
function engine.RectScreen.ScreenToWorldOnRect(rect, screenPoint, camera, worldPoint) end

---@param rect engine.RectTransform
---@param screenPoint engine.Vector2
---@param camera engine.Camera
---@param localPoint? engine.Vector2 in and out: also returned
---@return boolean, engine.Vector2
function engine.RectScreen.ScreenToLocalOnRect(rect, screenPoint, camera, localPoint) end

---@param rect engine.RectTransform
---@param screenPoint engine.Vector2
---@param camera engine.Camera
---@return boolean
function engine.RectScreen.ContainsScreenPoint(rect, screenPoint, camera) end

---@param camera engine.Camera
---@param worldPoint engine.Vector3
---@return engine.Vector2
function engine.RectScreen.WorldToScreen(camera, worldPoint) end

---Node component.
---@class engine.Graphic: engine.Component
---@field color engine.Color
---@field material engine.Material
---@field raycastTarget boolean
---@field canvas engine.Canvas read-only
---@field rectTransform engine.RectTransform read-only
---@field mainTexture engine.Texture read-only
---@field vertexCount integer read-only
---@field indexCount integer read-only
engine.Graphic = {}
Graphic = engine.Graphic

function engine.Graphic:MarkAllDirty() end

function engine.Graphic:MarkLayoutDirty() end

function engine.Graphic:MarkMeshDirty() end

function engine.Graphic:MarkMaterialDirty() end

function engine.Graphic:RebuildMesh() end

---Enumeration: integer values, read-only.
---@enum engine.ImageType
engine.ImageType = {
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
}
ImageType = engine.ImageType

---Enumeration: integer values, read-only.
---@enum engine.FillShape
engine.FillShape = {
    Horizontal = 0,
    Vertical = 1,
    AroundCorner = 2,
    AroundEdge = 3,
    AroundCentre = 4,
}
FillShape = engine.FillShape

---Node component.
---@class engine.Image: engine.Graphic
---@field sprite engine.Sprite
---@field overrideSprite engine.Sprite
---@field type engine.ImageType
---@field fillAmount number
---@field fillCenter boolean
---@field fillShape engine.FillShape
---@field fillStart integer
---@field fillTurnsClockwise boolean
---@field preserveAspect boolean
---@field pixelsPerUnitMultiplier number
---@field pixelsPerUnit number read-only
engine.Image = {}
Image = engine.Image

function engine.Image:SizeToPixels() end

---Node component.
---@class engine.TextureImage: engine.Graphic
---@field texture engine.Texture
---@field uvRect engine.Rect
engine.TextureImage = {}
TextureImage = engine.TextureImage

function engine.TextureImage:SizeToPixels() end

---Enumeration: integer values, read-only.
---@enum engine.TextAlign
engine.TextAlign = {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
}
TextAlign = engine.TextAlign

---Enumeration: integer values, read-only.
---@enum engine.HorizontalFit
engine.HorizontalFit = {
    Wrap = 0,
    Overflow = 1,
}
HorizontalFit = engine.HorizontalFit

---Enumeration: integer values, read-only.
---@enum engine.VerticalFit
engine.VerticalFit = {
    Truncate = 0,
    Overflow = 1,
}
VerticalFit = engine.VerticalFit

---Node component.
---@class engine.TextElement: engine.Graphic
---@field text string
---@field font engine.Font
---@field fontSize integer
---@field lineSpacing number
---@field alignment engine.TextAlign
---@field horizontalOverflow engine.HorizontalFit
---@field verticalOverflow engine.VerticalFit
---@field pixelsPerUnit number read-only
---@field preferredWidth number read-only
---@field preferredHeight number read-only
---@field visibleCharCount integer read-only
---@field lineCount integer read-only
engine.TextElement = {}
TextElement = engine.TextElement

---Node component.
---@class engine.Text: engine.TextElement
---@field supportRichText boolean
engine.Text = {}
Text = engine.Text

---Node component.
---@class engine.RichText: engine.TextElement
---@field layoutCount integer read-only
---@field fallbackFontAssets engine.Font[]
engine.RichText = {}
RichText = engine.RichText

function engine.RichText:LayOutNow() end

---@param sourceText string
---@param syncTextInput? boolean default false
function engine.RichText:SetText(sourceText, syncTextInput) end

---@param screenPoint engine.Vector2
---@param camera engine.Camera
---@param linkId? string in and out: also returned
---@return integer, string
function engine.RichText:FindLinkAtScreenPoint(screenPoint, camera, linkId) end

---Class: `RichTextRegistry({field = value, ...})` makes one.
---@class engine.RichTextRegistry
---@field instance engine.RichTextRegistry read-only
engine.RichTextRegistry = {}
RichTextRegistry = engine.RichTextRegistry

---@param name string
---@return integer
function engine.RichTextRegistry.HashName(name) end

---@param name string
---@return engine.Font
function engine.RichTextRegistry.ResolveFont(name) end

---@param name string
---@return engine.Material
function engine.RichTextRegistry.ResolveMaterial(name) end

---@param name string
---@return engine.RichTextSpriteAsset
function engine.RichTextRegistry.ResolveSpriteAsset(name) end

---@param hash integer
---@return engine.Font
function engine.RichTextRegistry:FindFont(hash) end

---@param hash integer
---@return engine.Material
function engine.RichTextRegistry:FindMaterial(hash) end

---@param hash integer
---@return engine.RichTextSpriteAsset
function engine.RichTextRegistry:FindSpriteAsset(hash) end

---@param spriteAsset engine.RichTextSpriteAsset
function engine.RichTextRegistry:AddSpriteAsset(spriteAsset) end

---Enumeration: integer values, read-only.
---@enum engine.SizeFit
engine.SizeFit = {
    Unchanged = 0,
    Minimum = 1,
    Preferred = 2,
}
SizeFit = engine.SizeFit

---Node component.
---@class engine.SizeToContent: engine.Component
---@field widthFit engine.SizeFit
---@field heightFit engine.SizeFit
engine.SizeToContent = {}
SizeToContent = engine.SizeToContent

function engine.SizeToContent:Apply() end

---Static class: call `UiLayout.Name(...)`.
---@class engine.UiLayout
engine.UiLayout = {}
UiLayout = engine.UiLayout

---@param rect engine.RectTransform
function engine.UiLayout.RebuildNow(rect) end

---Node component.
---@class engine.RectClip: engine.Component
engine.RectClip = {}
RectClip = engine.RectClip

---Node component.
---@class engine.StencilMask: engine.Component
---@field showGraphic boolean
engine.StencilMask = {}
StencilMask = engine.StencilMask

---Node component.
---@class engine.SpriteRenderer: engine.Component
---@field sprite engine.Sprite
---@field color engine.Color
---@field flipX boolean
---@field flipY boolean
---@field sortingOrder integer
engine.SpriteRenderer = {}
SpriteRenderer = engine.SpriteRenderer

---Node component.
---@class engine.MeshRenderer: engine.Component
---@field sharedMaterial engine.Material
---@field material engine.Material
---@field sharedMaterials engine.Material[]
engine.MeshRenderer = {}
MeshRenderer = engine.MeshRenderer

---Static class: call `Renderer.Name(...)`.
---@class engine.Renderer
---@field framesDrawn integer read-only
---@field drawingEnabled boolean
engine.Renderer = {}
Renderer = engine.Renderer

function engine.Renderer.DrawFrame() end

---Node component.
---@class engine.MeshFilter: engine.Component
---@field mesh engine.Mesh
---@field sharedMesh engine.Mesh
engine.MeshFilter = {}
MeshFilter = engine.MeshFilter

---Node component.
---@class engine.SkinnedMeshRenderer: engine.Component
---@field sharedMesh engine.Mesh
---@field sharedMaterials engine.Material[]
engine.SkinnedMeshRenderer = {}
SkinnedMeshRenderer = engine.SkinnedMeshRenderer

---Enumeration: integer values, read-only.
---@enum engine.PassStage
engine.PassStage = {
    BeforeDrawing = 0,
    AfterOpaques = 300,
    AfterTransparents = 500,
    AfterDrawing = 1000,
}
PassStage = engine.PassStage

---Class.
---@class engine.RendererFeature: engine.Object
---@field isActive boolean read-only
engine.RendererFeature = {}
RendererFeature = engine.RendererFeature

---@param active boolean
function engine.RendererFeature:SetActive(active) end

---Class: `RendererData({field = value, ...})` makes one.
---@class engine.RendererData: engine.Object
---@field rendererFeatures engine.RendererFeature[]
engine.RendererData = {}
RendererData = engine.RendererData

---Asset type.
---@class engine.RenderPipelineAsset: engine.Object
---@field antiAliasing integer
---@field current engine.RenderPipelineAsset read-only
engine.RenderPipelineAsset = {}
RenderPipelineAsset = engine.RenderPipelineAsset

---Class: `ScreenSpaceAmbientOcclusionSettings({field = value, ...})` makes one.
---@class engine.ScreenSpaceAmbientOcclusionSettings
engine.ScreenSpaceAmbientOcclusionSettings = {}
ScreenSpaceAmbientOcclusionSettings = engine.ScreenSpaceAmbientOcclusionSettings

---Class: `ScreenSpaceAmbientOcclusion({field = value, ...})` makes one.
---@class engine.ScreenSpaceAmbientOcclusion: engine.RendererFeature
engine.ScreenSpaceAmbientOcclusion = {}
ScreenSpaceAmbientOcclusion = engine.ScreenSpaceAmbientOcclusion

---Class: `DecalSettings({field = value, ...})` makes one.
---@class engine.DecalSettings
engine.DecalSettings = {}
DecalSettings = engine.DecalSettings

---Class: `DecalRendererFeature({field = value, ...})` makes one.
---@class engine.DecalRendererFeature: engine.RendererFeature
engine.DecalRendererFeature = {}
DecalRendererFeature = engine.DecalRendererFeature

---Asset type.
---@class engine.TextureArray: engine.Object
---@field width integer read-only
---@field height integer read-only
---@field depth integer read-only
engine.TextureArray = {}
TextureArray = engine.TextureArray

---Enumeration: integer values, read-only.
---@enum engine.PointerEventKind
engine.PointerEventKind = {
    Enter = 0,
    Exit = 1,
    Down = 2,
    Up = 3,
    Click = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
}
PointerEventKind = engine.PointerEventKind

---Class: `PointerEventData({field = value, ...})` makes one.
---@class engine.PointerEventData
---@field pointerId integer
---@field button integer
---@field position engine.Vector2
---@field delta engine.Vector2
---@field pressPosition engine.Vector2
---@field scrollDelta engine.Vector2
---@field dragging boolean
---@field useDragThreshold boolean
---@field clickCount integer
---@field pointerEnter engine.Node
---@field pointerPress engine.Node
---@field rawPointerPress engine.Node
---@field pointerDrag engine.Node
---@field pressEventCamera engine.Camera
---@field enterEventCamera engine.Camera
---@field pointerCurrentRaycast any read-only
---@field pointerPressRaycast any read-only
engine.PointerEventData = {}
PointerEventData = engine.PointerEventData

---Static class: call `EventSystem.Name(...)`.
---@class engine.EventSystem
engine.EventSystem = {}
EventSystem = engine.EventSystem

---@param screenPoint engine.Vector2
---@return any[]
function engine.EventSystem.RaycastAll(screenPoint) end

---@param fingerId integer
---@return boolean
function engine.EventSystem.IsPointerOverUi(fingerId) end

---@param node engine.Node
---@param kind engine.PointerEventKind
---@param eventData engine.PointerEventData
---@return boolean
function engine.EventSystem.Execute(node, kind, eventData) end

---@param node engine.Node
---@param kind engine.PointerEventKind
---@return engine.Node
function engine.EventSystem.GetEventHandler(node, kind) end

---Enumeration: integer values, read-only.
---@enum engine.WebResult
engine.WebResult = {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
}
WebResult = engine.WebResult

---Class.
---@class engine.WebResponse
---@field data string read-only
---@field text string read-only
---@field statusCode integer read-only
engine.WebResponse = {}
WebResponse = engine.WebResponse

---Class.
---@class engine.WebRequest
---@field url string read-only
---@field timeout number
---@field isDone boolean read-only
---@field result engine.WebResult read-only
---@field statusCode integer read-only
---@field error string read-only
---@field downloadProgress number read-only
---@field uploadProgress number read-only
---@field response engine.WebResponse read-only
engine.WebRequest = {}
WebRequest = engine.WebRequest

---@param url string
---@return engine.WebRequest
function engine.WebRequest.Get(url) end

---@param url string
---@param bodyData string
---@return engine.WebRequest
function engine.WebRequest.Put(url, bodyData) end

---@param name string
---@param value string
function engine.WebRequest:SetRequestHeader(name, value) end

function engine.WebRequest:Abort() end

---Record: `ClipEvent({field = value, ...})` makes one.
---@class engine.ClipEvent
---@field time number
---@field call string
---@field textArg string
---@field intArg integer
---@field floatArg number
engine.ClipEvent = {}
ClipEvent = engine.ClipEvent

---Enumeration: integer values, read-only.
---@enum engine.ParameterKind
engine.ParameterKind = {
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,
}
ParameterKind = engine.ParameterKind

---Record: `ControllerParameter({field = value, ...})` makes one.
---@class engine.ControllerParameter
---@field name string
---@field type engine.ParameterKind
---@field defaultFloat number
---@field defaultInt integer
---@field defaultBool boolean
engine.ControllerParameter = {}
ControllerParameter = engine.ControllerParameter

---Node component.
---@class engine.Animator: engine.Component
---@field speed number
---@field controller engine.AnimatorController
---@field parameters engine.ControllerParameter[] read-only
---@field layerCount integer read-only
engine.Animator = {}
Animator = engine.Animator

---@param name string
function engine.Animator:RaiseTrigger(name) end

---@param name string
function engine.Animator:ClearTrigger(name) end

---@param name string
---@param value boolean
function engine.Animator:SetBoolValue(name, value) end

---@param name string
---@return boolean
function engine.Animator:BoolValue(name) end

---@param name string
---@param value number
function engine.Animator:SetFloatValue(name, value) end

---@param name string
---@return number
function engine.Animator:FloatValue(name) end

---@param name string
---@param value integer
function engine.Animator:SetIntValue(name, value) end

---@param name string
---@return integer
function engine.Animator:IntValue(name) end

---@param stateName string
---@param layer? integer default -1
---@param normalizedTime? number default 0.0
---@return boolean
function engine.Animator:PlayState(stateName, layer, normalizedTime) end

function engine.Animator:Restart() end

---@param deltaTime number
function engine.Animator:Evaluate(deltaTime) end

---@param layerIndex? integer default 0
---@return string
function engine.Animator:CurrentStateName(layerIndex) end

---@param layerIndex? integer default 0
---@return number
function engine.Animator:CurrentNormalizedTime(layerIndex) end

---Node component.
---@class engine.SoundSource: engine.Component
---@field loop boolean
---@field clip engine.AudioClip
---@field volume number
---@field pitch number
---@field time number
---@field playing boolean read-only
engine.SoundSource = {}
SoundSource = engine.SoundSource

function engine.SoundSource:Play() end

function engine.SoundSource:Stop() end

function engine.SoundSource:Pause() end

function engine.SoundSource:Resume() end

---@param clip engine.AudioClip
---@param volumeScale? number default 1.0
function engine.SoundSource:PlayOnce(clip, volumeScale) end

---Node component.
---@class engine.SoundListener: engine.Component
engine.SoundListener = {}
SoundListener = engine.SoundListener

---Node component.
---@class engine.ParticleEmitter: engine.Component
---@field autoPlay boolean
---@field unscaledTime boolean
---@field speed number
---@field rate number
---@field lifetime number
---@field maxParticles integer
---@field looping boolean
---@field duration number
---@field isPlaying boolean read-only
---@field isPaused boolean read-only
---@field isStopped boolean read-only
---@field isAlive boolean read-only
---@field particleCount integer read-only
engine.ParticleEmitter = {}
ParticleEmitter = engine.ParticleEmitter

---@param withChildren? boolean default true
function engine.ParticleEmitter:Play(withChildren) end

---@param withChildren? boolean default true
function engine.ParticleEmitter:Pause(withChildren) end

---@param withChildren? boolean default true
function engine.ParticleEmitter:Resume(withChildren) end

---@param withChildren? boolean default true
function engine.ParticleEmitter:Stop(withChildren) end

---@param withChildren? boolean default true
function engine.ParticleEmitter:Clear(withChildren) end

---Node component.
---@class engine.UiParticle: engine.Component
---@field isPlaying boolean read-only
---@field isPaused boolean read-only
---@field particleCount integer read-only
engine.UiParticle = {}
UiParticle = engine.UiParticle

function engine.UiParticle:Play() end

function engine.UiParticle:Pause() end

function engine.UiParticle:Resume() end

function engine.UiParticle:Stop() end

---Node component.
---@class engine.Trail: engine.Component
---@field time number
---@field minVertexDistance number
---@field emitting boolean
---@field pointCount integer read-only
engine.Trail = {}
Trail = engine.Trail

function engine.Trail:Clear() end

---Node component.
---@class engine.Polyline: engine.Component
---@field useWorldSpace boolean
---@field width number
---@field positionCount integer
engine.Polyline = {}
Polyline = engine.Polyline

---@param index integer
---@param position engine.Vector3
function engine.Polyline:SetPosition(index, position) end

---@param index integer
---@return engine.Vector3
function engine.Polyline:GetPosition(index) end

---Enumeration: integer values, read-only.
---@enum engine.VideoOutput
engine.VideoOutput = {
    FarPlane = 0,
    NearPlane = 1,
    Texture = 2,
}
VideoOutput = engine.VideoOutput

---Node component.
---@class engine.VideoSource: engine.Component
---@field looping boolean
---@field output engine.VideoOutput
---@field clip engine.VideoClip
---@field targetCamera engine.Camera
---@field targetTexture engine.RenderTexture
---@field time number
---@field frame integer read-only
---@field isPlaying boolean read-only
---@field isPaused boolean read-only
---@field endCount integer read-only
---@field lastError string read-only
engine.VideoSource = {}
VideoSource = engine.VideoSource

function engine.VideoSource:Play() end

function engine.VideoSource:Pause() end

function engine.VideoSource:Stop() end

---Class.
---@class engine.SkeletonEntry
---@field trackIndex integer read-only
---@field animationName string read-only
---@field played number read-only
---@field loop boolean
---@field timeScale number
---@field animationTime number read-only
---@field mixTime number read-only
---@field mixDuration number
engine.SkeletonEntry = {}
SkeletonEntry = engine.SkeletonEntry

---Class.
---@class engine.SkeletonState
---@field timeScale number
---@field tracks engine.SkeletonEntry[] read-only
engine.SkeletonState = {}
SkeletonState = engine.SkeletonState

---@param trackIndex integer
---@param animationName string
---@param loop boolean
---@return engine.SkeletonEntry
function engine.SkeletonState:PlayAnimation(trackIndex, animationName, loop) end

---@param trackIndex integer
---@param animationName string
---@param loop boolean
---@param delay number
---@return engine.SkeletonEntry
function engine.SkeletonState:QueueAnimation(trackIndex, animationName, loop, delay) end

---@param trackIndex integer
---@param mixDuration number
---@return engine.SkeletonEntry
function engine.SkeletonState:PlayEmpty(trackIndex, mixDuration) end

---@param trackIndex integer
function engine.SkeletonState:StopTrack(trackIndex) end

function engine.SkeletonState:StopAll() end

---@param trackIndex integer
---@return engine.SkeletonEntry
function engine.SkeletonState:Current(trackIndex) end

---Class.
---@class engine.Skeleton
---@field scaleX number
---@field scaleY number
---@field color engine.Color
---@field skinName string read-only
engine.Skeleton = {}
Skeleton = engine.Skeleton

---@param skinName string
---@return boolean
function engine.Skeleton:SetSkin(skinName) end

---@param slotName string
---@param attachmentName string
---@return boolean
function engine.Skeleton:SetAttachment(slotName, attachmentName) end

function engine.Skeleton:SetToSetupPose() end

function engine.Skeleton:SetBonesToSetupPose() end

function engine.Skeleton:SetSlotsToSetupPose() end

---Node component.
---@class engine.WorldSkeleton: engine.Component
---@field animationState engine.SkeletonState read-only
---@field dataAsset engine.SkeletonDataAsset
---@field skeleton engine.Skeleton read-only
---@field isValid boolean read-only
---@field unitScale number
engine.WorldSkeleton = {}
WorldSkeleton = engine.WorldSkeleton

---@param overwrite boolean
---@return boolean
function engine.WorldSkeleton:Initialize(overwrite) end

---Node component.
---@class engine.AnimatorSkeleton: engine.Component
---@field dataAsset engine.SkeletonDataAsset
---@field skeleton engine.Skeleton read-only
---@field isValid boolean read-only
---@field unitScale number
engine.AnimatorSkeleton = {}
AnimatorSkeleton = engine.AnimatorSkeleton

---@param overwrite boolean
---@return boolean
function engine.AnimatorSkeleton:Initialize(overwrite) end

function engine.AnimatorSkeleton:ClearState() end

function engine.AnimatorSkeleton:UpdateOnce() end

---Enumeration: integer values, read-only.
---@enum engine.NavigationMode
engine.NavigationMode = {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Automatic = 3,
    Explicit = 4,
}
NavigationMode = engine.NavigationMode

---Enumeration: integer values, read-only.
---@enum engine.Transition
engine.Transition = {
    None = 0,
    ColorTint = 1,
    SpriteSwap = 2,
}
Transition = engine.Transition

---Enumeration: integer values, read-only.
---@enum engine.MoveDirection
engine.MoveDirection = {
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
}
MoveDirection = engine.MoveDirection

---Node component.
---@class engine.Selectable: engine.Component
---@field interactable boolean
---@field transition engine.Transition
---@field targetGraphic engine.Graphic
---@field navigationMode engine.NavigationMode
engine.Selectable = {}
Selectable = engine.Selectable

---@return boolean
function engine.Selectable:IsInteractable() end

---@return boolean
function engine.Selectable:IsPressed() end

function engine.Selectable:Select() end

---@return engine.Selectable
function engine.Selectable:FindSelectableOnLeft() end

---@return engine.Selectable
function engine.Selectable:FindSelectableOnRight() end

---@return engine.Selectable
function engine.Selectable:FindSelectableOnUp() end

---@return engine.Selectable
function engine.Selectable:FindSelectableOnDown() end

---Static class: call `Navigator.Name(...)`.
---@class engine.Navigator
engine.Navigator = {}
Navigator = engine.Navigator

---@param direction engine.MoveDirection
function engine.Navigator.Move(direction) end

---@return engine.Selectable
function engine.Navigator.GetSelected() end

---Node component.
---@class engine.Button: engine.Selectable
engine.Button = {}
Button = engine.Button

---@param call fun()
---@return integer
function engine.Button:AddClickListener(call) end

---@param id integer
---@return boolean
function engine.Button:RemoveClickListener(id) end

function engine.Button:RemoveAllClickListeners() end

function engine.Button:Press() end

---Node component.
---@class engine.PointerTriggers: engine.Component
engine.PointerTriggers = {}
PointerTriggers = engine.PointerTriggers

---@param eventID integer
---@param call fun(arg1: engine.PointerEventData)
---@return integer
function engine.PointerTriggers:AddListener(eventID, call) end

---@param eventID integer
---@param id integer
---@return boolean
function engine.PointerTriggers:RemoveListener(eventID, id) end

function engine.PointerTriggers:Clear() end

---Class.
---@class engine.NamedAction
---@field name string
---@field enabled boolean
engine.NamedAction = {}
NamedAction = engine.NamedAction

---Node component.
---@class engine.UiSkeleton: engine.Graphic
---@field animationState engine.SkeletonState read-only
---@field dataAsset engine.SkeletonDataAsset
---@field skeleton engine.Skeleton read-only
---@field isValid boolean read-only
---@field unitScale number
---@field allowMultipleCanvasRenderers boolean
engine.UiSkeleton = {}
UiSkeleton = engine.UiSkeleton

---@param overwrite boolean
---@return boolean
function engine.UiSkeleton:Initialize(overwrite) end

---Node component.
---@class engine.UiInputModule: engine.Component
---@field actionsAsset engine.InputActionAsset
---@field point engine.NamedAction
---@field leftClick engine.NamedAction
---@field middleClick engine.NamedAction
---@field rightClick engine.NamedAction
---@field scrollWheel engine.NamedAction
---@field move engine.NamedAction
---@field submit engine.NamedAction
---@field cancel engine.NamedAction
---@field trackedDevicePosition engine.NamedAction
---@field trackedDeviceOrientation engine.NamedAction
engine.UiInputModule = {}
UiInputModule = engine.UiInputModule

---Node component.
---@class engine.Toggle: engine.Selectable
---@field graphic engine.Graphic
---@field isOn boolean
---@field group engine.ToggleGroup
engine.Toggle = {}
Toggle = engine.Toggle

---@param value boolean
function engine.Toggle:SetIsOnWithoutNotify(value) end

---@param call fun(arg1: boolean)
---@return integer
function engine.Toggle:AddValueChangedListener(call) end

---@param id integer
---@return boolean
function engine.Toggle:RemoveValueChangedListener(id) end

function engine.Toggle:RemoveAllValueChangedListeners() end

---Node component.
---@class engine.ToggleGroup: engine.Component
---@field allowSwitchOff boolean
engine.ToggleGroup = {}
ToggleGroup = engine.ToggleGroup

---@return boolean
function engine.ToggleGroup:AnyTogglesOn() end

---@param sendCallback? boolean default true
function engine.ToggleGroup:SetAllTogglesOff(sendCallback) end

---Enumeration: integer values, read-only.
---@enum engine.InputType
engine.InputType = {
    Standard = 0,
    AutoCorrect = 1,
    Password = 2,
}
InputType = engine.InputType

---Node component.
---@class engine.InputField: engine.Selectable
---@field textComponent engine.TextElement
---@field placeholder engine.Graphic
---@field inputType engine.InputType
---@field text string
---@field isFocused boolean read-only
engine.InputField = {}
InputField = engine.InputField

---@param text string
function engine.InputField:SetTextWithoutNotify(text) end

function engine.InputField:ActivateInputField() end

function engine.InputField:DeactivateInputField() end

---@param call fun(arg1: string)
---@return integer
function engine.InputField:AddValueChangedListener(call) end

function engine.InputField:RemoveAllValueChangedListeners() end

---@param call fun(arg1: string)
---@return integer
function engine.InputField:AddEndEditListener(call) end

function engine.InputField:RemoveAllEndEditListeners() end

---Node component.
---@class engine.Dropdown: engine.Selectable
---@field captionText engine.TextElement
---@field captionImage engine.Image
---@field listTemplate engine.Node
---@field itemLabel engine.TextElement
---@field itemPicture engine.Image
---@field openedList engine.Node read-only
---@field value integer
---@field optionCount integer read-only
engine.Dropdown = {}
Dropdown = engine.Dropdown

function engine.Dropdown:OpenList() end

function engine.Dropdown:CloseList() end

---@param index integer
---@return string
function engine.Dropdown:GetOptionText(index) end

---@param text string
---@param image? engine.Sprite default nil
function engine.Dropdown:AddOption(text, image) end

function engine.Dropdown:ClearOptions() end

---@param input integer
function engine.Dropdown:SetValueWithoutNotify(input) end

function engine.Dropdown:RefreshShownValue() end

---@param call fun(arg1: integer)
---@return integer
function engine.Dropdown:AddValueChangedListener(call) end

---@param id integer
---@return boolean
function engine.Dropdown:RemoveValueChangedListener(id) end

function engine.Dropdown:RemoveAllValueChangedListeners() end

---Enumeration: integer values, read-only.
---@enum engine.ScrollMovement
engine.ScrollMovement = {
    Unrestricted = 0,
    Elastic = 1,
    Clamped = 2,
}
ScrollMovement = engine.ScrollMovement

---Node component.
---@class engine.ScrollView: engine.Component
---@field content engine.RectTransform
---@field viewport engine.RectTransform
---@field scrollsHorizontally boolean
---@field scrollsVertically boolean
---@field movement engine.ScrollMovement
---@field elasticity number
---@field inertia boolean
---@field inertiaKeep number
---@field wheelStep number
---@field dragStartContentPosition engine.Vector2
---@field velocity engine.Vector2
---@field normalizedPosition engine.Vector2
---@field normalizedX number
---@field normalizedY number
---@field dragging boolean read-only
engine.ScrollView = {}
ScrollView = engine.ScrollView

function engine.ScrollView:StopMovement() end

---@param call fun(arg1: engine.Vector2)
---@return integer
function engine.ScrollView:AddValueChangedListener(call) end

---@param id integer
---@return boolean
function engine.ScrollView:RemoveValueChangedListener(id) end

---Enumeration: integer values, read-only.
---@enum engine.CameraRole
engine.CameraRole = {
    Base = 0,
    Overlay = 1,
}
CameraRole = engine.CameraRole

---Node component.
---@class engine.CameraRenderData: engine.Component
---@field role engine.CameraRole
---@field overlays engine.Camera[]
---@field postProcessing boolean
engine.CameraRenderData = {}
CameraRenderData = engine.CameraRenderData

---Node component.
---@class engine.LensFlares: engine.Component
engine.LensFlares = {}
LensFlares = engine.LensFlares

---Node component.
---@class engine.VirtualCamera: engine.Component
---@field priority integer
---@field lensFieldOfView number
---@field lensOrthographicSize number
---@field follow engine.Node
---@field lookAt engine.Node
---@field followOffset engine.Vector3
engine.VirtualCamera = {}
VirtualCamera = engine.VirtualCamera

---@return engine.VirtualCamera
function engine.VirtualCamera.Live() end

---Node component.
---@class engine.CameraDirector: engine.Component
---@field current engine.VirtualCamera read-only
engine.CameraDirector = {}
CameraDirector = engine.CameraDirector

function engine.CameraDirector:Drive() end

---Node component.
---@class engine.CameraInputAxes: engine.Component
engine.CameraInputAxes = {}
CameraInputAxes = engine.CameraInputAxes

---@param axis integer
---@return number
function engine.CameraInputAxes:GetAxisValue(axis) end

---@param axis integer
---@param value number
function engine.CameraInputAxes:SetAxisValue(axis, value) end

---Node component.
---@class engine.ImpulseSource: engine.Component
---@field amplitudeGain number
---@field attackTime number
---@field sustainTime number
---@field decayTime number
---@field emitCount integer read-only
engine.ImpulseSource = {}
ImpulseSource = engine.ImpulseSource

function engine.ImpulseSource:Emit() end

---Enumeration: integer values, read-only.
---@enum engine.SystemLanguage
engine.SystemLanguage = {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
}
SystemLanguage = engine.SystemLanguage

---Asset type.
---@class engine.atlas.SpriteAtlas: engine.Object
---@field spriteCount integer read-only
---@field texture engine.Texture2D read-only
engine.atlas.SpriteAtlas = {}
SpriteAtlas = engine.atlas.SpriteAtlas

---@param name string
---@return engine.Sprite
function engine.atlas.SpriteAtlas:GetSprite(name) end

---@return engine.Sprite[]
function engine.atlas.SpriteAtlas:GetSprites() end

---Asset type.
---@class engine.scenes.SceneAsset: engine.Object
engine.scenes.SceneAsset = {}
SceneAsset = engine.scenes.SceneAsset
