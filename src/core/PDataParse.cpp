#include "core/PDataParse.h"

#include "core/PMTDispatcher.h"
#include "engine/object/TaskPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <system_error>

#include "base/Bind.h"
#include "base/Text.h"

namespace PModule {

namespace {

using base::Value;

enum : unsigned char {
    kSpace = 1,      // white space between tokens
    kDelimiter = 2,  // ends a number or a word
    kPlain = 4,      // written as it is inside a JSON string
};

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> t{};
    for (int c : {' ', '\t', '\n', '\r', '\v', '\f'}) t[static_cast<unsigned char>(c)] |= kSpace | kDelimiter;
    for (int c : {'{', '}', '[', ']', ',', ':', '"'}) t[static_cast<unsigned char>(c)] |= kDelimiter;
    for (int c = 32; c <= 126; ++c)
        if (c != '"' && c != '\\') t[static_cast<unsigned char>(c)] |= kPlain;
    return t;
}
constexpr std::array<unsigned char, 256> kClass = MakeClasses();

inline bool Is(char c, unsigned char cls) {
    return (kClass[static_cast<unsigned char>(c)] & cls) != 0;
}

void AppendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---- the generic reader ----

// The shared blocks of a parse's containers come from slabs of their own: one allocation per
// few hundred containers instead of one each. A slab is freed with the last block in it, on
// whichever thread that is. Slabs start small and double, so a small document takes little
// and a container kept after the rest of its tree keeps at most one slab.
class NodeSlab {
public:
    static NodeSlab* Create(std::size_t bytes) { return new (::operator new(bytes)) NodeSlab(bytes); }

