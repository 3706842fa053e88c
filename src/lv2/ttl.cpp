#include "lv2/ttl.h"

#include <charconv>
#include <cmath>
#include <string>

#include "lv2/ports.h"

namespace orvane::lv2 {
namespace {

constexpr std::string_view PREFIXES =
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Shortest text that reads back as the same float, whatever the locale.
std::string number(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The units vocabulary's own unit where one fits; else a unit of the product's naming.
std::string unit_line(std::string_view unit) {
  if (unit == "dB") return "        units:unit units:db ;\n";
  if (unit == "%") return "        units:unit units:pc ;\n";
  if (unit == "ms") return "        units:unit units:ms ;\n";
  if (unit == "Hz") return "        units:unit units:hz ;\n";
  if (unit.empty()) return "";
  return "        units:unit [ a units:Unit ; rdfs:label " + quoted(unit) + " ; units:symbol " + quoted(unit) +
         " ; units:render " + quoted("%f " + std::string(unit)) + " ] ;\n";
}

// A skew whose centre is the ends' geometric mean is a purely logarithmic sweep.
bool logarithmic(const model::ParamSpec& p) {
  if (p.taper.tag != model::Taper::Tag::Skew || !(p.min > 0.0f)) return false;
  const float mean = std::sqrt(p.min * p.max);
  return std::fabs(p.taper.centre - mean) <= 1e-4f * mean;
}

std::string control_port(const model::ParamSpec& p, uint32_t index) {
  std::string out = "[\n        a lv2:InputPort , lv2:ControlPort ;\n";
  out += "        lv2:index " + std::to_string(index) + " ;\n";
  out += "        lv2:symbol " + quoted(port_symbol(p.name)) + " ;\n";
  out += "        lv2:name " + quoted(p.name) + " ;\n";
  out += "        lv2:default " + number(p.default_value) + " ;\n";
  out += "        lv2:minimum " + number(p.min) + " ;\n";
  out += "        lv2:maximum " + number(p.max) + " ;\n";
  out += unit_line(p.unit);
  using Tag = model::ParamKind::Tag;
  if (p.kind.tag == Tag::Toggle && p.kind.labels.empty()) {
    out += "        lv2:portProperty lv2:toggled ;\n";
  } else if (p.kind.is_discrete()) {
    out += "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
    const auto labels = p.labels();
    for (size_t i = 0; i < labels.size(); ++i) {
      out += "        lv2:scalePoint [ rdfs:label " + quoted(labels[i]) + " ; rdf:value " +
             number(p.min + static_cast<float>(i)) + " ] ;\n";
    }
  }
  if (logarithmic(p)) out += "        lv2:portProperty pprop:logarithmic ;\n";
  if (!p.automatable) out += "        lv2:portProperty pprop:expensive ;\n";
  out.resize(out.size() - 3);  // the last " ;\n"
  return out + "\n    ]";
}

std::string audio_port(uint32_t index, uint32_t audio) {
  const bool input = audio < AUDIO_INPUTS;
  const std::string_view side = (audio % 2 == 0) ? "Left" : "Right";
  std::string out = "[\n        a lv2:AudioPort , ";
  out += input ? "lv2:InputPort" : "lv2:OutputPort";
  out += " ;\n        lv2:index " + std::to_string(index) + " ;\n";
  out += "        lv2:symbol " + quoted(AUDIO_SYMBOLS[audio]) + " ;\n";
  out += "        lv2:name " + quoted(std::string(input ? "In " : "Out ") + std::string(side)) + "\n    ]";
  return out;
}

}  // namespace

std::string manifest_ttl(const BundleInfo& info) {
  std::string out(PREFIXES);
  out += "<" + plugin_uri(info.id) + ">\n    a lv2:Plugin ;\n";
  out += "    lv2:binary <" + std::string(info.binary) + "> ;\n";
  out += "    rdfs:seeAlso <" + std::string(info.plugin_ttl) + "> .\n";
  if (!info.ui_binary.empty()) {
    out += "\n<" + ui_uri(info.id) + ">\n    a ui:X11UI ;\n";
    out += "    ui:binary <" + std::string(info.ui_binary) + "> ;\n";
    out += "    rdfs:seeAlso <" + std::string(info.plugin_ttl) + "> .\n";
  }
  return out;
}

std::string plugin_ttl(const BundleInfo& info) {
  std::string out(PREFIXES);
  out.insert(out.size() - 1, "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n");
  out += "<" + plugin_uri(info.id) + ">\n";
  out += "    a lv2:Plugin , lv2:DistortionPlugin ;\n";
  out += "    doap:name " + quoted(info.name) + " ;\n";
  out += "    doap:maintainer [ foaf:name " + quoted(info.vendor) + " ] ;\n";
  out += "    rdfs:comment " + quoted(std::string(info.name) + " " + std::string(info.version)) + " ;\n";
  out += "    lv2:project [ doap:name " + quoted(info.name) + " ] ;\n";
  out += "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n";
  out += "    lv2:extensionData state:interface ;\n";
  if (!info.ui_binary.empty()) out += "    ui:ui <" + ui_uri(info.id) + "> ;\n";
  out += "    lv2:port ";
  const auto table = info.params;
  for (uint32_t i = 0; i < table.size(); ++i) {
    out += control_port(table[i], i) + " , ";
  }
  const uint32_t first = first_audio_port(table);
  for (uint32_t a = 0; a < std::size(AUDIO_SYMBOLS); ++a) {
    out += audio_port(first + a, a);
    out += (a + 1 < std::size(AUDIO_SYMBOLS)) ? " , " : " .\n";
  }
  if (!info.ui_binary.empty()) {
    out += "\n<" + ui_uri(info.id) + ">\n    a ui:X11UI ;\n";
    out += "    lv2:requiredFeature ui:parent ;\n";
    out += "    lv2:optionalFeature ui:resize , ui:touch ;\n";
    out += "    lv2:extensionData ui:idleInterface , ui:resize .\n";
  }
  return out;
}

}  // namespace orvane::lv2
