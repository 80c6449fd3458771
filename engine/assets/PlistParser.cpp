/*
 * Turns property list XML into a tree of PlistValue objects. parse() finds the root value and
 * readValue() descends from it; one malformed element makes the whole parse return nothing. The
 * accessors then read the tree, reporting a value of another type as absent or, for boolean(), as
 * false.
 */
#include "engine/assets/PlistParser.hpp"

#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>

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
        // Text counts if it starts with a number: "12px" gives 12, "abc" gives nothing.
        if (end != s->c_str()) return v;
    }
    return std::nullopt;
}

bool PlistValue::boolean() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    // A missing flag and a false one look alike here, and the string "true" is false too.
    return false;
}

const PlistValue* PlistValue::get(const std::string& key) const {
    const Dict* d = dict();
    if (!d) return nullptr;
    auto it = d->find(key);
    // The pointer refers into the tree, so it must not outlive the dictionary.
    return it == d->end() ? nullptr : &it->second;
}

namespace {

// Sprite sheets nest four levels deep; anything far deeper is a broken file, and walking it
// without a bound would exhaust the stack.
constexpr int kMaxDepth = 64;

std::optional<PlistValue> readValue(const pugi::xml_node& node, int depth) {
    // The root is at depth 0, so values can nest 64 levels deep.
    if (depth >= kMaxDepth) return std::nullopt;
    const std::string_view tag = node.name();
    PlistValue v;
    if (tag == "true" || tag == "false") {
        v.value = tag == "true";
        return v;
    }
    if (tag == "string" || tag == "date" || tag == "data") {
        // Dates and data stay as raw text; nothing is decoded.
        v.value = std::string(node.child_value());
        return v;
    }
    if (tag == "integer" || tag == "real") {
        // Integers become doubles too, and text that is not a number reads as 0.
        v.value = std::strtod(node.child_value(), nullptr);
        return v;
    }
    if (tag == "array") {
        auto arr = std::make_shared<PlistValue::Array>();
        for (const pugi::xml_node& child : node.children()) {
            // Comments and stray text between elements are not items.
            if (child.type() != pugi::node_element) continue;
            auto item = readValue(child, depth + 1);
            if (!item) return std::nullopt;
            arr->push_back(std::move(*item));
        }
        v.value = arr;
        return v;
    }
    if (tag == "dict") {
        auto dict = std::make_shared<PlistValue::Dict>();
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element) n = n.next_sibling();
            return n;
        };
        // Each pass consumes a key and the value after it, skipping nodes that are not elements. A
        // key without a value, or a value without a key, fails the parse.
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::string_view(child.name()) != "key") return std::nullopt;
            std::string key = child.child_value();
            child = nextElement(child.next_sibling());
            if (!child) return std::nullopt;
            auto item = readValue(child, depth + 1);
            // A repeated key keeps its last value.
            if (!item) return std::nullopt;
            (*dict)[std::move(key)] = std::move(*item);
        }
        v.value = dict;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlistValue> PlistParser::parse(const std::string& xml) {
    pugi::xml_document doc;
    // A string of blanks is a value of its own, not markup layout.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(xml.data(), xml.size(), options)) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional; a bare value element can be the root.
    if (std::string_view(root.name()) == "plist") {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
    }
    if (!root) return std::nullopt;
    return readValue(root, 0);
}

}  // namespace engine
