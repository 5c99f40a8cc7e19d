#pragma once

// What the page's glyphs say, noted while Pango draws them, for the PDF's text to be rebuilt from
// (pdf_text.h).

#include <QString>

#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace rivanta {

class TextLayer {
public:
    struct Cluster {
        QString text;           // letters, then the combining marks that follow them; format
                                // characters (bidi controls, joiners) left out
        qsizetype letters = 0;  // how much of `text` the letters are
        double left = 0;        // the letters' advance on the page
        double right = 0;
        double baseline = 0;
        bool rightToLeft = false;
        int line = 0;          // one per line of a layout, counted over the page
        int logicalIndex = 0;  // order within its line
        double ascent = 0;     // the face's, in thousandths of the text size
        double descent = 0;    // below the baseline: negative
    };
    struct Glyph {
        double x = 0, y = 0;  // origin on the page
        int cluster = 0;
        bool mark = false;  // a combining mark's glyph, which has no advance
    };

    // Notes every glyph `layout` draws with its top left corner at (x, y) on the page.
    void addLayout(PangoLayout *layout, double x, double y);

    const std::vector<Cluster> &clusters() const { return m_clusters; }
    const std::vector<Glyph> &glyphs() const { return m_glyphs; }

private:
    std::vector<Cluster> m_clusters;
    std::vector<Glyph> m_glyphs;
    int m_lines = 0;
};

// Where one character of a cluster is read from: a box on the page, carried by one of the
// cluster's drawn glyphs or, when `glyph` is -1, by an invisible glyph of its own.
struct CharacterBox {
    double left = 0, right = 0;
    int glyph = -1;
};

// Splits a cluster's advance into one box per character, in logical order, so that the boxes
// follow each other in reading direction without gaps and every drawn glyph carries one
// character from a box with its origin at one end (an extractor's box always starts at the
// glyph's origin). Drawn glyphs beyond the character count carry nothing.
std::vector<CharacterBox> characterBoxes(double left, double right, bool rightToLeft, int characters,
                                         const std::vector<double> &origins);

}  // namespace rivanta
