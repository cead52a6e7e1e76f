#pragma once

#include <string>
#include <vector>

namespace PModule {

// The server addresses requests are built from. Paths are fixed here; hosts and links are the
// deployment's: the settings entries "URL_ResServerSetting" (four base addresses), "APP_LINK"
// and "HFURL_ROOT" (the development update server's root). Read anew on every access, so a
// change of settings shows at once; a missing entry reads as empty text.
struct MURL {
    static constexpr const char* Opt_GameInit = "/?CH=Api&Opt=GetVerConfig&Debug=0";
    static constexpr const char* Opt_Analy = "/?CH=Api&Opt=AddEvents";

    // 0 and 1 the test server, 2 the release server, 3 the release server in use.
    static std::vector<std::string> URL_ResServerSetting();
    static std::string APP_LINK();
    static std::string HFURL_ROOT();

    static std::string HFURL_MODIFYCFG_QA() { return HFURL_ROOT() + "/ResPhp/HFCfgModify"; }
    static std::string HFURL_MODIFYCFG_RELEASE() { return HFURL_ROOT() + "/ResPhp/HFCfgModify"; }
    static std::string HFURL_UPLOADSTART_QA() { return HFURL_ROOT() + "/ResPhp/HFUploadStart"; }
    static std::string HFURL_UPLOADSTART_RELEASE() { return HFURL_ROOT() + "/ResPhp/HFUploadStart"; }
    static std::string HFURL_UPLOAD_QA() { return HFURL_ROOT() + "/ResPhp/HFUploadFile"; }
    static std::string HFURL_UPLOAD_RELEASE() { return HFURL_ROOT() + "/ResPhp/HFUploadFile"; }
    static std::string HFURL_RELEASE() { return HFURL_ROOT() + "/Android_Release"; }
    static std::string HFURL_QA() { return HFURL_ROOT() + "/Android_QA"; }
    static std::string HFURL_RELEASE_NORMAL() { return HFURL_ROOT() + "/Android_Release/HotFix_Normal"; }
    static std::string HFURL_QA_NORMAL() { return HFURL_ROOT() + "/Android_QA/HotFix_Normal"; }
    static std::string HFURL_RELEASE_PRELOAD() { return HFURL_ROOT() + "/Android_Release/HotFix_Preload"; }
    static std::string HFURL_QA_PRELOAD() { return HFURL_ROOT() + "/Android_QA/HotFix_Preload"; }
};

}  // namespace PModule
