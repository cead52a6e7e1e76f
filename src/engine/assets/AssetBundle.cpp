/*
 * Checks a bundle file against the size and MD5 its catalog gives, then serves zip entries from
 * it. Open hashes the file and hands libzip the same descriptor, so later reads go to the file
 * that was checked even if another one has taken over its path. Read then copies one entry at a
 * time into memory. Md5Stream hashes pieces and Md5Hex a single block; both end in Hex, whose
 * digits Open compares as text.
 */
#include "engine/assets/AssetBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <openssl/evp.h>
#include <zip.h>

#include "base/Limits.h"

namespace engine {

namespace {

// High four bits first: the byte 0x0a gives "0a", so the 16 bytes of an MD5 give 32 digits.
std::string Hex(const unsigned char* d, unsigned n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (unsigned i = 0; i < n; ++i) {
        s.push_back(digits[d[i] >> 4]);
        s.push_back(digits[d[i] & 15]);
    }
    return s;
}

// MD5 of the whole file behind fd, read from its start.
bool Md5Fd(int fd, std::string& out) {
    Md5Stream md5;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before a byte arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        md5.Update(buf, static_cast<std::size_t>(n));
    }
    out = md5.HexDigest();
    return true;
}

}  // namespace

Md5Stream::Md5Stream() : ctx_(EVP_MD_CTX_new()) {
    Reset();
}

Md5Stream::~Md5Stream() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
}

void Md5Stream::Reset() {
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_md5(), nullptr);
}

void Md5Stream::Update(const void* data, std::size_t size) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data, size);
}

std::string Md5Stream::HexDigest() {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), md, &len);
    // A finished context takes no more data until it is initialised again, so the stream is made
    // ready for the next digest here.
    Reset();
    return Hex(md, len);
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    return Hex(md, len);
}

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& path, std::int64_t size,
                                               const std::string& md5, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a file";
        return nullptr;
    }
    // The size costs nothing to compare, so a wrong file is mostly refused before it is hashed.
    if (static_cast<std::int64_t>(st.st_size) != size) {
        ::close(fd);
        error = "size " + std::to_string(st.st_size) + " differs from the catalog's " + std::to_string(size);
        return nullptr;
    }
    std::string digest;
    // Hashing leaves the file offset at the end; it goes back to 0 before libzip gets the
    // descriptor.
    if (!Md5Fd(fd, digest) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        error = "cannot read " + path;
        return nullptr;
    }
    if (digest != md5) {
        ::close(fd);
        error = "MD5 " + digest + " differs from the catalog's " + md5;
        return nullptr;
    }
    int zerr = 0;
    zip_t* za = zip_fdopen(fd, 0, &zerr);
    // libzip owns the descriptor only once zip_fdopen succeeds; until then each failing path
    // closes it here.
    if (!za) {
        ::close(fd);
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        error = std::string("not a zip archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return nullptr;
    }
    return std::shared_ptr<AssetBundle>(new AssetBundle(za));
}

AssetBundle::~AssetBundle() {
    // Discarding frees the archive and closes its file without writing anything back.
    if (za_) zip_discard(za_);
}

bool AssetBundle::Read(const std::string& entry, std::string& out, std::string& error) {
    // The name is compared with the raw bytes stored in the archive, without converting encodings.
    zip_int64_t index = zip_name_locate(za_, entry.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        error = "no entry \"" + entry + "\"";
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "entry \"" + entry + "\" has no size";
        return false;
    }
    // The declared size is checked before the resize below, so it cannot ask for more memory than
    // the limit.
    const auto cap = base::GetLimits().assetEntrySize;
    if (st.size > static_cast<zip_uint64_t>(cap)) {
        error = "entry \"" + entry + "\" declares " + std::to_string(st.size) + " bytes, more than " +
                std::to_string(cap);
        return false;
    }
    zip_file_t* f = zip_fopen_index(za_, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        error = "entry \"" + entry + "\" does not open: " + zip_strerror(za_);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.size));
    zip_uint64_t got = 0;
    bool ok = true;
    while (got < st.size) {
        zip_int64_t n = zip_fread(f, out.data() + got, st.size - got);
        // 0 means the entry ended before its declared size, which counts as damage just like a
        // negative result.
        if (n <= 0) {
            ok = false;
            break;
        }
        got += static_cast<zip_uint64_t>(n);
    }
    // One more read reaches the end of the entry, where its checksum is verified.
    char extra;
    if (ok && zip_fread(f, &extra, 1) != 0) ok = false;
    // The message is taken from the entry's handle, so it must be built before the handle is
    // closed.
    if (!ok) error = "entry \"" + entry + "\" is damaged: " + zip_file_strerror(f);
    zip_fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
