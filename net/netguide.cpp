/*
 * Builds the words of the paper net in German and English: the folding guide and the line at the
 * foot of a page. A fixed table per language holds the text, and netGuide copies it into a
 * NetGuide with the ring's count set into the title. For a ring that closes reversed it then
 * overwrites the title, the last step and the note from a second, smaller table. pageFooter and
 * scaleBarLabel read the first table directly.
 */
#include "netguide.h"

#include <charconv>

namespace kaleido {
namespace {

// The tables below fill these fields by position, and several neighbours share the type const
// char*, so two swapped entries would still compile and print the wrong words. A new field needs
// its entry at the same place in both languages.
struct GuideWords {
    const char* titleBefore; // the count goes between
    const char* titleAfter;
    std::vector<GuideStep> steps;
    const char* note;
    const char* multiPage;
    const char* scale;
    const char* hinge;
    const char* page; // the page's number, then this, then the count
    const char* pageOf;
    char decimalPoint;
};

// The tables are function-local statics: their strings are made once, on the first call, and the
// returned reference stays good while the program runs. Whoever wants other words changes a copy,
// as netGuide does.
const GuideWords& words(GuideLanguage language) {
    // In both languages the closing of the ring must stay the last step, because netGuide replaces
    // the last entry for a ring that closes reversed. The steps hold no numbers; layoutGuide
    // counts them, so their order here is the printed order.
    static const GuideWords german{
        "Kaleidozyklus aus ",
        " Tetraedern: so wird er gebaut",
        {
            {GuideSample::None, "In Originalgröße drucken (100 %, nicht „an Seite anpassen“): "
                                "der Balken unten misst dann 50 mm."},
            {GuideSample::Cut, "Entlang der durchgezogenen Linien ausschneiden."},
            {GuideSample::Fold,
             "Gestrichelte Linien nach hinten falzen: die bedruckte Seite bleibt außen."},
            {GuideSample::Hinge, "Strichpunktlinien sind Gelenke: erst nach hinten, dann nach "
                                 "vorn kräftig falzen, damit sich der Ring später leicht dreht."},
            {GuideSample::None,
             "Jede Lasche der Reihe nach unter die Fläche mit ihrer Nummer kleben: so schließt "
             "sich ein Tetraeder nach dem anderen, und die Streifen hängen aneinander."},
            {GuideSample::None,
             "Zuletzt den Ring schließen: die beiden Laschen mit der Nummer in Klammern kommen "
             "außen auf die Flächen mit derselben Nummer in Klammern; von außen andrücken."},
        },
        "Gleiche Blautöne kommen beim Drehen gemeinsam nach vorn, jeder Ton in einem "
        "Viertel der Drehung.",
        "Die Seiten hängen über die nummerierten Laschen zusammen: eine Lasche am Ende einer "
        "Seite gehört unter die Fläche mit ihrer Nummer auf der nächsten.",
        "50 mm",
        "Gelenkkante ",
        "Seite ",
        " von ",
        ','};
    static const GuideWords english{
        "Kaleidocycle of ",
        " tetrahedra: how to make it",
        {
            {GuideSample::None, "Print at actual size (100 %, not “fit to page”): the bar at "
                                "the foot of the page then measures 50 mm."},
            {GuideSample::Cut, "Cut along the solid lines."},
            {GuideSample::Fold, "Fold the dashed lines away from you, printed side out."},
            {GuideSample::Hinge, "Dash-dot lines are hinges: fold them firmly back, then "
                                 "forward, so that the ring turns easily later."},
            {GuideSample::None,
             "Glue each tab in turn under the face that carries its number: one tetrahedron "
             "closes after the other, and the strips join up."},
            {GuideSample::None,
             "Last, close the ring: the two tabs with bracketed numbers go on the outside, "
             "onto the faces with the same bracketed number; press them on from outside."},
        },
        "Faces of the same blue turn to the front together, each blue in one quarter of the "
        "turn.",
        "The pages join through the numbered tabs: a tab at the end of a page goes under the "
        "face with its number on the next page.",
        "50 mm",
        "Hinge edge ",
        "Page ",
        " of ",
        '.'};
    return language == GuideLanguage::English ? english : german;
}

// What the Moebius ring's guide says instead: its name, its closing join
// and its one motion.
struct MoebiusWords {
    // Only the words before the count differ; those after it still come from GuideWords.
    const char* titleBefore;
    const char* closing; // the last step
    const char* motion;  // the note's first sentence, which speaks of no blue
    // Kept apart from the motion so that a net without blues can print the motion alone.
    const char* blues;
};

const MoebiusWords& moebiusWords(GuideLanguage language) {
    static const MoebiusWords german{
        "Möbius-Kaleidozyklus aus ",
        "Zuletzt den Ring schließen: das letzte Tetraeder trifft das erste verkehrt herum, "
        "die Gelenkkante kommt umgedreht zurück (wie bei einem Möbiusband). Den Streifen dazu "
        "verdrehen, bis die Zahlen in Klammern aufeinandertreffen: die beiden Laschen mit der "
        "Nummer in Klammern kommen außen auf die Flächen mit derselben Nummer in Klammern; "
        "von außen andrücken.",
        "Der Möbius-Ring hat nur eine Bewegung: beim Drehen stülpt er sich von innen nach "
        "außen und wieder zurück.",
        "Gleiche Blautöne kommen dabei gemeinsam nach vorn, jeder Ton in einem Viertel der "
        "Drehung."};
    static const MoebiusWords english{
        "Möbius kaleidocycle of ",
        "Last, close the ring: the last tetrahedron meets the first the wrong way round, the "
        "hinge edge comes back reversed (as on a Möbius strip). Twist the strip until the "
        "bracketed numbers meet: the two tabs with bracketed numbers go on the outside, onto "
        "the faces with the same bracketed number; press them on from outside.",
        "The Möbius ring has one motion only: as it turns, it turns itself inside out and "
        "back.",
        "Faces of the same blue turn to the front together, each blue in one quarter of the "
        "turn."};
    return language == GuideLanguage::English ? english : german;
}

// to_chars ignores the locale and writes the shortest digits that read back as the same value, so
// 35.0 gives "35 mm" and 35.5 gives "35,5 mm" with a German comma. The longest such text of a
// double has 24 characters, which the buffer holds.
std::string millimetres(double mm, char decimalPoint) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, mm);
    std::string text(buf, res.ptr);
    for (char& c : text) {
        c = c == '.' ? decimalPoint : c;
    }
    return text + " mm";
}

} // namespace

