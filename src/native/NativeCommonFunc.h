#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/PSlt.h"

namespace PModule {

// Who and what the game runs as: device and advertising ids, client version and build, the
// content build key, package, platform and device model; and the phone's share function. Text
// queries answer null when the native part does.
class NativeCommonFunc : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.CommonFunc_y4dUEmNeS5";
    static constexpr const char* kGetDID = "_TAG_TM_qTVIrp1rDC";
    static constexpr const char* kGetADID = "_TAG_TM_cbOLJe0RQ4";
    static constexpr const char* kGetClientVersion = "_TAG_TM_f73ikHNpo3";
    static constexpr const char* kGetClientBuild = "_TAG_TM_sAIaEiy5Rv";
    static constexpr const char* kGetCRC_key = "_TAG_TM_wPEMUYW3iq";
    static constexpr const char* kGetPackageName = "_TAG_TM_al7qLaXGMk";
    static constexpr const char* kGetDisSence = "_TAG_TM_n5M0LIPkDq";
    static constexpr const char* kGetSDKList = "_TAG_TM_wZ9fBkQHJY";
    static constexpr const char* kNativeShareMessage = "_TAG_TM_pTkx4lTLk3";
    static constexpr const char* kTest = "_TAG_TM_tFe6X0HdI0";

    // The device id; asked once more when the first answer is null, then empty text.
    std::string GetDID();
    std::optional<std::string> GetADID();
    std::optional<std::string> GetClientVersion();
    std::int32_t GetClientBuild();
    std::optional<std::string> GetCRC_key();
    std::optional<std::string> GetPackageName();
    std::optional<std::string> GetDisSence();
    std::optional<std::string> GetSDKList();
    void NativeShareMessage(const std::string& msg);
    // A round trip of the bridge: the native part answers under the event "test".
    void test();

    std::string GetDeviceModel();
    std::string GetOperatingSystem();
    std::string getPlatform();
    std::optional<std::string> DID_ChangeCheck();
    std::string DID_Renew();
    bool SaveKeychain(const std::string& key, const std::string& value);
    bool DelKeychain(const std::string& key);
    std::string GetKeychain(const std::string& key);
    void NativeLog(const std::string& msg);
    void testCallback(const std::string& msg);
};

void RegisterCommonFuncTypes();

}  // namespace PModule
