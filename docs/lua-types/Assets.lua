---@meta
-- The classes of the module "Assets" as scripts see them. Generated from the type registry by `make api-docs`: do not edit it by hand.

Assets = {}
Assets.UITool = {}

---Record: `Assets.UITool.PResDebugItem({field = value, ...})` makes one.
---@class Assets.UITool.PResDebugItem
---@field nm string
---@field tp string
Assets.UITool.PResDebugItem = {}