NetGuide netGuide(GuideLanguage language, const RingSpec& ring) {
    const int tetrahedra = ring.count;
    const GuideWords& w = words(language);
    // The braces follow the order of NetGuide's fields. The last, plainNote, starts empty: the
    // ordinary note speaks of nothing but the blues, so without them nothing of it is left to
    // print.
    NetGuide guide{w.titleBefore + std::to_string(tetrahedra) + w.titleAfter,
                   w.steps,
                   w.note,
                   w.multiPage,
                   {}};
    if (ringFacts(ring.kind).closesReversed) {
        const MoebiusWords& m = moebiusWords(language);
        guide.title = m.titleBefore + std::to_string(tetrahedra) + w.titleAfter;
        // The steps are this guide's own copy, so the shared table keeps its closing step for
        // other rings. back() needs at least one step, which both tables have.
        guide.steps.back().text = m.closing;
        guide.note = std::string(m.motion) + ' ' + m.blues;
        guide.plainNote = m.motion;
    }
    return guide;
}

NetGuides netGuides(const RingSpec& ring) {
    return {netGuide(GuideLanguage::German, ring), netGuide(GuideLanguage::English, ring)};
}

// Fixed text, not worked out from the bar: it has to agree with ScaleBarMm in netpage.cpp and with
// the 50 mm named in the guide's first step.
std::string scaleBarLabel(GuideLanguage language) {
    return words(language).scale;
}

// A net of one page gets the hinge length alone. With two pages, page 0 and a hinge of 35 mm give
// "Hinge edge 35 mm   Page 1 of 2".
std::string pageFooter(GuideLanguage language, double hingeMm, int page, int pages) {
    const GuideWords& w = words(language);
    std::string text = w.hinge + millimetres(hingeMm, w.decimalPoint);
    if (pages > 1) {
        text += "   " + std::string(w.page) + std::to_string(page + 1) + w.pageOf +
                std::to_string(pages);
    }
    return text;
}

} // namespace kaleido
