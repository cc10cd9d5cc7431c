/*
 * Builds a chart as one string of SVG, appended back to front: what is added later is painted over
 * what came before. Render first fixes the scales, then adds the grid and ticks, the frame, the
 * targets, the bands, the lines with their dots, and last the legend. Two lambdas, px and py, turn
 * levels and values into drawing units, so each part lands on the same scale. Free text passes
 * through XmlEscape and coordinates through Num.
 */
#include "SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kWidth = 760, kHeight = 280;
// The right margin is wide because the legend and the target labels sit in it. The margins leave a
// plot of 552 by 206 units.
constexpr double kLeft = 58, kRight = 150, kTop = 34, kBottom = 40;

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// A round step that gives about `count` ticks over the span.
double TickStep(double span, int count) {
    // The raw step is rounded up to 1, 2, 5 or 10 times its power of ten. A span of 37 with count
    // 10 gives raw 3.7 and magnitude 1, so the step is 5. The span must be above zero for the
    // logarithm.
    const double raw = span / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * mag >= raw) return m * mag;
    return 10 * mag;
}
} // namespace

// Works one character at a time into a new string, so the ampersand of an inserted entity is not
// escaped again.
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SvgChart::Render(bool standalone) const {
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // The levels must be in ascending order, since the first and last set the axis. The axis is at
    // least one level wide, so px cannot divide by zero: a lone level 7 gives 7 to 8.
    const int x0 = x.empty() ? 0 : x.front(), x1 = x.empty() ? 1 : std::max(x.back(), x.front() + 1);
    const double ySpan = yMax > yMin ? yMax - yMin : 1;
    auto px = [&](double v) { return kLeft + (v - x0) / (x1 - x0) * plotW; };
    // SVG's y grows downwards, so the value is subtracted from the bottom edge. On a 0 to 1 axis,
    // 0.5 lands at 34 + 206 - 103 = 137. Values outside the axis are held at the frame's edge.
    auto py = [&](double v) { return kTop + plotH - (std::clamp(v, yMin, yMax) - yMin) / ySpan * plotH; };

    std::string s = "<svg ";
    if (standalone) s += "xmlns=\"http://www.w3.org/2000/svg\" ";
    s += "width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
         Num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + Num(kLeft) + "\" y=\"20\" font-size=\"15\" font-weight=\"bold\" fill=\"#222\">" +
         XmlEscape(title) + "</text>\n";
    // Grid and y ticks.
    const double step = TickStep(ySpan, 5);
    // Starts at the first multiple of the step not below yMin. The small allowance keeps the top
    // tick when repeated adding lands just above yMax.
    for (double v = std::ceil(yMin / step) * step; v <= yMax + 1e-9; v += step) {
        s += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kLeft + plotW) + "\" y1=\"" + Num(py(v)) +
             "\" y2=\"" + Num(py(v)) + "\" stroke=\"#e4e4e4\"/>\n";
        char label[32];
        if (percent)
            std::snprintf(label, sizeof label, "%.0f%%", v * 100);
        else
            std::snprintf(label, sizeof label, "%g", v);
        s += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(py(v) + 4) +
             "\" text-anchor=\"end\" fill=\"#555\">" + label + "</text>\n";
    }
    // x ticks: about ten level numbers.
    const int xStep = std::max(1, static_cast<int>(TickStep(x1 - x0, 10)));
    for (int v = x0; v <= x1; ++v) {
        // The last level is labelled even when it is off the step: levels 1 to 38 get 1, 6, 11 and
        // so on to 36, then 38.
        if ((v - x0) % xStep != 0 && v != x1) continue;
        s += "<text x=\"" + Num(px(v)) + "\" y=\"" + Num(kTop + plotH + 16) +
             "\" text-anchor=\"middle\" fill=\"#555\">" + std::to_string(v) + "</text>\n";
    }
    s += "<text x=\"" + Num(kLeft + plotW / 2) + "\" y=\"" + Num(kHeight - 6) +
         "\" text-anchor=\"middle\" fill=\"#333\">level</text>\n";
    s += "<text x=\"14\" y=\"" + Num(kTop + plotH / 2) +
         "\" text-anchor=\"middle\" fill=\"#333\" transform=\"rotate(-90 14 " + Num(kTop + plotH / 2) +
         ")\">" + XmlEscape(yLabel) + "</text>\n";
    s += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(plotW) + "\" height=\"" +
         Num(plotH) + "\" fill=\"none\" stroke=\"#999\"/>\n";
    for (const SvgTarget& t : targets) {
        s += "<line x1=\"" + Num(px(t.x0)) + "\" x2=\"" + Num(px(t.x1)) + "\" y1=\"" + Num(py(t.y)) +
             "\" y2=\"" + Num(py(t.y)) +
             "\" stroke=\"#d03030\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
        if (!t.label.empty())
            s += "<text x=\"" + Num(px(t.x1) + 4) + "\" y=\"" + Num(py(t.y) + 4) + "\" fill=\"#d03030\">" +
                 XmlEscape(t.label) + "</text>\n";
    }
    // Bands first, lines over them; a gap in the values breaks the line.
    for (const SvgSeries& ser : series) {
        // A series without a band leaves lo and hi empty and is passed over here, but its line is
        // still drawn below. Bands are read up to the length of x, so they need one entry per
        // level.
        if (ser.lo.size() != ser.y.size() || ser.hi.size() != ser.y.size()) continue;
        size_t i = 0;
        // Each pass takes one run of levels, i up to but not including j, where both bounds exist.
        // Bounds at indexes 0, 1 and 3 give two polygons, so a gap is not filled in.
        while (i < x.size()) {
            while (i < x.size() && !(ser.lo[i] && ser.hi[i]))
                ++i;
            size_t j = i;
            while (j < x.size() && ser.lo[j] && ser.hi[j])
                ++j;
            if (j > i) {
                std::string pts;
                for (size_t k = i; k < j; ++k)
                    pts += Num(px(x[k])) + "," + Num(py(*ser.hi[k])) + " ";
                // The outline returns along the lower edge. Testing before decrementing lets the
                // unsigned index stop correctly when i is 0.
                for (size_t k = j; k-- > i;)
                    pts += Num(px(x[k])) + "," + Num(py(*ser.lo[k])) + " ";
                s += "<polygon points=\"" + pts + "\" fill=\"" + ser.color +
                     "\" fill-opacity=\"0.18\" stroke=\"none\"/>\n";
            }
            i = j;
        }
    }
    for (const SvgSeries& ser : series) {
        std::string path;
        // While the pen is up the next point starts a new subpath with M; otherwise L joins it to
        // the last one. Values 3, none, 4, 5 give M, M, L.
        bool pen = false;
        for (size_t k = 0; k < x.size() && k < ser.y.size(); ++k) {
            if (!ser.y[k]) {
                pen = false;
                continue;
            }
            path += (pen ? "L" : "M") + Num(px(x[k])) + " " + Num(py(*ser.y[k])) + " ";
            pen = true;
        }
        if (!path.empty())
            s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + ser.color +
                 "\" stroke-width=\"2.2\"/>\n";
        // A value with gaps on both sides is a bare M, which draws nothing, so the dot is what
        // makes it visible.
        for (size_t k = 0; k < x.size() && k < ser.y.size(); ++k)
            if (ser.y[k])
                s += "<circle cx=\"" + Num(px(x[k])) + "\" cy=\"" + Num(py(*ser.y[k])) +
                     "\" r=\"2.6\" fill=\"" + ser.color + "\"/>\n";
    }
    // Legend on the right.
    double ly = kTop + 8;
    for (const SvgSeries& ser : series) {
        s += "<rect x=\"" + Num(kLeft + plotW + 14) + "\" y=\"" + Num(ly - 8) +
             "\" width=\"14\" height=\"10\" fill=\"" + ser.color + "\"/>\n";
        s += "<text x=\"" + Num(kLeft + plotW + 34) + "\" y=\"" + Num(ly + 1) + "\" fill=\"#222\">" +
             XmlEscape(ser.name) + "</text>\n";
        ly += 18;
    }
    s += "</svg>\n";
    return s;
}
