#include "views/core/CPrintLayout.h"

#include <algorithm>
#include <numeric>

namespace {
bool Intersects(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
}  // namespace

PrintLayoutResult ComputePrintLayout(const std::vector<PrintLayoutView>& views, int active,
                                     bool activeMaximised, int captionHeight) {
    PrintLayoutResult r;
    const int n = static_cast<int>(views.size());
    r.print.assign(n, 0);
    r.rank.assign(n, 0);
    r.rcPrint.assign(n, RECT{});
    r.row.assign(n, 0);
    r.width.assign(n, 0);
    r.height.assign(n, 0);
    if (active < 0 || active >= n) return r;
    r.ok = 1;

    if (activeMaximised) {
        r.print[active] = 1;
    } else {
        int next = 1;
        for (int i = 0; i < n; ++i) {
            r.rank[i] = i == active ? 0 : next++;
            r.print[i] = 1;
        }
        // A window partly hidden behind another (its caption counted) would
        // print over it: of two overlapping windows the later one in rank stays
        // off the page, whether or not the first is printed itself.
        for (int a = 0; a < n; ++a) {
            RECT ra = views[a].window;
            ra.top -= captionHeight;
            for (int b = 0; b < n; ++b) {
                if (b == a || !r.print[b]) continue;
                RECT rb = views[b].window;
                rb.top -= captionHeight;
                if (!Intersects(ra, rb)) continue;
                r.print[r.rank[a] > r.rank[b] ? a : b] = 0;
            }
        }
        if (std::none_of(r.print.begin(), r.print.end(), [](BOOL p) { return p != 0; }))
            r.print[active] = 1;
    }

    // Rows of the page: windows sorted by top; a window whose top lies below
    // the bottom of the one before starts a new row. Only the printed windows
    // count, as only they take a caption row on paper.
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (r.print[i]) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return views[a].client.top < views[b].client.top; });
    r.rows = 1;
    for (size_t k = 1; k < order.size(); ++k) {
        if (views[order[k - 1]].client.bottom < views[order[k]].client.top) ++r.rows;
        r.row[order[k]] = r.rows - 1;
    }

    RECT box{};
    bool first = true;
    for (int i : order) {
        const RECT& c = views[i].client;
        if (first) {
            box = c;
            first = false;
        } else {
            box.left = std::min(box.left, c.left);
            box.top = std::min(box.top, c.top);
            box.right = std::max(box.right, c.right);
            box.bottom = std::max(box.bottom, c.bottom);
        }
    }
    r.areaWidth = box.right - box.left + 1;
    r.areaHeight = box.bottom - box.top + 1;

    for (int i : order) {
        const RECT& c = views[i].client;
        RECT p{c.left - box.left, c.top - box.top, c.right - box.left, c.bottom - box.top};
        // The frame captions between the rows above are not printed (each
        // row has its caption row on paper instead): a view of row r moves
        // up by r captions, as far as the top of the area.
        const int lift = std::min(r.row[i] * captionHeight, std::max(0, p.top));
        p.top -= lift;
        p.bottom -= lift;
        r.rcPrint[i] = p;
        r.width[i] = p.right - p.left + 1;
        r.height[i] = p.bottom - p.top + 1;
    }
    return r;
}

PrintPageGeometry ComputePrintPage(int pageWidth, int pageHeight, int screenHeight,
                                   int captionHeight, int areaWidth, int areaHeight, int rows) {
    PrintPageGeometry g;
    g.pageWidth = pageWidth;
    g.pageHeight = pageHeight;
    g.margin = static_cast<int>(pageWidth * 0.05);
    g.caption = screenHeight > 0
                    ? static_cast<int>(static_cast<double>(pageHeight) / screenHeight * captionHeight)
                    : 0;
    // An empty print area would divide by zero: such a view keeps the screen
    // scale (it has nothing to put on paper anyway).
    if (areaWidth > 0) g.scaleX = static_cast<float>(pageWidth - g.margin) / areaWidth;
    const double heightLeft = areaHeight - static_cast<double>(rows - 1) * captionHeight;
    if (heightLeft > 0)
        g.scaleY = static_cast<float>((pageHeight - 1.2 * g.caption * rows) / heightLeft);
    return g;
}

PrintViewPlacement ComputePrintPlacement(const PrintPageGeometry& page, const RECT& rcPrint,
                                         int printWidth, int row) {
    PrintViewPlacement p;
    const double above = 1.2 * page.caption * std::max(0, row);  // caption rows of the rows above
    p.left = static_cast<int>(rcPrint.left * page.scaleX + page.margin * 0.5);
    p.captionTop = static_cast<int>(rcPrint.top * page.scaleY + above + 0.1 * page.caption);
    p.titleX = p.left + 100;
    p.ruleY = static_cast<int>(page.caption + p.captionTop - 0.1 * page.caption);
    p.ruleRight = p.left + static_cast<int>(printWidth * page.scaleX);
    p.pictureTop = static_cast<int>(rcPrint.top * page.scaleY + above + 1.2 * page.caption);
    return p;
}
