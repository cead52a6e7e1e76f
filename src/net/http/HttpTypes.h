#pragma once

namespace PModule {

// Registers the HTTP clients, the web client with its tasks and the server address record, and
// gives the system facade its HTTP GET.
void RegisterHttpTypes();

}  // namespace PModule
