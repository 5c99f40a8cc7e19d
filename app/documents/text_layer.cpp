/*
 * Records what a Pango layout draws as text clusters and glyph origins, and divides a cluster's
 * width among its characters. addLayout walks a layout run by run and appends to lists that keep
 * growing from one layout to the next, so cluster indexes and line numbers stay unique within a
 * TextLayer. characterBoxes uses none of that state: it cuts the span at the glyph origins, lets
 * the glyphs claim segments beside their origins, then splits or merges until there is one segment
 * per character.
 */
#include "text_layer.h"

#include <pango/pango.h>

#include <algorithm>
#include <optional>

namespace rivanta {

namespace {

// Bidi controls, joiners and the soft hyphen draw nothing and are no part of a word.
QString visibleText(const QString &text)
{
    // The result can be empty; addLayout then appends nothing to the cluster before, or records a
    // cluster with zero letters.
    QString out;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Format)
            out += c;
    return out;
}

}  // namespace

// Runs arrive in visual order but the clusters inside a run in logical order, so m_clusters as a
// whole follows neither; line and logicalIndex together give the reading order back.
void TextLayer::addLayout(PangoLayout *layout, double x, double y)
{
    const char *text = pango_layout_get_text(layout);
    PangoLayoutIter *iter = pango_layout_get_iter(layout);
    const PangoLayoutLine *currentLine = nullptr;
    int line = 0;
    do {
        const PangoLayoutLine *layoutLine = pango_layout_iter_get_line_readonly(iter);
        // The iterator steps over runs, so a new line shows only as a changed pointer. This stands
        // before the null run check, so an empty line takes a number too.
        if (layoutLine != currentLine) {
            currentLine = layoutLine;
            line = m_lines++;
        }
        // Pango ends a line with a null run. Here continue jumps to the loop's condition, which
        // still moves the iterator on.
        PangoGlyphItem *run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const double baseline = y + pango_units_to_double(pango_layout_iter_get_baseline(iter));
        const PangoGlyphString *glyphs = run->glyphs;
        // Glyph i spans pen[i] to pen[i + 1]. Widths 5, 0 and 7 from 10 give 10, 15, 15, 22; a
        // zero width leaves two edges exactly equal, which the zeroWidth test relies on.
        std::vector<double> pen(std::size_t(glyphs->num_glyphs) + 1);
        pen[0] = x + pango_units_to_double(logical.x);
        for (int i = 0; i < glyphs->num_glyphs; ++i)
            pen[std::size_t(i) + 1] = pen[std::size_t(i)] + pango_units_to_double(glyphs->glyphs[i].geometry.width);
        const bool rightToLeft = run->item->analysis.level % 2 == 1;
        // Keeps a zero-width cluster that opens a run from being joined to the last letter of the
        // run before.
        const std::size_t runStart = m_clusters.size();
        PangoFontMetrics *metrics = pango_font_get_metrics(run->item->analysis.font, nullptr);
        PangoFontDescription *described = pango_font_describe_with_absolute_size(run->item->analysis.font);
        // Size and metrics are both in Pango units, so their quotient has no unit. The floor of 1
        // prevents a division by zero.
        const double size = std::max(1, pango_font_description_get_size(described));
        const double ascent = pango_font_metrics_get_ascent(metrics) / size * 1000;
        const double descent = -pango_font_metrics_get_descent(metrics) / size * 1000;
        pango_font_description_free(described);
        pango_font_metrics_unref(metrics);

        PangoGlyphItemIter cluster;
        for (bool more = pango_glyph_item_iter_init_start(&cluster, run, text); more;
             more = pango_glyph_item_iter_next_cluster(&cluster)) {
            // Right to left, the iterator walks the glyphs backwards: the cluster's glyphs are
            // end_glyph + 1 to start_glyph.
            const int first = rightToLeft ? cluster.end_glyph + 1 : cluster.start_glyph;
            // Both directions end up as a half-open range: right to left, start_glyph 4 and
            // end_glyph 2 give first 3 and last 5, so glyphs 3 and 4.
            const int last = rightToLeft ? cluster.start_glyph + 1 : cluster.end_glyph;
            const QString clusterText =
                visibleText(QString::fromUtf8(text + cluster.start_index, cluster.end_index - cluster.start_index));
            // Pango gives a combining mark a cluster of its own, with no advance; it belongs to the
            // letter before it, which shares its width with it.
            const bool zeroWidth = pen[std::size_t(first)] == pen[std::size_t(last)];
            const bool mark = zeroWidth && runStart < m_clusters.size();
            if (mark) {
                // letters is not raised, so whatever lies beyond it in text is marks.
                m_clusters.back().text += clusterText;
            } else {
                // start_index is a byte offset into the layout's UTF-8 text: logicalIndex can
                // order clusters but does not count them.
                m_clusters.push_back({clusterText, clusterText.size(), pen[std::size_t(first)], pen[std::size_t(last)],
                                      baseline, rightToLeft, line, cluster.start_index, ascent, descent});
            }
            const int index = int(m_clusters.size()) - 1;
            for (int i = first; i < last; ++i) {
                const PangoGlyphInfo &glyph = glyphs->glyphs[i];
                // Empty glyphs are not drawn; unknown ones are drawn as boxes, not as glyphs.
                if (glyph.glyph == PANGO_GLYPH_EMPTY || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    continue;
                m_glyphs.push_back({pen[std::size_t(i)] + pango_units_to_double(glyph.geometry.x_offset),
                                    baseline + pango_units_to_double(glyph.geometry.y_offset), index, mark});
            }
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

namespace {

struct Segment {
    double lo, hi;
    int owner = -1;           // glyph index, or -1 for an invisible carrier
    bool anchoredLeft = true;  // the owner's origin is at lo (else at hi)
    double width() const { return hi - lo; }
};

// The segment of `segments` (sorted, touching) that starts or ends at `at`.
int segmentStartingAt(const std::vector<Segment> &segments, double at)
{
    // Segments of no width are passed over, so a glyph cannot claim one that was inserted for
    // another glyph.
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].lo == at && segments[i].hi > at)
            return int(i);
    return -1;
}

int segmentEndingAt(const std::vector<Segment> &segments, double at)
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].hi == at && segments[i].lo < at)
            return int(i);
    return -1;
}

