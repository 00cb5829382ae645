// The JSON documents the tools write, read with nlohmann-json.
#ifndef D88EXTRACT_TESTS_JSONDOCUMENT_H
#define D88EXTRACT_TESTS_JSONDOCUMENT_H

#include <nlohmann/json.hpp>

#include <string>

namespace testing_support {

using Json = nlohmann::json;

// text as one JSON document; throws on anything else, and on an object that
// holds a key twice (which the library would take, keeping one of them).
Json parseJson(const std::string& text);

}  // namespace testing_support

#endif
