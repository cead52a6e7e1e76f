/*
 * Checks the names under which the type registry exposes the datagram transports: types, methods,
 * parameters, a field and enum values. Registration comes first, then each entry is looked up by
 * its full name and compared with a fixed table, so renaming a parameter in the registration fails
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "net/NetTypes.h"

namespace {

// Reads the parameter names of the first public instance overload found. A method that does not
// exist gives "<missing>" rather than an empty list, since an empty list is the right answer for
// methods without parameters such as Tick.
std::vector<std::string> ParamNames(const base::TypeInfo* t, const char* method) {
    std::vector<std::string> names;
    auto found = t->FindMethods(method, base::Bind::Instance | base::Bind::Public);
    if (found.empty()) return {"<missing>"};
    for (const auto& p : found[0]->params) names.push_back(p.name);
    return names;
}

// The scripts reach the datagram transports by these names.
TEST(DatagramTypes, ScriptsSeeTheTransportsWithTheirMembersAndParameterNames) {
    PModule::RegisterNetTypes();
    auto& reg = base::TypeRegistry::Instance();
    struct Case {
        const char* type;
        const char* method;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {"PModule.SocketClientUDP", "Send", {"ip", "port", "message"}},
        {"PModule.SocketClientUDP", "Dispose", {}},
        {"PModule.KcpClient", "Connect", {"host", "port"}},
        {"PModule.KcpClient", "Send", {"message", "channel"}},
        {"PModule.KcpClient", "Tick", {}},
        {"PModule.KcpClient", "Disconnect", {}},
        {"PModule.PSocketCtr", "SendUdp", {"ip", "port", "protoId", "msg", "callback"}},
        {"PModule.PSocketCtr", "DisposeUdp", {}},
        {"PModule.PSocketCtr", "ConnectKcp", {"ip", "port", "connCb", "callback"}},
        {"PModule.PSocketCtr", "SendKcp", {"protoId", "msg", "channel"}},
        {"PModule.PSocketCtr", "IsConnectedKcp", {}},
        {"PModule.PSocketCtr", "DisposeKcp", {}},
    };
    for (const Case& c : cases) {
        const base::TypeInfo* t = reg.FindByFullName(c.type);
        // Stops the test on an unknown type, because ParamNames uses the pointer without checking
        // it.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(ParamNames(t, c.method), c.params) << c.type << "." << c.method;
    }
    // The lookup result is used directly because the loop has already asserted that this type
    // exists.
    EXPECT_NE(reg.FindByFullName("PModule.SocketClientUDP")
                  ->FindField("isDisposed", base::Bind::Instance | base::Bind::Public),
              nullptr);

    const base::TypeInfo* channel = reg.FindByFullName("PModule.KcpChannel");
    ASSERT_NE(channel, nullptr);
    // Compares the whole list, so order, names and numbers are all fixed: Reliable is 1, not 0.
    EXPECT_EQ(channel->enumValues,
              (std::vector<std::pair<std::string, std::int64_t>>{{"Reliable", 1}, {"Unreliable", 2}}));
    const base::TypeInfo* error = reg.FindByFullName("PModule.KcpError");
    ASSERT_NE(error, nullptr);
    const char* names[] = {"DnsResolve",  "Timeout",          "Congestion", "InvalidReceive",
                           "InvalidSend", "ConnectionClosed", "Unexpected"};
    // The position in names is the enum value: 0 must give DnsResolve and 6 Unexpected, so
    // inserting a value in the middle would break this.
    for (std::int64_t i = 0; i < 7; ++i) EXPECT_EQ(*error->EnumName(i), names[i]);
}

}  // namespace
