// The one rule for cutting a text into fields at a separator, for the texts that are not read on
// every line (TAG blocks, typed commands and replies, a typed reference): the decoders' fixed
// slots have their own split in FieldTable.
#pragma once

#include <cstddef>
#include <string_view>

// "a,,b" gives "a", "" and "b"; a text without a separator, the empty one too, is one field.
template <typename Unit> class TextFields {
public:
    TextFields(std::basic_string_view<Unit> text, Unit separator)
        : rest(text), separator(separator) {}

    // The next field; false once the last has been taken.
    bool Next(std::basic_string_view<Unit>& field) {
        if (done) {
            return false;
        }
        const size_t at = rest.find(separator);
        field = rest.substr(0, at);
        done = at == std::basic_string_view<Unit>::npos;
        if (!done) {
            rest.remove_prefix(at + 1);
        }
        return true;
    }

private:
    std::basic_string_view<Unit> rest;
    Unit separator;
    bool done = false;
};
