/*
 * Sends marked texts through one replaceable function pointer.
 */
#include "framework/translate.h"

#include <atomic>

namespace fw {

namespace {

std::atomic<TranslateFunction> g_translate{nullptr};

}  // namespace

std::string Translate(const char* context, const char* text, TextEncoding encoding) {
    // Loaded once, so the null test and the call see the same function even if another thread
    // swaps it.
    const TranslateFunction function = g_translate.load();
    return function != nullptr ? function(context, text, encoding) : std::string(text);
}

void SetTranslateFunction(TranslateFunction function) {
    g_translate.store(function);
}

}  // namespace fw
