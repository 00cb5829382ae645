/*
 * Parses with the library while a callback keeps a stack of key sets, one for each object still
 * open, so that a repeated key ends the parse with an exception.
 */
#include "JsonDocument.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace testing_support {

Json parseJson(const std::string& text)
{
    std::vector<std::set<std::string>> keysOfOpenObjects;
    const Json::parser_callback_t noKeyTwice = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keysOfOpenObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keysOfOpenObjects.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const std::string& key = parsed.get_ref<const std::string&>();
            // back() is the innermost open object: {"a":{"a":1}} passes, {"a":1,"a":2} throws.
            if (!keysOfOpenObjects.back().insert(key).second)
                throw std::runtime_error("JSON: the key " + key + " twice in one object");
        }
        return true;
    };
    return Json::parse(text, noKeyTwice);
}

}  // namespace testing_support