    // Whether n more bytes fit.
    bool Fits(std::size_t n) const { return Round(n) <= size_ - used_; }
    // A block of n bytes; one that does not fit comes from the heap. Either holds the slab.
    void* Take(std::size_t n) {
        live_.fetch_add(1, std::memory_order_relaxed);
        if (!Fits(n)) return ::operator new(n);
        void* p = reinterpret_cast<char*>(this) + used_;
        used_ += Round(n);
        return p;
    }
    void Give(void* p) {
        const auto* c = static_cast<const char*>(p);
        const auto* b = reinterpret_cast<const char*>(this);
        if (c < b || c >= b + size_) ::operator delete(p);
        Release();
    }
    // Drops one hold: a block's, or the reader's own.
    void Release() {
        if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~NodeSlab();
            ::operator delete(this);
        }
    }
    std::size_t Size() const { return size_; }

private:
    explicit NodeSlab(std::size_t bytes) : size_(bytes) {}
    static std::size_t Round(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

    std::atomic<std::uint32_t> live_{1};  // the reader's hold
    const std::size_t size_;
    std::size_t used_ = Round(sizeof(NodeSlab));
};

template <class T>
struct SlabAllocator {
    using value_type = T;
    explicit SlabAllocator(NodeSlab* s) : slab(s) {}
    template <class U>
    SlabAllocator(const SlabAllocator<U>& other) : slab(other.slab) {}
    T* allocate(std::size_t n) { return static_cast<T*>(slab->Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { slab->Give(p); }
    template <class U>
    bool operator==(const SlabAllocator<U>& other) const {
        return slab == other.slab;
    }
    NodeSlab* slab;
};

// The slab a reader takes container blocks from, replaced by a larger one when full.
class SlabSource {
public:
    SlabSource() = default;
    SlabSource(const SlabSource&) = delete;
    SlabSource& operator=(const SlabSource&) = delete;
    ~SlabSource() {
        if (slab_) slab_->Release();
    }
    // An allocator whose slab has room for any container's shared block.
    template <class T>
    SlabAllocator<T> Allocator() {
        constexpr std::size_t kRoom = 256;
        if (!slab_ || !slab_->Fits(kRoom)) {
            NodeSlab* next =
                NodeSlab::Create(slab_ ? std::min<std::size_t>(slab_->Size() * 2, 32 * 1024) : 1024);
            if (slab_) slab_->Release();
            slab_ = next;
        }
        return SlabAllocator<T>(slab_);
    }

private:
    NodeSlab* slab_ = nullptr;
};

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Eight digit values, the first in the lowest byte, as one number.
inline std::uint64_t EightDigits(std::uint64_t w) {
    w = w * 10 + (w >> 8);  // pairs of digits
    return (((w & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((w >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}
#endif

// Adds the run of ASCII digits at `p` to `value` (wrapping modulo 2^64, as a digit at a time
// would; callers bound the count) and returns where the run ends. Eight bytes are looked at
// once while the text has them: number-heavy documents spend most of their time here.
inline const char* ReadDigits(const char* p, const char* end, std::uint64_t& value) {
    std::uint64_t v = value;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        w ^= 0x3030303030303030;  // digits become 0..9
        // A byte that is no digit has a high nibble, or reaches one when 6 is added. Carries
        // only run toward later bytes, so the first such byte is found exactly.
        const std::uint64_t stop = (w | (w + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0;
        if (stop == 0) {
            v = v * 100000000 + EightDigits(w);
            p += 8;
            continue;
        }
        const int n = __builtin_ctzll(stop) >> 3;
        // The n digits moved to the top bytes; the bytes below them read as leading zeros.
        if (n > 0) v = v * kScale[n] + EightDigits(w << (64 - 8 * n));
        value = v;
        return p + n;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    value = v;
    return p;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#if LDBL_MANT_DIG == 64 && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Decimals of up to 19 digits whose digits pass 53 bits (the 17-digit texts that shortest
// round-trip writers emit): the digits and the power of ten are exact in the 64-bit significand
// of the extended type, so their quotient is correctly rounded to 64 bits. Rounding that to a
// double gives the correctly rounded double unless the quotient lies exactly halfway between two
// doubles; then false is returned and the general conversion decides.
inline bool ExtendedQuotient(std::uint64_t digits, int fraction, double& out) {
    // The exact double powers stay exact in the wider type.
    const long double q = static_cast<long double>(digits) / static_cast<long double>(kExactPowers[fraction]);
    std::uint64_t significand;
    std::memcpy(&significand, &q, sizeof significand);
    // The 11 bits below a double's 53: exactly 1 then 0s is a halfway case.
    if ((significand & 0x7FF) == 0x400) return false;
    out = static_cast<double>(q);
    return true;
}
#define PM_EXTENDED_QUOTIENT 1
#endif

// One pass of recursive descent over the bytes. Structural faults (unterminated containers and
// strings, unknown words, a missing separator) fail silently; faults of a token's content (a
// number with a "." that is no number, a bad "\u" escape) and excessive nesting fail with an
// error text.
class Reader {
public:
    explicit Reader(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    bool Read(Value& out) {
        SkipSpace();
        return ReadValue(out, 0);
    }
    const std::string& Error() const { return error_; }

private:
    const int maxDepth_ = dataparse_detail::MaxDepth();
    bool Fail(std::string_view what) { return Fail(what, p_); }
    bool Fail(std::string_view what, const char* at) {
        error_ = std::string(what) + " at position " + std::to_string(at - begin_);
        return false;
    }

    void SkipSpace() {
        while (p_ < end_ && Is(*p_, kSpace)) ++p_;
    }

    std::string_view Token() {
        const char* start = p_;
        while (p_ < end_ && !Is(*p_, kDelimiter)) ++p_;
        return {start, static_cast<std::size_t>(p_ - start)};
    }

    bool ReadValue(Value& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return ReadObject(out, depth + 1);
            case '[':
                return ReadArray(out, depth + 1);
            case '"': {
                ++p_;
                // Without escapes the string is made straight from the text.
                const char* q = StopAt(p_);
                if (q != end_ && *q == '"') {
                    out.Raw().emplace<std::string>(p_, q);
                    p_ = q + 1;
                    return true;
                }
                return ReadString(out.Raw().emplace<std::string>());
            }
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return ReadNumber(out);
            default:
                return ReadWord(out);
        }
    }

    bool ReadWord(Value& out) {
        std::string_view w = Token();
        if (w == "true")
            out = true;
        else if (w == "false")
            out = false;
        else if (w == "null")
            out = Value();
        else
            return false;
        return true;
    }

    // One pass over the token: plain integers of up to 18 digits are read on the way; any other
    // token is typed by what the pass saw.
    bool ReadNumber(Value& out) {
        const char* b = p_;
        const char* q = p_;
        const bool negative = *q == '-';
        q += negative;
        const char* digits = q;
        std::uint64_t magnitude = 0;
        q = ReadDigits(q, end_, magnitude);
        const auto count = q - digits;
        if ((q == end_ || Is(*q, kDelimiter)) && count > 0 && count <= 18) {
            p_ = q;
            const auto i =
                negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
            if (i >= INT32_MIN && i <= INT32_MAX)
                out.Raw().emplace<std::int32_t>(static_cast<std::int32_t>(i));
            else
                out.Raw().emplace<std::int64_t>(i);
            return true;
        }
        // Digits, a point and digits, then a delimiter, 19 digits at most: when the digits fit 53
        // bits, one exact division by an exact power of ten gives the correctly rounded double, as
        // the general conversion would; longer digits take the extended division where there is one.
        if (q < end_ && *q == '.' && count > 0) {
            const char* f = q + 1;
            const char* fracEnd = std::min(end_, f + 19);
            std::uint64_t m = magnitude;
            f = ReadDigits(f, fracEnd, m);
            const auto fraction = f - q - 1;
            if (fraction > 0 && count + fraction <= 19 && (f == end_ || Is(*f, kDelimiter))) {
                double d = 0;
                bool read = m <= (std::uint64_t{1} << 53);
                if (read) d = static_cast<double>(m) / kExactPowers[fraction];
#if defined(PM_EXTENDED_QUOTIENT)
                else
                    read = ExtendedQuotient(m, static_cast<int>(fraction), d);
#endif
                if (read) {
                    p_ = f;
                    out.Raw().emplace<double>(negative ? -d : d);
                    return true;
                }
            }
        }
        // A fraction or an exponent: the double's text ends where the conversion stops, when a
        // delimiter follows; anything else takes the general path below.
        if (q < end_ && (*q == '.' || (*q | 0x20) == 'e')) {
            double d = 0;
            auto [ptr, ec] = std::from_chars(b, end_, d);
            if (ptr > q && (ptr == end_ || Is(*ptr, kDelimiter)) &&
                (ec == std::errc() ||
                 ReadDouble(std::string_view(b, static_cast<std::size_t>(ptr - b)), d))) {
                p_ = ptr;
                out.Raw().emplace<double>(d);
                return true;
            }
        }
        bool point = false, exponent = false;
        while (q < end_ && !Is(*q, kDelimiter)) {
            point |= *q == '.';
            exponent |= (*q | 0x20) == 'e';
            ++q;
        }
        p_ = q;
        const std::string_view tok(b, static_cast<std::size_t>(q - b));
        if (point) {
            double d = 0;
            if (!ReadDouble(tok, d)) return Fail("Invalid number '" + std::string(tok) + "'", b);
            out.Raw().emplace<double>(d);
            return true;
        }
        std::int64_t i = 0;
        auto [ptr, ec] = std::from_chars(b, q, i);
        if (ec == std::errc() && ptr == q) {
            if (i >= INT32_MIN && i <= INT32_MAX)
                out.Raw().emplace<std::int32_t>(static_cast<std::int32_t>(i));
            else
                out.Raw().emplace<std::int64_t>(i);
            return true;
        }
        // An exponent, or more digits than 64 bits hold: the number's value as a double rather
        // than a silent 0.
        double d = 0;
        if ((exponent || (ec == std::errc::result_out_of_range && ptr == q)) && ReadDouble(tok, d)) {
            out.Raw().emplace<double>(d);
            return true;
        }
        out.Raw().emplace<std::int64_t>(0);
        return true;
    }

    static bool ReadDouble(std::string_view tok, double& d) {
        const char* e = tok.data() + tok.size();
        auto [ptr, ec] = std::from_chars(tok.data(), e, d);
        if (ptr != e) return false;
        if (ec == std::errc()) return true;
        // Out of range: infinity or zero, as the text helpers give.
        return ec == std::errc::result_out_of_range && base::TryParseDouble(tok, d);
    }

    // After the opening quote.
    bool ReadString(std::string& s) {
        const char* q = StopAt(p_);
        if (q == end_) return false;
        if (*q == '"') {
            s.assign(p_, q);
            p_ = q + 1;
            return true;
        }
        // Decoded aside, so the string is allocated once at its final size.
        escaped_.assign(p_, q);
        p_ = q;
        if (!ReadEscaped(escaped_)) return false;
        s.assign(escaped_);
        return true;
    }

    // A key without escapes is a view into the text; one with escapes is decoded into scratch_.
    bool ReadKey(std::string_view& key) {
        const char* q = StopAt(p_);
        if (q == end_) return false;
        if (*q == '"') {
            key = std::string_view(p_, static_cast<std::size_t>(q - p_));
            p_ = q + 1;
            return true;
        }
        scratch_.clear();
        if (!ReadString(scratch_)) return false;
        key = scratch_;
        return true;
    }

    // The first quote or backslash from `p` on, or the end; sixteen bytes at a time.
    const char* StopAt(const char* p) const {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        while (end_ - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int hits =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
            if (hits) return p + __builtin_ctz(static_cast<unsigned>(hits));
            p += 16;
        }
#endif
        while (p < end_ && *p != '"' && *p != '\\') ++p;
        return p;
    }

    bool ReadEscaped(std::string& s) {
        while (p_ < end_) {
            char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c != '\\') {
                const char* r = p_;
                while (r < end_ && *r != '"' && *r != '\\') ++r;
                s.append(p_, r);
                p_ = r;
                continue;
            }
            if (++p_ == end_) return false;
            switch (char esc = *p_++) {
                case 'b':
                    s += '\b';
                    break;
                case 'f':
                    s += '\f';
                    break;
                case 'n':
                    s += '\n';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 't':
                    s += '\t';
                    break;
                case 'u': {
                    char32_t unit = 0;
                    if (!ReadHex4(unit)) return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        char32_t low = 0;
                        if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u' && PeekHex4(p_ + 2, low) &&
                            low >= 0xDC00 && low <= 0xDFFF) {
                            p_ += 6;
                            AppendUtf8(s, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                        } else {
                            AppendUtf8(s, 0xFFFD);
                        }
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        AppendUtf8(s, 0xFFFD);
                    } else {
                        AppendUtf8(s, unit);
                    }
                    break;
                }
                // '"', '\\', '/' and any unknown escape give the character itself.
                default:
                    s += esc;
                    break;
            }
        }
        return false;
    }

    static bool PeekHex4(const char* p, char32_t& out) {
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = p[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return false;
            v = (v << 4) | static_cast<char32_t>(d);
        }
        out = v;
        return true;
    }

    bool ReadHex4(char32_t& out) {
        if (end_ - p_ < 4) {
            p_ = end_;
            return false;
        }
        if (!PeekHex4(p_, out)) return Fail("Invalid \\u escape '" + std::string(p_, 4) + "'");
        p_ += 4;
        return true;
    }

    // A container is built in place, with room for as many members as the previous container of
    // its depth under the same key had (documents repeat their shapes); room well beyond what it
    // holds in the end is given back.
    bool ReadObject(Value& out, int depth) {
        if (depth > maxDepth_) return Fail(dataparse_detail::TooDeep("JSON"));
        ++p_;
        SkipSpace();
        auto dict = std::allocate_shared<base::Dict>(slabs_.Allocator<base::Dict>());
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            out.Raw().emplace<base::DictPtr>(std::move(dict));
            return true;
        }
        std::uint32_t& hint = Hint(depth);
        dict->Reserve(hint);
        std::uint64_t seen = 0;
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            ++p_;
            std::string_view key;
            if (!ReadKey(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key overwrites the value in the first key's place. A key whose length
            // and end bytes match no earlier key's is new: it is appended without a search.
            const unsigned keyClass =
                (key.size() * 5 + (key.empty() ? 0 : key.front() + 3 * key.back())) & 63;
            const std::uint64_t bit = std::uint64_t{1} << keyClass;
            memberClass_ = keyClass + 1;
            Value* slot;
            if (seen & bit) {
                slot = &(*dict)[key];
            } else {
                seen |= bit;
                dict->Append(std::string(key), Value());
                slot = &(dict->end() - 1)->second;
            }
            if (!ReadValue(*slot, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            hint = static_cast<std::uint32_t>(dict->Size());
            dict->ReleaseSpare();
            out.Raw().emplace<base::DictPtr>(std::move(dict));
            return true;
        }
    }

    bool ReadArray(Value& out, int depth) {
        if (depth > maxDepth_) return Fail(dataparse_detail::TooDeep("JSON"));
        ++p_;
        SkipSpace();
        auto list = std::allocate_shared<base::List>(slabs_.Allocator<base::List>());
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            out.Raw().emplace<base::ListPtr>(std::move(list));
            return true;
        }
        std::uint32_t& hint = Hint(depth);
        list->reserve(hint);
        while (true) {
            if (!ReadValue(list->emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            hint = static_cast<std::uint32_t>(list->size());
            if (list->capacity() > 2 * list->size() + 4) list->shrink_to_fit();
            out.Raw().emplace<base::ListPtr>(std::move(list));
            return true;
        }
    }

    // Containers under the same key at the same depth tend to have the same size (a collision
    // only costs a regrowth).
    std::uint32_t& Hint(int depth) {
        const std::size_t slot = (static_cast<std::size_t>(depth) * 65 + memberClass_) % hints_.size();
        memberClass_ = 0;
        return hints_[slot];
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string error_;
    std::string scratch_;
    std::string escaped_;
    SlabSource slabs_;
    // Member counts of the last container per depth and member key (by its class of keys).
    std::array<std::uint32_t, 512> hints_{};
    unsigned memberClass_ = 0;
};

// ---- the generic writer ----

constexpr char kHex[] = "0123456789abcdef";

class Writer {
public:
    // Writes into `buf`, whose whole size is working space.
    explicit Writer(std::string& buf) : buf_(buf) {
        if (buf_.size() < 4096) buf_.resize(4096);
        cur_ = buf_.data();
        lim_ = cur_ + buf_.size();
    }

    std::string Text() const { return std::string(buf_.data(), cur_); }

    void Write(const Value& v, int depth) {
        switch (v.Kind()) {
            case base::ValueKind::Null:
                Put("null", 4);
                break;
            case base::ValueKind::Bool:
                if (v.AsBool())
                    Put("true", 4);
                else
                    Put("false", 5);
                break;
            case base::ValueKind::Int:
                WriteInteger(std::get<std::int32_t>(v.Raw()));
                break;
            case base::ValueKind::Int64:
                WriteInteger(std::get<std::int64_t>(v.Raw()));
                break;
            case base::ValueKind::Double:
                WriteDouble(std::get<double>(v.Raw()));
                break;
            case base::ValueKind::String:
                WriteString(std::get<std::string>(v.Raw()));
                break;
            case base::ValueKind::Bytes: {
                Put('[');
                bool first = true;
                for (std::uint8_t b : *v.AsBytes()) {
                    if (!first) Put(',');
                    first = false;
                    WriteInteger(b);
                }
                Put(']');
                break;
            }
            case base::ValueKind::List:
                WriteContainer(*v.AsList(), depth, '[', ']', [&](const Value& e) { Write(e, depth + 1); });
                break;
            case base::ValueKind::Dict:
                WriteContainer(*v.AsDict(), depth, '{', '}', [&](const auto& entry) {
                    WriteString(entry.first);
                    Put(':');
                    Write(entry.second, depth + 1);
                });
                break;
            case base::ValueKind::Object:
                if (auto token = v.As<JToken>())
                    WriteString(token->ToString());
                else
                    WriteString(base::ToText(v));
                break;
            case base::ValueKind::Function:
                WriteString(base::ToText(v));
                break;
        }
    }

private:
    void Reserve(std::size_t n) {
        if (static_cast<std::size_t>(lim_ - cur_) >= n) return;
        std::size_t used = static_cast<std::size_t>(cur_ - buf_.data());
        buf_.resize(std::max(buf_.size() * 2, used + n));
        cur_ = buf_.data() + used;
        lim_ = buf_.data() + buf_.size();
    }
    void Put(char c) {
        Reserve(1);
        *cur_++ = c;
    }
    void Put(const char* s, std::size_t n) {
        Reserve(n);
        std::memcpy(cur_, s, n);
        cur_ += n;
    }

    // False for a container already being written (it would never end) or one nested too deep.
    // A list or dictionary between its brackets, its elements apart by commas; one that contains
    // itself or lies too deep writes null.
    template <class C, class F>
    void WriteContainer(const C& c, int depth, char open, char close, F&& element) {
        if (!Enter(&c, depth)) {
            Put("null", 4);
            return;
        }
        Put(open);
        bool first = true;
        for (const auto& e : c) {
            if (!first) Put(',');
            first = false;
            element(e);
        }
        Put(close);
        path_.pop_back();
    }

    bool Enter(const void* container, int depth) {
        if (depth >= maxDepth_) return false;
        for (const void* p : path_)
            if (p == container) return false;
        path_.push_back(container);
        return true;
    }

    // The round-trip form (the shortest digits; fixed notation for magnitudes from 1E-04 up to
    // the larger of 1E+17 and the digit count, else d.dddE+XX), unless it is plain digits that
    // read back as an integer of another value (large doubles print rounded digits): then the
    // exponent form, which reads back as the same double.
    void WriteDouble(double d) {
        // JSON has no words for these: an overflowing number reads back as infinity everywhere,
        // and there is no number at all that reads as NaN.
        if (std::isnan(d)) return Put("null", 4);
        if (std::isinf(d)) return d > 0 ? Put("1E+400", 6) : Put("-1E+400", 7);
        Reserve(48);
        if (d == 0) {
            if (std::signbit(d)) *cur_++ = '-';
            *cur_++ = '0';
            return;
        }
        // "-d.ddde-XX": the digits and the decimal exponent.
        char sci[40];
        char* const sciEnd = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
        const char* p = sci;
        if (*p == '-') ++p;
        char digits[24];
        int count = 0;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits[count++] = *p;
        int exp = 0;
        std::from_chars(p + 1 + (p[1] == '+'), sciEnd, exp);
        const int scale = exp + 1;  // the value is 0.digits x 10^scale
        char* const start = cur_;
        if (d < 0) *cur_++ = '-';
        if (scale > std::max(count, 17) || scale < -3) {
            *cur_++ = digits[0];
            if (count > 1) {
                *cur_++ = '.';
                cur_ = std::copy(digits + 1, digits + count, cur_);
            }
            *cur_++ = 'E';
            *cur_++ = exp < 0 ? '-' : '+';
            const int e = exp < 0 ? -exp : exp;
            if (e < 10) *cur_++ = '0';
            cur_ = std::to_chars(cur_, lim_, e).ptr;
            return;
        }
        if (scale <= 0) {
            *cur_++ = '0';
            *cur_++ = '.';
            cur_ = std::fill_n(cur_, -scale, '0');
            cur_ = std::copy(digits, digits + count, cur_);
            return;
        }
        const int whole = std::min(count, scale);
        cur_ = std::copy(digits, digits + whole, cur_);
        if (count > scale) {
            *cur_++ = '.';
            cur_ = std::copy(digits + whole, digits + count, cur_);
            return;
        }
        cur_ = std::fill_n(cur_, scale - count, '0');
        // Plain digits, below 1E+17: they must read back as this very value.
        std::int64_t i = 0;
        std::from_chars(start, cur_, i);
        if (static_cast<std::int64_t>(d) == i) return;
        cur_ = start;
        for (const char* c = sci; c != sciEnd; ++c) *cur_++ = *c == 'e' ? 'E' : *c;
        if (count == 1) {
            char* e = std::find(start, cur_, 'E');
            std::memmove(e + 2, e, static_cast<std::size_t>(cur_ - e));
            e[0] = '.';
            e[1] = '0';
            cur_ += 2;
        }
    }

    template <class I>
    void WriteInteger(I i) {
        Reserve(24);
        cur_ = std::to_chars(cur_, lim_, i).ptr;
    }

    void PutUnit(char16_t u) {
        cur_[0] = '\\';
        cur_[1] = 'u';
        cur_[2] = kHex[(u >> 12) & 15];
        cur_[3] = kHex[(u >> 8) & 15];
        cur_[4] = kHex[(u >> 4) & 15];
        cur_[5] = kHex[u & 15];
        cur_ += 6;
    }

    void WriteString(std::string_view s) {
        // No byte writes more than six: a control character as \u00XX; a UTF-8 sequence of n
        // bytes gives at most 2n units of six, plus the U+FFFD units of ill-formed bytes.
        Reserve(s.size() * 6 + 2);
        *cur_++ = '"';
        const char* p = s.data();
        const char* e = p + s.size();
        while (p < e) {
            char c = *p;
            if (Is(c, kPlain)) {
                *cur_++ = c;
                ++p;
                continue;
            }
            auto u = static_cast<unsigned char>(c);
            if (u >= 0x80) {
                // A run of non-ASCII bytes holds whole sequences (ASCII bytes always end one), so
                // decoding it alone gives the same units, U+FFFD for ill-formed parts included.
                const char* r = p;
                while (r < e && static_cast<unsigned char>(*r) >= 0x80) ++r;
                for (char16_t unit : base::ToUtf16(std::string_view(p, static_cast<std::size_t>(r - p))))
                    PutUnit(unit);
                p = r;
                continue;
            }
            *cur_++ = '\\';
            switch (u) {
                case '"':
                    *cur_++ = '"';
                    break;
                case '\\':
                    *cur_++ = '\\';
                    break;
                case '\b':
                    *cur_++ = 'b';
                    break;
                case '\f':
                    *cur_++ = 'f';
                    break;
                case '\n':
                    *cur_++ = 'n';
                    break;
                case '\r':
                    *cur_++ = 'r';
                    break;
                case '\t':
                    *cur_++ = 't';
                    break;
                default:
                    --cur_;
                    PutUnit(u);
                    break;
            }
            ++p;
        }
        *cur_++ = '"';
    }

    std::string& buf_;
    char* cur_;
    char* lim_;
    std::vector<const void*> path_;
    const int maxDepth_ = dataparse_detail::MaxDepth();
};

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

// The script form of the typed parse: an object gives a dictionary of texts in document order,
// an array a list of texts.
Value ParseTextsValue(std::string_view json) {
    try {
        if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
        nlohmann::ordered_json j = dataparse_detail::ParseTree(json);
        if (j.is_null()) return {};
        if (j.is_object()) {
            auto dict = std::make_shared<base::Dict>();
            for (const auto& [k, v] : j.items()) dict->Set(k, dataparse_detail::ScalarText(v));
            return dict;
        }
        if (j.is_array()) {
            auto list = std::make_shared<base::List>();
            list->reserve(j.size());
            for (const auto& v : j) list->emplace_back(dataparse_detail::ScalarText(v));
            return list;
        }
        throw DataParseError("expected a JSON object or array, found " + std::string(j.type_name()));
    } catch (const std::exception& e) {
        dataparse_detail::LogWarning("JSONParseLit Error: {0}", e.what());
        return {};
    }
}

Value OptionalText(std::optional<std::string> s) {
    return s ? Value(std::move(*s)) : Value();
}

}  // namespace

base::Value PDataParse::JSONParse(std::string_view json) {
    try {
        Reader reader(json);
        Value v;
        if (reader.Read(v)) return v;
        if (!reader.Error().empty())
            dataparse_detail::LogWarning("JSONParse Error: {0}", reader.Error().c_str());
    } catch (const std::exception& e) {
        dataparse_detail::LogWarning("JSONParse Error: {0}", e.what());
    }
    return {};
}

void PDataParse::JSONParseThreaded(std::string json, std::function<void(const base::Value&)> callback) {
    engine::TaskPool::Shared().Post([json = std::move(json), callback = std::move(callback)]() mutable {
        base::Value v = JSONParse(json);
        if (callback)
            PMTDispatcher::Enqueue([v = std::move(v), callback = std::move(callback)] { callback(v); });
    });
}

std::string PDataParse::JSONStringify(const base::Value& data) {
    // The working space stays with the thread, so large texts are not grown again each time.
    constexpr std::size_t kKeep = std::size_t{8} << 20;
    thread_local std::string space;
    thread_local bool busy = false;
    if (busy) {
        std::string own;
        Writer w(own);
        w.Write(data, 0);
        return w.Text();
    }
    busy = true;
    Writer w(space);
    w.Write(data, 0);
    std::string text = w.Text();
    if (space.size() > kKeep) std::string().swap(space);
    busy = false;
    return text;
}

base::Value PDataParse::CSVParse(std::string_view text) {
    auto table = std::make_shared<base::List>();
    std::vector<std::string_view> lines = Split(text, "\r\n");
    if (lines.size() < 2) return table;
    std::vector<std::string_view> headers = Split(lines[0], ",");
    table->reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> fields = Split(lines[i], ",");
        if (fields.size() < headers.size())
            throw DataParseError(
                base::Format("CSVParse: line {0} has {1} fields but the header has {2} names", i + 1,
                             fields.size(), headers.size()));
        auto row = std::make_shared<base::Dict>();
        for (std::size_t j = 0; j < headers.size(); ++j) row->Set(std::string(headers[j]), Value(fields[j]));
        table->emplace_back(std::move(row));
    }
    return table;
}

void RegisterDataParseTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<JsonFormatting>("PModule.JsonFormatting", {{"None", 0}, {"Indented", 1}});

    base::ClassBuilder<JToken>("PModule.JToken", base::TypeKind::Plain, "PModule")
        .Method("Get", &JToken::Get)
        .Params({"key"})
        .Method("Set", &JToken::Set)
        .Params({"key", "value"})
        .Method("ToString", &JToken::ToString);

    base::ClassBuilder<PDataParse>("PModule.PDataParse", base::TypeKind::Static, "PModule")
        .Static("JSONParse", [](std::string_view json) { return PDataParse::JSONParse(json); })
        .Params({"json"})
        .Static("JSONParseThreaded",
                [](std::string json, std::function<void(const base::Value&)> cb) {
                    PDataParse::JSONParseThreaded(std::move(json), std::move(cb));
                })
        .Params({"json", "callback"})
        .Static("JSONStringify", [](const Value& data) { return PDataParse::JSONStringify(data); })
        .Params({"data"})
        .Static("JSONParseLit", [](std::string_view json) { return ParseTextsValue(json); })
        .Params({"json"})
        .Static("JSONStringifyLit", [](const Value& obj) { return PDataParse::JSONStringifyLit(obj); })
        .Params({"obj"})
        .Static("JSONParseNewtom", [](std::string_view json) { return PDataParse::JSONParseNewtom(json); })
        .Params({"json"})
        .Static("JSONStringifyNewton",
                [](const Value& obj) { return OptionalText(PDataParse::JSONStringifyNewton(obj)); })
        .Params({"obj"})
        .Static("JSONStringifyNewtonSafe",
                [](const Value& obj) { return OptionalText(PDataParse::JSONStringifyNewtonSafe(obj)); })
        .Params({"obj"})
        .Static("Dump",
                [](const Value& obj, JsonFormatting formatting) { return PDataParse::Dump(obj, formatting); },
                {Value(0)})
        .Params({"obj", "formatting"})
        .Static("CSVParse",
                [](const Value& text) {
                    if (!text.IsString()) throw DataParseError("CSVParse: the text is null");
                    return PDataParse::CSVParse(text.AsStringView());
                })
        .Params({"text"});
}

}  // namespace PModule
