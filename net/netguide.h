#pragma once
// The words printed on the paper net: the folding guide on the first page
// and the line at the foot of every page, in German or English. Plain C++.

#include "ringmodel.h"

#include <array>
#include <string>
#include <vector>

namespace kaleido {

enum class GuideLanguage { German, English };

// What a numbered step of the guide shows beside its number: a piece of
// the line it speaks of, or nothing.
enum class GuideSample { None, Cut, Fold, Hinge };

struct GuideStep {
    GuideSample sample;
    std::string text;
};

struct NetGuide {
    std::string title;
    std::vector<GuideStep> steps;
    std::string note;      // after the steps, unnumbered
    std::string multiPage; // after the note when the net has several pages
    std::string plainNote; // the note for a net without blues: what it says of no blue
};

// The guide for a ring of its kind and count.
NetGuide netGuide(GuideLanguage language, const RingSpec& ring);

// The guide in German and in English, in that order: the net keeps room
// for the longer, so that its layout is the same in either language.
using NetGuides = std::array<NetGuide, 2>;
NetGuides netGuides(const RingSpec& ring);

// The label of the scale bar.
std::string scaleBarLabel(GuideLanguage language);

// "Gelenkkante 35 mm" / "Hinge edge 35 mm", and with several pages the
// page's number of so many (page counted from 0).
std::string pageFooter(GuideLanguage language, double hingeMm, int page, int pages);

} // namespace kaleido
