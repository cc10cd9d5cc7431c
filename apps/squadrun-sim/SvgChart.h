// Line charts over levels as inline SVG for the balance report: series with an optional
// band (an interval or a spread), dashed target segments, axes with a few ticks. No script,
// no external reference: the page must render offline and as a lone SVG file.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SvgSeries {
    std::string name;
    std::string color;                         // "#rrggbb"
    std::vector<std::optional<double>> y;      // one per x; empty where there is no value
    std::vector<std::optional<double>> lo, hi; // band, same length as y, or empty
};

struct SvgTarget {
    double x0, x1, y; // a dashed horizontal segment from x0 to x1
    std::string label;
};

struct SvgChart {
    std::string title;
    std::string yLabel;
    std::vector<int> x; // the levels
    double yMin = 0, yMax = 1;
    bool percent = false; // y ticks as percentages
    std::vector<SvgSeries> series;
    std::vector<SvgTarget> targets;

    // The chart as an <svg> element; `standalone` adds the namespace for a lone file.
    [[nodiscard]] std::string Render(bool standalone = false) const;
};

// Escapes text for HTML and SVG content and attributes.
std::string XmlEscape(const std::string& text);
