#pragma once

#include <vector>

#include "core/catalogue.h"
#include "core/setting_solver.h"

// Choosing a size: every size of a catalogue that reaches the Kv a design flow needs.

namespace core {

struct SizeFilter {
    int manufacturer = -1;    // index into the catalogue, or -1 for every manufacturer
    int type = -1;            // index into that manufacturer's types, or -1 for all its types
    double minOpening = 0.0;  // 0..1: sizes whose proposal opens them less are left out
};

struct SizeMatch {
    int manufacturer = 0;
    int type = 0;
    int size = 0;
    const ValveSize* pSize = nullptr;
    SettingProposal proposal;  // found() always holds
    double opening = 0.0;      // of the proposal, as OpeningFraction gives it
};

// The sizes the filter admits whose characteristic reaches the Kv that flowLh needs at dpKpa,
// in catalogue order, with the proposed setting. Requires flowLh > 0, dpKpa > 0, density > 0,
// and a type only together with its manufacturer.
std::vector<SizeMatch> FindSizes(const Catalogue& catalogue, double flowLh, double dpKpa,
                                 double density, const SizeFilter& filter);

}  // namespace core
