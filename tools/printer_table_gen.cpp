// Turns data/printers.txt (the command sets and the model table) into the
// C++ table of printer descriptions. Run by the build; a malformed line stops
// it with "file:line: what is wrong" and exit status 1.
//
//   printer_table_gen <printers.txt> <output.cpp>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int NAME_WIDTH = 24;
constexpr std::size_t MAX_STRING = 24;

std::string g_path;

[[noreturn]] void fail(int line, const std::string& what) {
  std::cerr << g_path << ":" << line << ": " << what << "\n";
  std::exit(1);
}

const std::map<std::string, int>& control_names() {
  static const std::map<std::string, int> names = {
      {"NUL", 0},  {"SOH", 1},  {"STX", 2},  {"ETX", 3},  {"EOT", 4}, {"ENQ", 5}, {"ACK", 6},
      {"BEL", 7},  {"BS", 8},   {"HT", 9},   {"LF", 10},  {"VT", 11}, {"FF", 12}, {"CR", 13},
      {"SO", 14},  {"SI", 15},  {"DC2", 18}, {"DC4", 20}, {"NAK", 21}, {"CAN", 24}, {"SUB", 26},
      {"ESC", 27}, {"FS", 28},  {"RS", 30},  {"US", 31},  {"SP", 32}};
  return names;
}

bool is_label(const std::string& item) {
  return item.size() == 2 && item[0] == 's' && item[1] >= '0' && item[1] <= '8';
}

struct CommandSet {
  std::array<std::string, 9> strings;
  int line = 0;
};

struct Model {
  int line = 0;
  std::string name;
  int id = 0, set = 0, dots = 0, pins = 0, h_dpi = 0, v_dpi = 0;
  int colours = 2, reverse = 0, shift = 0, or_mask = 0, add = 0, double_byte = 0;
};

std::vector<std::string> split_blanks(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream in(text);
  std::string item;
  while (in >> item) items.push_back(item);
  return items;
}

bool parse_int(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoi(text);
  return true;
}

int need_int(const std::string& text, int line, const char* field, int lo, int hi) {
  int v = 0;
  if (!parse_int(text, v)) fail(line, std::string(field) + ": not a number: \"" + text + "\"");
  if (v < lo || v > hi)
    fail(line, std::string(field) + " " + text + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi));
  return v;
}

// The items of one set's lines (its first line and its continuations).
void add_set_items(CommandSet& set, int& current, const std::vector<std::string>& items,
                   std::size_t from, int line) {
  for (std::size_t i = from; i < items.size(); ++i) {
    const std::string& item = items[i];
    if (is_label(item)) {
      int label = item[1] - '0';
      if (label <= current) fail(line, "string " + item + " out of order or given twice");
      current = label;
      continue;
    }
    if (current < 0) fail(line, "\"" + item + "\" before the first string label s0..s8");
    auto& s = set.strings[current];
    auto ctl = control_names().find(item);
    if (ctl != control_names().end()) {
      s.push_back(static_cast<char>(ctl->second));
    } else {
      for (unsigned char c : item)
        if (c < 33 || c > 126) fail(line, "\"" + item + "\" holds a byte that is not printable");
      s += item;
    }
    if (s.size() > MAX_STRING)
      fail(line, "string s" + std::to_string(current) + " is longer than 24 bytes");
  }
}

void parse_other(Model& m, const std::string& text, int line) {
  std::string rest = text;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t comma = rest.find(',', start);
    std::string field = rest.substr(start, comma == std::string::npos ? std::string::npos
                                                                      : comma - start);
    start = comma == std::string::npos ? rest.size() : comma + 1;
    auto words = split_blanks(field);
    if (words.empty()) fail(line, "empty field in the transform list");
    const std::string& key = words[0];
    if (key == "reverse") {
      if (words.size() != 1) fail(line, "\"reverse\" takes no value");
      m.reverse = 1;
      continue;
    }
    if (words.size() != 2) fail(line, "\"" + key + "\" needs one value");
    if (key == "shift") m.shift = need_int(words[1], line, "shift", 1, 7);
    else if (key == "or") m.or_mask = need_int(words[1], line, "or", 1, 255);
    else if (key == "add") m.add = need_int(words[1], line, "add", 1, 255);
    else if (key == "double") m.double_byte = need_int(words[1], line, "double", 1, 255);
    else if (key == "colours") {
      m.colours = need_int(words[1], line, "colours", 2, 16);
      if (m.colours != 2 && m.colours != 8 && m.colours != 16)
        fail(line, "colours must be 2, 8 or 16");
    } else {
      fail(line, "unknown transform field \"" + key + "\"");
    }
  }
}

