#pragma once

namespace core {

// What a size's Kv values are. Illustrative: made-up values of a plausible shape (the built-in
// catalogue). Given: set by the built-in catalogue's definition, never checked against a data
// sheet, so shown with the same caveat. Published: transcribed from a maker's public document
// named by the size's source. Own: a user's data, or anything read from a packed file, which
// cannot say where its values came from.
enum class ValuesKind { Illustrative, Given, Published, Own };

// "illustrative", "given", "published" or "own": the word the valve data's values column and
// the tool's JSON use.
const char* ValuesName(ValuesKind kind);

// The kind a values column word names; false for any other word.
bool ValuesFromName(const char* name, ValuesKind* kind);

// Whether values of this kind must be checked against the data sheet before a valve is set.
inline bool NeedsDataSheetCheck(ValuesKind kind) {
    return kind == ValuesKind::Illustrative || kind == ValuesKind::Given;
}

// A size of a catalogue by its indices in tree order.
struct SizeIndex {
    int manufacturer;
    int type;
    int size;
};

// The built-in sizes whose values are given (generated with the built-in catalogue).
extern const SizeIndex BuiltInGivenSizes[];
extern const int BuiltInGivenSizeCount;

// The kind of a built-in size's values: given for the sizes listed above, else illustrative.
ValuesKind BuiltInValues(int manufacturer, int type, int size);

}  // namespace core