// Splits segment `i` in two; its owner keeps the half at its origin, the other half is free.
void split(std::vector<Segment> &segments, std::size_t i)
{
    // A segment from 0 to 10 whose owner sits at 10 becomes a free one from 0 to 5 and an owned
    // one from 5 to 10.
    const Segment s = segments[i];
    const double mid = (s.lo + s.hi) / 2;
    Segment low{s.lo, mid}, high{mid, s.hi};
    if (s.owner >= 0)
        (s.anchoredLeft ? low : high) = Segment{s.anchoredLeft ? s.lo : mid, s.anchoredLeft ? mid : s.hi, s.owner,
                                                s.anchoredLeft};
    segments[i] = low;
    segments.insert(segments.begin() + std::ptrdiff_t(i) + 1, high);
}

// Gives the free segment `i` to a neighbour that can grow over it; false when none can.
bool absorb(std::vector<Segment> &segments, std::size_t i)
{
    // An owned neighbour may grow only at the end away from its origin: the left one by moving hi,
    // the right one by moving lo.
    if (i > 0 && (segments[i - 1].owner < 0 || segments[i - 1].anchoredLeft)) {
        segments[i - 1].hi = segments[i].hi;
        segments.erase(segments.begin() + std::ptrdiff_t(i));
        return true;
    }
    if (i + 1 < segments.size() && (segments[i + 1].owner < 0 || !segments[i + 1].anchoredLeft)) {
        segments[i + 1].lo = segments[i].lo;
        segments.erase(segments.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

}  // namespace

std::vector<CharacterBox> characterBoxes(double left, double right, bool rightToLeft, int characters,
                                         const std::vector<double> &origins)
{
    if (characters <= 0)
        return {};
    // std::clamp needs left <= right, so a reversed span is treated as an empty one.
    right = std::max(left, right);
    std::vector<double> clamped;
    for (const double origin : origins)
        clamped.push_back(std::clamp(origin, left, right));

    // Each distinct origin becomes a cut: a span from 0 to 10 with origins 0 and 4 gives 0 to 4
    // and 4 to 10.
    std::vector<double> bounds{left, right};
    bounds.insert(bounds.end(), clamped.begin(), clamped.end());
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        segments.push_back({bounds[i], bounds[i + 1]});
    // An empty span has a single bound and so no pair, but the splitting below needs a segment to
    // start from.
    if (segments.empty())
        segments.push_back({left, right});

    // Sorting indexes instead of origins keeps owner valid as an index into the caller's list.
    std::vector<std::size_t> order(clamped.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return clamped[a] < clamped[b]; });
    for (const std::size_t glyph : order) {
        const double at = clamped[glyph];
        // The segment to the right of the origin is preferred. With three glyphs at 4 in a span
        // from 0 to 10, the first takes 4 to 10, the second takes 0 to 4 from its right end, and
        // the third gets an empty box at 4.
        if (const int i = segmentStartingAt(segments, at); i >= 0 && segments[std::size_t(i)].owner < 0) {
            segments[std::size_t(i)].owner = int(glyph);
            segments[std::size_t(i)].anchoredLeft = true;
            continue;
        }
        int i = segmentEndingAt(segments, at);
        // Origins 0 and 10 both want the one segment from 0 to 10, so it is halved: the first
        // keeps 0 to 5, the second takes 5 to 10.
        if (i >= 0 && segments[std::size_t(i)].owner >= 0 && segments[std::size_t(i)].anchoredLeft) {
            split(segments, std::size_t(i));
            ++i;
        }
        if (i >= 0 && segments[std::size_t(i)].owner < 0) {
            segments[std::size_t(i)].owner = int(glyph);
            segments[std::size_t(i)].anchoredLeft = false;
            continue;
        }
        // A third glyph at the same origin: a box of no width there.
        const auto place = std::find_if(segments.begin(), segments.end(), [&](const Segment &s) { return s.lo >= at; });
        segments.insert(place, Segment{at, at, int(glyph), true});
    }

    auto widest = [&](auto &&accept) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (accept(segments[i]) && (!best || segments[i].width() > segments[*best].width()))
                best = i;
        return best;
    };
    // A ligature drawn at 0 with width 10 for two letters ends as 0 to 5 carried by the glyph and
    // 5 to 10 with owner -1.
    while (int(segments.size()) < characters)
        split(segments, *widest([](const Segment &) { return true; }));
    // absorb erases an element, so each pass stops at its first merge and the scan starts over; a
    // pass without a merge ends it.
    for (bool merged = true; int(segments.size()) > characters && merged;) {
        merged = false;
        for (std::size_t i = 0; i < segments.size() && !merged; ++i)
            merged = segments[i].owner < 0 && absorb(segments, i);
    }
    // Some free segments have no neighbour able to grow. One character with its glyph at 4 in a
    // span from 0 to 10 leaves 0 to 4 free; it is dropped and the box is 4 to 10.
    for (std::size_t i = 0; int(segments.size()) > characters && i < segments.size();) {
        if (segments[i].owner < 0)
            segments.erase(segments.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // More drawn glyphs than characters: the narrowest give up theirs.
    while (int(segments.size()) > characters) {
        // Origins 0, 3 and 4 in a span from 0 to 10 for two characters: 3 to 4 is narrowest, so
        // the first segment grows to 0 to 4 and the middle glyph carries nothing.
        const std::size_t narrowest = std::size_t(
            std::min_element(segments.begin(), segments.end(),
                             [](const Segment &a, const Segment &b) { return a.width() < b.width(); }) -
            segments.begin());
        if (narrowest > 0 && segments[narrowest - 1].anchoredLeft)
            segments[narrowest - 1].hi = segments[narrowest].hi;
        else if (narrowest + 1 < segments.size() && !segments[narrowest + 1].anchoredLeft)
            segments[narrowest + 1].lo = segments[narrowest].lo;
        segments.erase(segments.begin() + std::ptrdiff_t(narrowest));
    }

    // Segments lie left to right on the page, while the caller expects the first character's box
    // first.
    if (rightToLeft)
        std::reverse(segments.begin(), segments.end());
    std::vector<CharacterBox> boxes;
    for (const Segment &s : segments)
        boxes.push_back({s.lo, s.hi, s.owner});
    return boxes;
}

}  // namespace rivanta
