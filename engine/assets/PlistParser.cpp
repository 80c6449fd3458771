#include "engine/assets/PlistParser.hpp"

#include <cstdlib>

namespace engine {

const PlistValue::Dict* PlistValue::dict() const {
    auto* d = std::get_if<std::shared_ptr<Dict>>(&value);
    return d ? d->get() : nullptr;
}

const std::string* PlistValue::string() const { return std::get_if<std::string>(&value); }

std::optional<double> PlistValue::number() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* s = std::get_if<std::string>(&value)) {
        char* end = nullptr;
        double v = std::strtod(s->c_str(), &end);
        if (end != s->c_str()) return v;
    }
    return std::nullopt;
}

bool PlistValue::boolean() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    return false;
}

const PlistValue* PlistValue::get(const std::string& key) const {
    const Dict* d = dict();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

namespace {

class Reader {
public:
    explicit Reader(const std::string& s) : m_s(s) {}

    // Next tag name (without brackets); skips text, comments, declarations.
    bool nextTag(std::string& name, bool& closing, bool& selfClosing) {
        while (true) {
            auto lt = m_s.find('<', m_pos);
            if (lt == std::string::npos) return false;
            if (m_s.compare(lt, 4, "<!--") == 0) {
                auto e = m_s.find("-->", lt);
                if (e == std::string::npos) return false;
                m_pos = e + 3;
                continue;
            }
            auto gt = m_s.find('>', lt);
            if (gt == std::string::npos) return false;
            if (m_s[lt + 1] == '?' || m_s[lt + 1] == '!') {
                m_pos = gt + 1;
                continue;
            }
            std::string body = m_s.substr(lt + 1, gt - lt - 1);
            m_pos = gt + 1;
            closing = !body.empty() && body[0] == '/';
            selfClosing = !body.empty() && body.back() == '/';
            if (closing) body.erase(0, 1);
            if (selfClosing) body.pop_back();
            auto sp = body.find_first_of(" \t\r\n");
            name = body.substr(0, sp);
            return true;
        }
    }

    bool textUntilClose(const std::string& tag, std::string& out) {
        std::string close = "</" + tag + ">";
        auto e = m_s.find(close, m_pos);
        if (e == std::string::npos) return false;
        out = unescape(m_s.substr(m_pos, e - m_pos));
        m_pos = e + close.size();
        return true;
    }

    std::optional<PlistValue> value(const std::string& tag, bool selfClosing) {
        PlistValue v;
        if (tag == "true" || tag == "false") {
            if (!selfClosing) {
                std::string ignored;
                if (!textUntilClose(tag, ignored)) return std::nullopt;
            }
            v.value = tag == "true";
            return v;
        }
        if (tag == "string" || tag == "integer" || tag == "real" || tag == "date" ||
            tag == "data") {
            std::string text;
            if (!selfClosing && !textUntilClose(tag, text)) return std::nullopt;
            if (tag == "integer" || tag == "real")
                v.value = std::strtod(text.c_str(), nullptr);
            else
                v.value = text;
            return v;
        }
        if (tag == "array") {
            auto arr = std::make_shared<PlistValue::Array>();
            if (!selfClosing) {
                while (true) {
                    std::string name;
                    bool closing = false, sc = false;
                    if (!nextTag(name, closing, sc)) return std::nullopt;
                    if (closing && name == "array") break;
                    auto child = value(name, sc);
                    if (!child) return std::nullopt;
                    arr->push_back(std::move(*child));
                }
            }
            v.value = arr;
            return v;
        }
        if (tag == "dict") {
            auto dict = std::make_shared<PlistValue::Dict>();
            if (!selfClosing) {
                while (true) {
                    std::string name;
                    bool closing = false, sc = false;
                    if (!nextTag(name, closing, sc)) return std::nullopt;
                    if (closing && name == "dict") break;
                    if (name != "key") return std::nullopt;
                    std::string key;
                    if (!textUntilClose("key", key)) return std::nullopt;
                    if (!nextTag(name, closing, sc) || closing) return std::nullopt;
                    auto child = value(name, sc);
                    if (!child) return std::nullopt;
                    (*dict)[key] = std::move(*child);
                }
            }
            v.value = dict;
            return v;
        }
        return std::nullopt;
    }

private:
    static std::string unescape(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '&') {
                auto semi = s.find(';', i);
                if (semi != std::string::npos) {
                    std::string ent = s.substr(i + 1, semi - i - 1);
                    char c = ent == "lt"     ? '<'
                             : ent == "gt"   ? '>'
                             : ent == "amp"  ? '&'
                             : ent == "quot" ? '"'
                             : ent == "apos" ? '\''
                                             : '\0';
                    if (c) {
                        out += c;
                        i = semi;
                        continue;
                    }
                }
            }
            out += s[i];
        }
        return out;
    }

    const std::string& m_s;
    std::size_t m_pos = 0;
};

}  // namespace

std::optional<PlistValue> PlistParser::parse(const std::string& xml) {
    Reader r(xml);
    std::string name;
    bool closing = false, sc = false;
    while (r.nextTag(name, closing, sc)) {
        if (name == "plist") continue;
        if (closing) return std::nullopt;
        return r.value(name, sc);
    }
    return std::nullopt;
}

}  // namespace engine