Model parse_model(const std::string& text, int line, int expected_pos) {
  Model m;
  m.line = line;
  if (text.size() < 4 + NAME_WIDTH + 1) fail(line, "model row too short");
  std::string pos_text = text.substr(0, 3);
  while (!pos_text.empty() && pos_text.front() == ' ') pos_text.erase(0, 1);
  int pos = need_int(pos_text, line, "position", 0, 999);
  if (pos != expected_pos)
    fail(line, "position " + std::to_string(pos) + " where " + std::to_string(expected_pos) +
                   " was expected");
  if (text[3] != ' ') fail(line, "a blank must follow the position");
  m.name = text.substr(4, NAME_WIDTH);
  while (!m.name.empty() && m.name.back() == ' ') m.name.pop_back();
  if (m.name.empty() || m.name.front() == ' ') fail(line, "the name field (24 characters) is empty or misplaced");
  for (unsigned char c : m.name)
    if (c < 32 || c > 126 || c == '"' || c == '\\') fail(line, "the name holds an unusable character");
  std::string rest = text.substr(4 + NAME_WIDTH);
  if (!rest.empty() && rest.front() != ' ') fail(line, "the name is longer than 24 characters");
  auto items = split_blanks(rest);
  if (items.size() < 6) fail(line, "expected id, set, dots, pins, h_dpi and v_dpi after the name");
  m.id = need_int(items[0], line, "id", 1, 32767);
  m.set = need_int(items[1], line, "set", 1, 999);
  m.dots = need_int(items[2], line, "dots per byte", 6, 8);
  m.pins = need_int(items[3], line, "pins", 1, 24);
  if (m.pins != 1 && m.pins != 6 && m.pins != 7 && m.pins != 8 && m.pins != 16 && m.pins != 24)
    fail(line, "pins must be 1, 6, 7, 8, 16 or 24");
  m.h_dpi = need_int(items[4], line, "h_dpi", 1, 1200);
  m.v_dpi = need_int(items[5], line, "v_dpi", 1, 1200);
  // The transform list is whatever follows the six numbers.
  std::size_t at = 0;
  for (int k = 0; k < 6; ++k) {
    at = rest.find(items[k], at);
    at += items[k].size();
  }
  std::string other = rest.substr(at);
  if (!split_blanks(other).empty()) parse_other(m, other, line);
  return m;
}

std::string cpp_bytes(const std::string& s) {
  std::string out = "std::string_view(\"";
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\' && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  out += "\", " + std::to_string(s.size()) + ")";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: printer_table_gen <printers.txt> <output.cpp> <output.h>\n";
    return 2;
  }
  g_path = argv[1];
  std::ifstream in(g_path);
  if (!in) {
    std::cerr << g_path << ": cannot be read\n";
    return 1;
  }

  std::map<int, CommandSet> sets;
  std::vector<Model> models;
  bool in_models = false;
  CommandSet* open_set = nullptr;
  int open_label = -1;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    for (unsigned char c : text)
      if (c == '\t') fail(line, "tab character (use blanks)");
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (in_models) {
      models.push_back(parse_model(text, line, static_cast<int>(models.size())));
      continue;
    }
    if (trimmed == "models") {
      in_models = true;
      open_set = nullptr;
      continue;
    }
    auto items = split_blanks(text);
    if (text.front() == ' ') {
      if (!open_set) fail(line, "continuation line without a set above it");
      add_set_items(*open_set, open_label, items, 0, line);
      continue;
    }
    if (items[0] != "set" || items.size() < 2) fail(line, "expected \"set N\", \"models\" or a comment");
    int n = need_int(items[1], line, "set number", 1, 999);
    if (sets.count(n)) fail(line, "set " + items[1] + " is given twice");
    open_set = &sets[n];
    open_set->line = line;
    open_label = -1;
    add_set_items(*open_set, open_label, items, 2, line);
  }
  if (!in_models) fail(line, "no \"models\" line");
  if (models.empty()) fail(line, "no model rows after \"models\"");
  std::set<int> ids;
  for (const Model& m : models) {
    if (!sets.count(m.set)) fail(m.line, "set " + std::to_string(m.set) + " is not defined");
    if (!ids.insert(m.id).second) fail(m.line, "id " + std::to_string(m.id) + " is used twice");
  }

  std::ostringstream out;
  out << "// Generated from data/printers.txt by tools/printer_table_gen.cpp. Do not edit.\n"
         "#include \"print/printer_description.h\"\n\n"
         "namespace print {\n"
         "namespace {\n\n"
         "using Strings = std::array<std::string_view, 9>;\n\n";
  for (const auto& [n, set] : sets) {
    out << "constexpr Strings SET_" << n << " = {";
    for (int k = 0; k < 9; ++k) out << (k ? ",\n    " : "\n    ") << cpp_bytes(set.strings[k]);
    out << "};\n";
  }
  out << "\n}  // namespace\n\n"
         "const std::array<PrinterDescription, PRINTER_COUNT> printer_descriptions = {{\n";
  for (const Model& m : models) {
    out << "    {" << m.id << ", SET_" << m.set << ", " << m.colours << ", " << m.reverse << ", "
        << m.shift << ", " << m.or_mask << ", " << m.add << ", " << m.double_byte << ", "
        << m.dots << ", " << m.pins << ", " << m.h_dpi << ", " << m.v_dpi << "},\n";
  }
  out << "}};\n\n"
         "const std::array<const char*, PRINTER_COUNT> printer_names = {\n";
  for (const Model& m : models) {
    std::string padded = m.name;
    padded.resize(NAME_WIDTH, ' ');
    out << "    \"" << padded << "\",\n";
  }
  out << "};\n\n"
         "const std::array<int, PRINTER_COUNT> printer_command_sets = {";
  for (std::size_t i = 0; i < models.size(); ++i)
    out << (i % 16 ? " " : "\n    ") << models[i].set << ",";
  out << "\n};\n\n}  // namespace print\n";

  // The count of the list, for every table and menu that is sized by it.
  std::ostringstream header;
  header << "// Generated from data/printers.txt by tools/printer_table_gen.cpp. Do not edit.\n"
            "#pragma once\n\n"
            "namespace print {\n\n"
            "// The printer models in the printer list.\n"
            "constexpr int PRINTER_COUNT = "
         << models.size() << ";\n\n}  // namespace print\n";

  for (const auto& [path, contents] : {std::pair{argv[2], out.str()}, std::pair{argv[3], header.str()}}) {
    std::ofstream file(path, std::ios::binary);
    file << contents;
    if (!file) {
      std::cerr << path << ": cannot be written\n";
      return 1;
    }
  }
  return 0;
}
