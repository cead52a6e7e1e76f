#pragma once

#include <array>
#include <string_view>

namespace PModule {

// Event names shared by several controllers and the scripts; each field's value is its own name.
struct NotifyKey {
    static constexpr const char* sys_appctr_foreground = "sys_appctr_foreground";
    static constexpr const char* sys_appctr_background = "sys_appctr_background";
    static constexpr const char* sys_appctr_quit = "sys_appctr_quit";
    static constexpr const char* sys_appctr_sceneloaded = "sys_appctr_sceneloaded";
    static constexpr const char* sys_appctr_sceneunloaded = "sys_appctr_sceneunloaded";
    static constexpr const char* sys_appctr_scenechanged = "sys_appctr_scenechanged";
    static constexpr const char* sys_resctr_setquality = "sys_resctr_setquality";
    static constexpr const char* sys_appctr_c2lua = "sys_appctr_c2lua";
    static constexpr const char* sys_nativelogion_applelogin = "sys_nativelogion_applelogin";
    static constexpr const char* sys_nativelogion_applelogincheck = "sys_nativelogion_applelogincheck";
    static constexpr const char* sys_nativelogion_googlelogin = "sys_nativelogion_googlelogin";
    static constexpr const char* sys_nativelogion_googlelogincheck = "sys_nativelogion_googlelogincheck";
    static constexpr const char* sys_nativelogion_googlegetprofile = "sys_nativelogion_googlegetprofile";
    static constexpr const char* sys_fbctr_login = "sys_fbctr_login";
    static constexpr const char* sys_fbctr_logincheck = "sys_fbctr_logincheck";
    static constexpr const char* sys_fbctr_getprofile = "sys_fbctr_getprofile";
    static constexpr const char* sys_fbctr_logout = "sys_fbctr_logout";
    static constexpr const char* sys_mlangctr_gettextsplit = "sys_mlangctr_gettextsplit";
    static constexpr const char* sys_mlangctr_getlangkey = "sys_mlangctr_getlangkey";
    static constexpr const char* ui_animpack_event = "ui_animpack_event";
    static constexpr const char* ui_ppnlctr_panelon = "ui_ppnlctr_panelon";
    static constexpr const char* ui_ppnlctr_paneloff = "ui_ppnlctr_paneloff";
    static constexpr const char* ui_screennode_sizechanged = "ui_screennode_sizechanged";
    static constexpr const char* sys_skipabledownload_finish = "sys_skipabledownload_finish";
    static constexpr const char* ui_screengesture_ongesture = "ui_screengesture_ongesture";

    // Every name above, for the type registry (scripts read them as class-wide fields).
    static constexpr std::array<std::string_view, 25> All = {
        sys_appctr_foreground,
        sys_appctr_background,
        sys_appctr_quit,
        sys_appctr_sceneloaded,
        sys_appctr_sceneunloaded,
        sys_appctr_scenechanged,
        sys_resctr_setquality,
        sys_appctr_c2lua,
        sys_nativelogion_applelogin,
        sys_nativelogion_applelogincheck,
        sys_nativelogion_googlelogin,
        sys_nativelogion_googlelogincheck,
        sys_nativelogion_googlegetprofile,
        sys_fbctr_login,
        sys_fbctr_logincheck,
        sys_fbctr_getprofile,
        sys_fbctr_logout,
        sys_mlangctr_gettextsplit,
        sys_mlangctr_getlangkey,
        ui_animpack_event,
        ui_ppnlctr_panelon,
        ui_ppnlctr_paneloff,
        ui_screennode_sizechanged,
        sys_skipabledownload_finish,
        ui_screengesture_ongesture,
    };
};

}  // namespace PModule
