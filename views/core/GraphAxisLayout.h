#pragma once
// The geometry of a graph's frame, grid, ticks, value labels and unit texts,
// computed from the view's state and the painter's text metrics. Every place
// on the graph (a tick, the graph's edges) is a view pixel times the print
// scales; a text's own extent is the painter's measure in the painter's
// units, taken off that place unscaled, so that a label sits against its
// tick on paper as it does on the screen. The Qt view paints exactly these.
//
// Plain values; made and used by the thread that renders the view.
#include <string>
#include <vector>

#include "views/core/GraphTypes.h"

struct GraphLine {
    POINT from;
    POINT to;  // not painted (the end point of a line is exclusive)
};

struct GraphFrameGeometry {
    RECT frame;                   // 1-pixel AxisColor frame filled with GraphBackColor
    std::vector<GraphLine> grid;  // empty without Grid
};

// Text sizes the painter measures with the label and unit fonts, in the
// painter's device units (printer units while printing).
struct AxisTextMetrics {
    int xLabelAvgCharWidth = 7;
    int xLabelHeight = 13;
    int yLabelAvgCharWidth = 7;
    int yLabelHeight = 13;
    int unitXAvgCharWidth = 7;
    int unitXHeight = 13;
    int unitYAvgCharWidth = 7;  // along the text, which runs upwards
    int unitYHeight = 13;
};

struct AxisText {
    std::string text;  // UTF-8
    POINT topLeft;     // where the text's top-left corner goes (upwards text: its start)
};

struct GraphAxisLayout {
    RECT bands[4];                // left, top, right, bottom margin bands (ViewBackColor)
    std::vector<GraphLine> ticks; // 11 on each axis
    std::vector<AxisText> xLabels;  // at the major ticks u = 0, 5, 10
    std::vector<AxisText> yLabels;
    double xValues[3] = {};       // label values, before formatting
    double yValues[3] = {};
    AxisText unitX;               // empty text: no X unit
    AxisText unitY;               // drawn upwards (escapement 900)
};
