#include "polar_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "xml_text.h"

namespace {

constexpr int kLastAngle = 180;  // one sample a degree, 0 to 180
constexpr double kCentreX = 320;
constexpr double kCentreY = 380;
constexpr double kRadius = 250;

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// The texture coordinate of the horizontal angle c and the vertical angle gamma (degrees): u
// goes once around from 0 to 360 degrees, v from 1 at the first vertical angle to 0 at the last.
double uOf(double c) {
  return c / 360;
}
double vOf(double gamma) {
  return 1 - gamma / kLastAngle;
}

// A round step for rings: 1, 2, 2.5 or 5 times a power of ten, so that about five rings cover
// largest. A curve may reach a twentieth of a step past the outer ring, so that the bicubic
// overshoot just above a peak of 1 does not cost a ring.
constexpr double kOvershoot = 0.05;

double ringStep(double largest) {
  const double rough = largest / 5 * (1 - kOvershoot);
  const double decade = std::pow(10, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * decade >= rough) {
      return factor * decade;
    }
  }
  return 10 * decade;
}

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

// A closed curve: the right half plane from 0 to 180 degrees, then the left one back to 0.
std::string curvePath(const std::vector<double>& right, const std::vector<double>& left,
                      double scale) {
  std::string path;
  const auto point = [&](double value, int gamma, double side) {
    const double r = std::isfinite(value) && value > 0 ? value * scale : 0;
    path += path.empty() ? "M" : " L";
    path += format("%.2f %.2f", kCentreX + side * r * std::sin(radians(gamma)),
                   kCentreY + r * std::cos(radians(gamma)));
  };
  for (int gamma = 0; gamma <= kLastAngle; ++gamma) {
    point(right[gamma], gamma, 1);
  }
  for (int gamma = kLastAngle; gamma >= 0; --gamma) {
    point(left[gamma], gamma, -1);
  }
  return path + " Z";
}

}  // namespace

PolarPlanes samplePolarPlanes(const std::function<double(double u, double v)>& shade) {
  PolarPlanes planes;
  for (int gamma = 0; gamma <= kLastAngle; ++gamma) {
    planes.c0.push_back(shade(uOf(0), vOf(gamma)));
    planes.c180.push_back(shade(uOf(180), vOf(gamma)));
    planes.c90.push_back(shade(uOf(90), vOf(gamma)));
    planes.c270.push_back(shade(uOf(270), vOf(gamma)));
  }
  return planes;
}

std::string polarPlotSvg(const std::string& title, const PolarPlanes& planes) {
  double largest = 0;
  for (const std::vector<double>* plane : {&planes.c0, &planes.c180, &planes.c90, &planes.c270}) {
    for (double value : *plane) {
      if (std::isfinite(value)) {
        largest = std::max(largest, value);
      }
    }
  }
  if (largest <= 0) {
    largest = 1;  // a dark luminaire still gets its rings
  }
  const double step = ringStep(largest);
  const int rings = std::max(1, static_cast<int>(std::ceil(largest / step - kOvershoot)));
  const double scale = kRadius / (rings * step);

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"760\" "
      "viewBox=\"0 0 640 760\" font-family=\"sans-serif\" font-size=\"13\">\n"
      "<rect width=\"640\" height=\"760\" fill=\"white\"/>\n";
  svg += "<text x=\"320\" y=\"40\" text-anchor=\"middle\" font-size=\"20\">" + xmlEscaped(title) +
         "</text>\n";
  svg +=
      "<text x=\"320\" y=\"64\" text-anchor=\"middle\" fill=\"#555\">relative intensity "
      "(1 = the luminaire's peak) over the vertical angle</text>\n";

  svg += "<g fill=\"none\" stroke=\"#bbb\" stroke-width=\"1\">\n";
  for (int ring = 1; ring <= rings; ++ring) {
    svg += format("<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.2f\"/>\n", kCentreX, kCentreY,
                  ring * step * scale);
  }
  for (int gamma = 0; gamma < 180; gamma += 30) {
    const double dx = kRadius * std::sin(radians(gamma));
    const double dy = kRadius * std::cos(radians(gamma));
    svg += format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", kCentreX - dx,
                  kCentreY - dy, kCentreX + dx, kCentreY + dy);
  }
  svg += "</g>\n";

  // Angle labels around the outer ring: 0 at the bottom, 90 at both sides, 180 at the top.
  svg += "<g fill=\"#333\" text-anchor=\"middle\">\n";
  for (int gamma = 0; gamma <= 180; gamma += 30) {
    const double r = kRadius + 18;
    const double y = kCentreY + r * std::cos(radians(gamma)) + 5;
    const double dx = r * std::sin(radians(gamma));
    svg += format("<text x=\"%.2f\" y=\"%.2f\">%.0f&#176;</text>\n", kCentreX + dx, y, gamma);
    if (gamma != 0 && gamma != 180) {
      svg += format("<text x=\"%.2f\" y=\"%.2f\">%.0f&#176;</text>\n", kCentreX - dx, y, gamma);
    }
  }
  svg += "</g>\n";

  // Ring values just inside the rings along the upward axis, where a downlight has no light to
  // hide them.
  svg += "<g fill=\"#555\" font-size=\"11\">\n";
  for (int ring = 1; ring <= rings; ++ring) {
    svg += format("<text x=\"%.2f\" y=\"%.2f\">%g</text>\n", kCentreX + 4,
                  kCentreY - ring * step * scale + 12, std::round(ring * step * 1000) / 1000);
  }
  svg += "</g>\n";

  svg +=
      "<text x=\"40\" y=\"110\" fill=\"#333\">C180 / C270</text>\n"
      "<text x=\"600\" y=\"110\" fill=\"#333\" text-anchor=\"end\">C0 / C90</text>\n";

  svg += "<path fill=\"none\" stroke=\"#d62728\" stroke-width=\"2\" d=\"" +
         curvePath(planes.c0, planes.c180, scale) + "\"/>\n";
  svg += "<path fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"8 5\" d=\"" +
         curvePath(planes.c90, planes.c270, scale) + "\"/>\n";

  // Legend.
  svg +=
      "<g font-size=\"14\">\n"
      "<line x1=\"150\" y1=\"700\" x2=\"190\" y2=\"700\" stroke=\"#d62728\" stroke-width=\"2\"/>\n"
      "<text x=\"198\" y=\"705\">C0 - C180</text>\n"
      "<line x1=\"340\" y1=\"700\" x2=\"380\" y2=\"700\" stroke=\"#1f5fbf\" stroke-width=\"2\" "
      "stroke-dasharray=\"8 5\"/>\n"
      "<text x=\"388\" y=\"705\">C90 - C270</text>\n"
      "<text x=\"320\" y=\"735\" text-anchor=\"middle\" fill=\"#555\" font-size=\"12\">"
      "vertical angle: 0&#176; straight down, 180&#176; straight up</text>\n"
      "</g>\n"
      "</svg>\n";
  return svg;
}
