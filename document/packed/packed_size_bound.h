#pragma once

#include "core/catalogue.h"

namespace doc {

// A lower bound of the chunk total the packed writer would lay out for the catalogue, found in
// one pass without planning: what is never shared (the header, the manufacturers' records,
// names and type tables), each distinct string once, every distinct setting position once,
// and for Kv arrays and size tables the longest of each group that can share, since arrays
// that differ in their first element never share a chunk. A catalogue whose bound exceeds the
// limit cannot fit, whatever the sharing. Expects a catalogue the writer's checks accept.
int PackedSizeLowerBound(const core::Catalogue& catalogue);

}  // namespace doc
