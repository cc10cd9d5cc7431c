/*
 * Parses JSON text by hand, with one cursor moving over the bytes and the values written straight
 * into the caller's document. Parse makes a Reader for one text; its Document loop picks a scanner
 * by the next character, and Key, String, Number and Word move the shared cursor past what they
 * accept. A refusal by a scanner ends the whole read with the document half built, so Parse then
 * resets it to null. Difference puts the same text through both readers and compares the results
 * with Same.
 */
#include "Platform/Resources/JsonReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace {
// Holds only pointers into the text, so the text must outlive the reader. It needs no terminator,
// because reads are checked against _end. One object reads one text, since the cursor is not
// rewound.
class Reader {
public:
    Reader(const char* begin, const char* end) : _p(begin), _end(end) {}

    // The upper half fills `slot`; the lower half closes containers or moves `slot` on. For
    // {"a":[1,2]} the root is pushed and `slot` becomes "a", then "a" is pushed and `slot` becomes
    // its first element. After the 2, ']' pops "a", '}' pops the root, and the empty stack ends
    // the read.
    bool Document(json& root) {
        // A byte order mark, when present, must be whole.
        if (_p < _end && static_cast<uint8_t>(*_p) == 0xEF) {
            if (_end - _p < 3 || static_cast<uint8_t>(_p[1]) != 0xBB || static_cast<uint8_t>(_p[2]) != 0xBF)
                return false;
            _p += 3;
        }
        // Containers being filled, innermost last: nesting costs no stack, however deep.
        std::vector<json*> open;
        // This pointer and those in `open` stay valid because a container gains entries only while
        // it is innermost: no array grows while one of its elements is still being filled.
        json* slot = &root;
        for (;;) {
            // A value into `slot`.
            SkipSpace();
            if (_p == _end) return false;
            // Stays true for scalars and empty containers, which are complete at once. A container
            // with contents clears it, so that its first value is read before anything is closed.
            bool done = true;
            switch (*_p) {
            case '{':
                ++_p;
                *slot = json::object();
                SkipSpace();
                if (_p < _end && *_p == '}') {
                    ++_p;
                } else {
                    open.push_back(slot);
                    if (!(slot = Key(*slot))) return false;
                    done = false;
                }
                break;
            case '[':
                ++_p;
                *slot = json::array();
                SkipSpace();
                if (_p < _end && *_p == ']') {
                    ++_p;
                } else {
                    open.push_back(slot);
                    slot = &slot->get_ref<json::array_t&>().emplace_back();
                    done = false;
                }
                break;
            case '"': {
                std::string s;
                if (!String(s)) return false;
                *slot = std::move(s);
                break;
            }
            case 't':
                if (!Word("true")) return false;
                *slot = true;
                break;
            case 'f':
                if (!Word("false")) return false;
                *slot = false;
                break;
            case 'n':
                if (!Word("null")) return false;
                *slot = nullptr;
                break;
            default:
                // Whatever starts no other kind of value must be a number, so a stray character is
                // refused here.
                if (!Number(*slot)) return false;
                break;
            }
            if (!done) continue;
            // The value is whole: close what ends after it, up to the next member or element.
            for (;;) {
                if (open.empty()) {
                    SkipSpace();
                    return _p == _end || *_p == '\0'; // the library reads a NUL as the end of the text
                }
                json* top = open.back();
                SkipSpace();
                if (_p == _end) return false;
                const char c = *_p++;
                if (top->is_object()) {
                    if (c == ',') {
                        SkipSpace();
                        if (!(slot = Key(*top))) return false;
                        break;
                    }
                    // The closer must fit the innermost container, so "{"a":1]" fails here and
                    // "[1}" fails in the branch below.
                    if (c != '}') return false;
                } else {
                    if (c == ',') {
                        // The new element starts as null and the next turn of the outer loop fills
                        // it. A trailing comma is refused that way: in "[1,]" the ']' reaches the
                        // number scanner.
                        slot = &top->get_ref<json::array_t&>().emplace_back();
                        break;
                    }
                    if (c != ']') return false;
                }
                // The closed container is itself a finished value of its parent, so the inner loop
                // goes round again: "]]" closes two levels in two turns.
                open.pop_back();
            }
        }
    }

private:
    void SkipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }

    // The length is compared first, so a text cut short, such as "tru", is refused without reading
    // past the end. What follows the word is left to Document: in "truex" the x is no comma,
    // closer or end.
    bool Word(std::string_view word) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        return true;
    }

    // `"name" :` at the cursor; the member's slot (a later duplicate replaces the earlier value).
    json* Key(json& object) {
        std::string key;
        if (_p == _end || *_p != '"' || !String(key)) return nullptr;
        SkipSpace();
        if (_p == _end || *_p != ':') return nullptr;
        ++_p;
        return &object.get_ref<json::object_t&>()[std::move(key)];
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool Code(uint32_t& out) {
        if (_end - _p < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(_p[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<uint32_t>(h);
        }
        _p += 4;
        return true;
    }
    // Splits the code point into six-bit groups, lowest last: 0x20AC takes the three-byte form and
    // becomes E2 82 AC. Surrogate halves are not checked for here; String refuses or joins them
    // first.
    static void PutUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    // Length of the well-formed UTF-8 sequence at the cursor (lead byte >= 0x80), or 0.
    size_t Utf8Length() const {
        // A byte past the end reads as 0, which lies outside the continuation ranges below, so a
        // sequence cut off by the end of the text gets length 0.
        const auto b = [this](ptrdiff_t i) { return _p + i < _end ? static_cast<uint8_t>(_p[i]) : 0; };
        const auto in = [](uint8_t v, uint8_t lo, uint8_t hi) { return v >= lo && v <= hi; };
        const uint8_t lead = b(0);
        // The second byte's range is narrower after some leads: E0 and F0 shut out overlong forms,
        // ED shuts out the surrogates D800 to DFFF, and F4 stops at 10FFFF. C0 and C1 could start
        // only overlong forms, so they match no case.
        if (in(lead, 0xC2, 0xDF)) return in(b(1), 0x80, 0xBF) ? 2 : 0;
        if (lead == 0xE0) return in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        if (in(lead, 0xE1, 0xEC) || in(lead, 0xEE, 0xEF))
            return in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xED) return in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xF0) return in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        if (in(lead, 0xF1, 0xF3))
            return in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        if (lead == 0xF4) return in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    // A string at the cursor (on its opening quote); plain runs are copied whole.
    bool String(std::string& out) {
        ++_p;
        for (;;) {
            // The run ends at a byte that needs a decision: a quote, a backslash, a control
            // character or a non-ASCII byte. It may be empty, as between two escapes.
            const char* run = _p;
            while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<uint8_t>(*_p) >= 0x20 &&
                   static_cast<uint8_t>(*_p) < 0x80)
                ++_p;
            out.append(run, static_cast<size_t>(_p - run));
            if (_p == _end) return false;
            const auto c = static_cast<uint8_t>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c < 0x20) return false; // control characters must be escaped
            if (c >= 0x80) {
                const size_t n = Utf8Length();
                if (n == 0) return false;
                out.append(_p, n);
                _p += n;
                continue;
            }
            // An escape.
            if (++_p == _end) return false;
            const char escape = *_p++;
            // The one-letter escapes and what they stand for.
            static constexpr std::string_view kEscapes = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
            // The two tables run in parallel: 'n' is found at index 5, where kMeant holds the line
            // feed.
            if (const size_t i = kEscapes.find(escape); i != std::string_view::npos) {
                out.push_back(kMeant[i]);
                continue;
            }
            if (escape != 'u') return false;
            uint32_t code = 0;
            if (!Code(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false; // a second half alone
            if (code >= 0xD800 && code <= 0xDBFF) {
                // The first half of a pair: the second must follow at once.
                uint32_t low = 0;
                if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
                _p += 2;
                if (!Code(low) || low < 0xDC00 || low > 0xDFFF) return false;
                // Each half carries ten bits: D83D followed by DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            PutUtf8(out, code);
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?: integers that fit 64 bits stay
    // integers (unsigned unless negative), everything else is a double.
    bool Number(json& out) {
        const char* start = _p;
        bool integer = true;
        if (_p < _end && *_p == '-') ++_p;
        if (_p == _end || !Digit(*_p)) return false;
        // A leading zero ends the integer part. In "01" the 1 is left over, and Document refuses
        // it.
        if (*_p == '0') {
            ++_p;
        } else {
            while (_p < _end && Digit(*_p))
                ++_p;
        }
        if (_p < _end && *_p == '.') {
            integer = false;
            ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p))
                ++_p;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            integer = false;
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p))
                ++_p;
        }
        // An integer out of range fails from_chars and falls through to the double below:
        // 18446744073709551615 stays an integer, 18446744073709551616 does not. Negative numbers
        // do the same below -9223372036854775808.
        if (integer) {
            if (*start == '-') {
                int64_t v = 0;
                if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
                    out = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
                    out = v;
                    return true;
                }
            }
        }
        // strtod, as the library reads them: with the locale's decimal point, infinity refused.
        const size_t size = static_cast<size_t>(_p - start);
        // strtod needs a terminated string, which the source text need not be, so the number is
        // copied. Up to 63 characters fit here with their terminator; longer ones go to `large`.
        char small[64];
        std::string large;
        char* text = small;
        if (size >= sizeof small) {
            large.resize(size);
            text = large.data();
        }
        const char point = *std::localeconv()->decimal_point;
        for (size_t i = 0; i < size; ++i)
            text[i] = start[i] == '.' ? point : start[i];
        text[size] = '\0';
        const double v = std::strtod(text, nullptr);
        // 1e999 overflows to infinity and refuses the document, while a number too small for a
        // double, such as 1e-999, comes back finite and is kept.
        if (!std::isfinite(v)) return false;
        out = v;
        return true;
    }

    // Moves only forward; the bytes from here up to _end are still unread.
    const char* _p;
    const char* _end;
};

