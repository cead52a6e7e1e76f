#pragma once

struct bio_st;

namespace PModule {

// A TLS byte channel over a socket descriptor that never raises SIGPIPE (the library's own
// socket channel writes with write(2)). The descriptor is not closed with the channel.
bio_st* NewTlsSocketBio(int fd);

}  // namespace PModule
