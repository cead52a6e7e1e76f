#pragma once

#include <optional>
#include <string>

#include "native/NativeRequest.h"
#include "native/NativeStaticClass.h"

namespace PModule {

// The three shapes of a bridge operation. Each logs its line first (none when null), then calls
// the native method with the request as its one argument, or with no argument at all. A request
// whose answer comes later is a command whose request begins with the return address.
namespace bridge {

void Command(NativeStaticClass& java, const char* logLine, const char* method);
void Command(NativeStaticClass& java, const std::string& logLine, const char* method, NativeRequest request);
bool QueryBool(NativeStaticClass& java, const char* logLine, const char* method);
bool QueryBool(NativeStaticClass& java, const std::string& logLine, const char* method,
               NativeRequest request);
std::optional<std::string> QueryText(NativeStaticClass& java, const char* logLine, const char* method);

}  // namespace bridge

}  // namespace PModule
