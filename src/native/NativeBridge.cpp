/*
 * Carries out the bridge operations: log, then a static call on the given native class. Logging
 * first leaves a trace even when the call throws. The overloads with a request send its Arg(), the
 * others send no argument.
 */
#include "native/NativeBridge.h"

#include "core/PDebug.h"

namespace PModule::bridge {

namespace {

void LogLine(const char* line) {
    if (line) PDebug::Log(line);
}

}  // namespace

void Command(NativeStaticClass& java, const char* logLine, const char* method) {
    LogLine(logLine);
    java.CallStatic(method);
}

void Command(NativeStaticClass& java, const std::string& logLine, const char* method, NativeRequest request) {
    // Empty text means no log line here, as null does for LogLine.
    if (!logLine.empty()) PDebug::Log(logLine);
    java.CallStatic(method, request.Arg());
}

bool QueryBool(NativeStaticClass& java, const char* logLine, const char* method) {
    LogLine(logLine);
    return java.CallStatic<bool>(method);
}

bool QueryBool(NativeStaticClass& java, const std::string& logLine, const char* method,
               NativeRequest request) {
    if (!logLine.empty()) PDebug::Log(logLine);
    return java.CallStatic<bool>(method, request.Arg());
}

std::optional<std::string> QueryText(NativeStaticClass& java, const char* logLine, const char* method) {
    LogLine(logLine);
    // The optional passes an absent answer on to the caller.
    return java.CallStatic<std::optional<std::string>>(method);
}

}  // namespace PModule::bridge
