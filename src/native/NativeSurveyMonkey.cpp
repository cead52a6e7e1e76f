#include "native/NativeSurveyMonkey.h"

#include "native/NativeBridge.h"

namespace PModule {

void NativeSurveyMonkey::TakeSurvey(const std::string& cbNotify, const std::string& surveyHash,
                                    const std::string& customVariables) {
    bridge::Command(JavaOf<NativeSurveyMonkey>(), std::string(), "_TAG_TM_bi1i2YqoXu",
                    NativeRequest::Answered()
                        .Add("surveyResultNotify", cbNotify)
                        .Add("surveyHash", surveyHash)
                        .Add("customVariables", customVariables));
}

}  // namespace PModule
