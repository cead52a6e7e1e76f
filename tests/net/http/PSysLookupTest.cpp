/*
 * Drives a two-step lookup against the test server: one request fetches an address, the next asks
 * for that address's location, and a callback hands over the parsed data or null.
 */
#include <gtest/gtest.h>

#include "core/PSys.h"
#include "net/http/HttpNetFixture.h"

namespace {

using PModule::PSys;

class PSysLookupTest : public nettest::NetTest {};

TEST_F(PSysLookupTest, TheLookUpRunsThroughTheHttpClient) {
    // The body ends in a newline but the route below has none, so the address must be trimmed
    // before it goes into the path.
    server.Answer("/ip", 200, "127.0.0.1\n");
    server.Answer("/geo/127.0.0.1/json/", 200,
                  "{\"ip\":\"127.0.0.1\",\"city\":\"Here\",\"country_name\":\"Loopback\"}");
    world.Engine().SetSettings(
        std::make_shared<base::Dict>(base::Dict{{"ipEchoUrl", Url("/ip")}, {"ipLocationUrl", Url("/geo/")}}));
    std::shared_ptr<PSys::IpApiData> data;
    bool done = false;
    PSys::GetIpApiData([&](std::shared_ptr<PSys::IpApiData> d) {
        data = d;
        done = true;
    });
    ASSERT_TRUE(Until([&] { return done; }));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->country_name, "Loopback");

    // A failed first request: null, and the location service is never asked.
    world.Engine().SetSettings(std::make_shared<base::Dict>(
        base::Dict{{"ipEchoUrl", Url("/missing")}, {"ipLocationUrl", Url("/geo/")}}));
    done = false;
    PSys::GetIpApiData([&](std::shared_ptr<PSys::IpApiData> d) {
        data = d;
        done = true;
    });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_FALSE(data);
    // The count runs on from the first lookup, whose single request is the 1.
    EXPECT_EQ(server.Attempts("/geo/127.0.0.1/json/"), 1);
}

}  // namespace
