/*
 * Maps each ValuesKind to its word and back through one table, so both directions agree, and
 * classes a built-in size by searching the generated list for its three indices.
 */
#include "core/provenance.h"
#include "core/translate_mark.h"

#include <cstring>

namespace core {
namespace {

struct Name {
    ValuesKind kind;
    const char* text;
};
constexpr Name kNames[] = {
    {ValuesKind::Illustrative, QX_TRANSLATE_NOOP("core", "illustrative")},
    {ValuesKind::Given, QX_TRANSLATE_NOOP("core", "given")},
    {ValuesKind::Published, QX_TRANSLATE_NOOP("core", "published")},
    {ValuesKind::Own, QX_TRANSLATE_NOOP("core", "own")},
};

}  // namespace

const char* ValuesName(ValuesKind kind) {
    for (const Name& name : kNames) {
        if (name.kind == kind) {
            return name.text;
        }
    }
    // Reached only by a kind without a row in kNames; a new enumerator needs one, or it is named
    // "own".
    return "own";
}

// The match is exact, case included, and *kind keeps its old value when false is returned.
bool ValuesFromName(const char* text, ValuesKind* kind) {
    for (const Name& name : kNames) {
        if (std::strcmp(name.text, text) == 0) {
            *kind = name.kind;
            return true;
        }
    }
    return false;
}

ValuesKind BuiltInValues(int manufacturer, int type, int size) {
    for (int i = 0; i < BuiltInGivenSizeCount; ++i) {
        const SizeIndex& given = BuiltInGivenSizes[i];
        if (given.manufacturer == manufacturer && given.type == type && given.size == size) {
            return ValuesKind::Given;
        }
    }
    return ValuesKind::Illustrative;
}

}  // namespace core