// Equal values of equal kinds (the library's == finds 1 and 1.0 equal).
bool Same(const json& a, const json& b) {
    // type() tells signed, unsigned and floating numbers apart. Equal sizes let the loops below
    // walk both values in step without checking the end of `b`.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // The library's default object type keeps its keys sorted, so equal objects line up member
        // by member whatever order the text had.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Same(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
} // namespace

bool JsonReader::Parse(std::string_view text, json& out) {
    out = nullptr;
    Reader reader(text.data(), text.data() + text.size());
    if (reader.Document(out)) return true;
    out = nullptr;
    return false;
}

std::string JsonReader::Difference(std::string_view text) {
    // With no callback and exceptions turned off, the library reports a refusal as a discarded
    // value instead of throwing.
    const json expected = json::parse(text.begin(), text.end(), nullptr, false);
    json got;
    const bool ok = Parse(text, got);
    if (ok != !expected.is_discarded())
        return ok ? "read, where the library refuses it" : "refused, where the library reads it";
    // Both readers refused, so what is left to check is that Parse kept its promise of a null
    // document.
    if (!ok) return got.is_null() ? std::string() : "refused, but the document is not left null";
    if (Same(got, expected)) return {};
    // Deep documents are not printed: printing recurses.
    return "read as " + (got.size() < 1000 ? got.dump() : std::string("...")) + ", the library reads " +
           (expected.size() < 1000 ? expected.dump() : std::string("..."));
}
