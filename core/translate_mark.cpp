/*
 * Looks a text up through one process-wide function pointer and fills numbered placeholders in the
 * result.
 */
#include "core/translate_mark.h"

#include <atomic>

namespace core {

namespace {

std::atomic<TranslateFunction> g_translate{nullptr};

}  // namespace

std::string Translate(const char* context, const char* text) {
    // Loaded once, so that a removal on another thread cannot slip a null between the test and the
    // call.
    const TranslateFunction function = g_translate.load();
    return function != nullptr ? function(context, text) : std::string(text);
}

void SetTranslateFunction(TranslateFunction function) {
    g_translate.store(function);
}

std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t n =
            next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : args.size();
        if (pattern[i] == '%' && n < args.size()) {
            out += args[n];
            // Steps over the digit; the inserted argument is not scanned again for placeholders.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace core
