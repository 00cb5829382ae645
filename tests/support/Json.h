// A small JSON reader for checking the documents the tools write.
#ifndef D88EXTRACT_TESTS_JSON_H
#define D88EXTRACT_TESTS_JSON_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct Json {
    enum class Type { null, boolean, number, string, array, object } type = Type::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> array;
    std::map<std::string, Json> object;

    // Throws std::runtime_error on anything that is not one JSON document.
    static Json parse(const std::string& text);

    const Json& operator[](const std::string& key) const;  // throws if absent
    const Json& operator[](size_t index) const;
    bool has(const std::string& key) const { return object.count(key) != 0; }
    long long integer() const { return static_cast<long long>(number); }
};

}  // namespace testing_support

#endif
