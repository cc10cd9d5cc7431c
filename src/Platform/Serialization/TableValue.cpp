/*
 * Converts, compares and renders a value made of a kind tag, a number union and a string, and
 * looks up record fields. The tag is checked first, because it tells which union member holds the
 * value. Equality goes by number across the numeric kinds, so a Double 12, which ToJson writes as
 * 12, still compares equal when it is read back as an integer.
 */
#include "Platform/Serialization/TableValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool TableValue::ToInt64(int64_t& out) const {
    switch (_kind) {
    case Kind::Int:
        out = _n.i;
        return true;
    case Kind::UInt:
        if (_n.u > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(_n.u);
        return true;
    case Kind::Double:
        // NaN fails the first test because it differs from itself, and infinity fails the second.
        // The bound lies below 2^63 (about 9.22e18), so the cast cannot overflow.
        if (std::trunc(_n.d) != _n.d || std::fabs(_n.d) > 9.0e18) return false;
        out = static_cast<int64_t>(_n.d);
        return true;
    default:
        return false;
    }
}

bool TableValue::operator==(const TableValue& o) const {
    if (IsNumber() && o.IsNumber()) {
        if (_kind == Kind::Double || o._kind == Kind::Double) {
            double a = _kind == Kind::Double ? _n.d
                       : _kind == Kind::Int  ? static_cast<double>(_n.i)
                                             : static_cast<double>(_n.u);
            double b = o._kind == Kind::Double ? o._n.d
                       : o._kind == Kind::Int  ? static_cast<double>(o._n.i)
                                               : static_cast<double>(o._n.u);
            return a == b;
        }
        if (_kind == o._kind) return _kind == Kind::Int ? _n.i == o._n.i : _n.u == o._n.u;
        const TableValue& s = _kind == Kind::Int ? *this : o;
        const TableValue& u = _kind == Kind::Int ? o : *this;
        // The sign test must come first: an Int of -1 cast to unsigned would equal the UInt
        // 18446744073709551615.
        return s._n.i >= 0 && static_cast<uint64_t>(s._n.i) == u._n.u;
    }
    if (_kind != o._kind) return false;
    switch (_kind) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return _n.b == o._n.b;
    case Kind::String:
        return _s == o._s;
    // Numeric kinds were settled above and do not get here.
    default:
        return false;
    }
}

namespace {
void AppendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}
} // namespace

std::string TableValue::ToJson() const {
    switch (_kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return _n.b ? "true" : "false";
    case Kind::Int:
        return std::to_string(_n.i);
    case Kind::UInt:
        return std::to_string(_n.u);
    case Kind::Double: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", _n.d);
        // Shortest text that reads back to the same double.
        for (int p = 1; p <= 17; ++p) {
            char t[40];
            std::snprintf(t, sizeof t, "%.*g", p, _n.d);
            // For 12, one digit gives 1e+01, which reads back as 10, so two digits are tried and
            // "12" is returned. For 0.1 one digit is enough.
            if (std::strtod(t, nullptr) == _n.d) return t;
        }
        return buf;
    }
    case Kind::String: {
        std::string out;
        AppendQuoted(out, _s);
        return out;
    }
    }
    return "null";
}

const TableValue* TableRecord::Field(std::string_view name) const {
    // Set appends without looking for the name, so with duplicates the first one wins. The pointer
    // goes into fields and is invalid once that vector reallocates.
    for (auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}
