#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A value of an XML property list: string, number, bool, array or dict.
struct PlistValue {
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;
    std::variant<std::string, double, bool, std::shared_ptr<Array>, std::shared_ptr<Dict>> value;

    [[nodiscard]] const Dict* dict() const;
    [[nodiscard]] const std::string* string() const;
    [[nodiscard]] std::optional<double> number() const;
    [[nodiscard]] bool boolean() const;
    /// Member of a dict, or null.
    [[nodiscard]] const PlistValue* get(const std::string& key) const;
};

/// Reads the XML property-list format (dict, array, key, string, integer, real, true,
/// false). Returns nothing for malformed text.
class PlistParser {
public:
    [[nodiscard]] static std::optional<PlistValue> parse(const std::string& xml);
};

}  // namespace engine
