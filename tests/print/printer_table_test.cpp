// The compiled printer table read back against the data file's model rows,
// and the models whose strings are known byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "print/printer_description.h"
#include "print_fixture.h"
#include "selection/printer_choice.h"

namespace print {
namespace {

// A row without a trailing word keeps the default for it, so a plain row stands for two colours
// and zero in the transform fields.
struct Row {
  int pos = -1;
  std::string name;
  int id = 0, set = 0, dots = 0, pins = 0, h_dpi = 0, v_dpi = 0;
  int colours = 2, reverse = 0, shift = 0, or_mask = 0, add = 0, double_byte = 0;
};

// A reader of its own for the model rows (after the "models" line).
std::vector<Row> read_model_rows() {
  // A file that cannot be opened yields no rows, which the size check on the result then reports.
  std::ifstream in(QUILLFIN_SOURCE_DIR "/data/printers.txt");
  std::vector<Row> rows;
  std::string line;
  bool models = false;
  while (std::getline(in, line)) {
    if (line == "models") {
      models = true;
      continue;
    }
    if (!models || line.empty() || line[0] == '#') continue;
    Row r;
    // The first 28 columns are fixed: position in 0 to 2, name in 4 to 27. For " 46 Epson MX-80"
    // stoi skips the blank and gives 46. Names hold spaces, so they are cut by column.
    r.pos = std::stoi(line.substr(0, 3));
    r.name = line.substr(4, 24);
    while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
    std::istringstream rest(line.substr(28));
    rest >> r.id >> r.set >> r.dots >> r.pins >> r.h_dpi >> r.v_dpi;
    std::string word;
    while (rest >> word) {
      // Commas may part the words. One stuck to a word, as in "reverse,", must go or the
      // comparisons below would not match.
      if (!word.empty() && word.back() == ',') word.pop_back();
      if (word == "reverse") r.reverse = 1;
      else if (word == "shift") rest >> r.shift;
      else if (word == "or") rest >> r.or_mask;
      else if (word == "add") rest >> r.add;
      else if (word == "double") rest >> r.double_byte;
      else if (word == "colours") rest >> r.colours;
      else ADD_FAILURE() << "unexpected word " << word << " in row " << r.pos;
      // Reading a number stops in front of a comma, as in "shift 2,". Left there, the comma would
      // come back as the next word and be reported as unexpected.
      if (rest.peek() == ',') rest.get();
    }
    rows.push_back(r);
  }
  return rows;
}

TEST(PrinterTable, EveryRowCarriesTheValuesOfTheModelTable) {
  std::vector<Row> rows = read_model_rows();
  EXPECT_EQ(PRINTER_COUNT, 124);  // the count comes from the data file's rows
  // An assertion, because the loop indexes rows up to PRINTER_COUNT - 1 and would run past the end
  // of a shorter list.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(PRINTER_COUNT));
  for (int i = 0; i < PRINTER_COUNT; ++i) {
    const Row& r = rows[i];
    const PrinterDescription& d = printer_descriptions[i];
    SCOPED_TRACE("position " + std::to_string(i) + " " + r.name);
    EXPECT_EQ(r.pos, i);
    // The table keeps names padded to 24 characters: "Epson MX-80" has 11, so 13 spaces follow.
    // The subtraction cannot wrap, since the reader cuts names at 24.
    EXPECT_EQ(std::string(printer_names[i]), r.name + std::string(24 - r.name.size(), ' '));
    EXPECT_EQ(printer_name_trimmed(i), r.name);
    EXPECT_EQ(d.id, r.id);
    EXPECT_EQ(printer_command_sets[i], r.set);
    EXPECT_EQ(d.dots_per_byte, r.dots);
    EXPECT_EQ(d.pins, r.pins);
    EXPECT_EQ(d.h_dpi, r.h_dpi);
    EXPECT_EQ(d.v_dpi, r.v_dpi);
    EXPECT_EQ(d.colours, r.colours);
    EXPECT_EQ(d.reverse, r.reverse);
    EXPECT_EQ(d.shift, r.shift);
    EXPECT_EQ(d.or_mask, r.or_mask);
    EXPECT_EQ(d.add, r.add);
    EXPECT_EQ(d.double_byte, r.double_byte);
    // Addresses are compared, not contents, so two rows sharing an id would fail here: the lookup
    // can return just one of them.
    EXPECT_EQ(find_printer_description(d.id), &d);
    for (std::string_view s : d.strings) {
      EXPECT_LE(s.size(), 24u);
      EXPECT_EQ(s.find('\xff'), std::string_view::npos);
    }
  }
}

// Positions index the tables, while find_printer_description takes ids. Position 22 has id 46, but
// the MX-80 at position 46 has id 52, so mixing the two picks another model without an error.
TEST(PrinterTable, PositionsAndIdsAreNotInStep) {
  EXPECT_EQ(printer_name_trimmed(selection::DEFAULT_PRINTER), "Epson MX-80");
  const PrinterDescription& mx80 = printer_descriptions[selection::DEFAULT_PRINTER];
  EXPECT_EQ(mx80.id, 52);
  EXPECT_EQ(printer_command_sets[selection::DEFAULT_PRINTER], 30);
  EXPECT_EQ(mx80.dots_per_byte, 8);
  EXPECT_EQ(mx80.pins, 8);
  EXPECT_EQ(mx80.h_dpi, 60);
  EXPECT_EQ(mx80.v_dpi, 72);
  EXPECT_EQ(printer_descriptions[21].id, 22);
  EXPECT_EQ(printer_descriptions[22].id, 46);
  EXPECT_EQ(printer_descriptions[45].id, 51);
  EXPECT_EQ(find_printer_description(46), &printer_descriptions[22]);
  EXPECT_EQ(find_printer_description(59), nullptr);  // a gap
  EXPECT_EQ(find_printer_description(0), nullptr);
  EXPECT_EQ(find_printer_description(138), nullptr);
  EXPECT_EQ(printer_name_trimmed(-1), "");
  EXPECT_EQ(printer_name_trimmed(PRINTER_COUNT), "");
}

// Both rows use command set 29, which gives them equal strings; the number of colours belongs to
// the row, so it can differ.
TEST(PrinterTable, TheTwoEpsonLqRowsDifferOnlyInColours) {
  const PrinterDescription& colour = printer_descriptions[44];
  const PrinterDescription& mono = printer_descriptions[45];
  EXPECT_EQ(colour.colours, 8);
  EXPECT_EQ(mono.colours, 2);
  EXPECT_EQ(colour.strings, mono.strings);
  EXPECT_EQ(printer_command_sets[44], 29);
  EXPECT_EQ(printer_command_sets[45], 29);
  EXPECT_EQ(colour.dots_per_byte, mono.dots_per_byte);
  EXPECT_EQ(colour.pins, mono.pins);
  EXPECT_EQ(colour.h_dpi, mono.h_dpi);
  EXPECT_EQ(colour.v_dpi, mono.v_dpi);
}

TEST(PrinterTable, TheTwoRicohSetsDifferOnlyInTheRowHeaderDigits) {
  const PrinterDescription& r100 = printer_descriptions[99];
  const PrinterDescription& r300 = printer_descriptions[100];
  // The row header is left out of the loop and checked literally below it, where 3 in one stands
  // against 1 in the other at two places.
  for (int s = 0; s < 9; ++s)
    if (s != S_ROW_HEAD) {
      EXPECT_EQ(r100.strings[s], r300.strings[s]) << "s" << s;
    }
  EXPECT_EQ(r100.strings[S_ROW_HEAD], "\033\022\n+3 \033\022G3,<C>,1,3,1,,@");
  EXPECT_EQ(r300.strings[S_ROW_HEAD], "\033\022\n+1 \033\022G3,<C>,1,1,1,,@");
}

// The three models given in full, byte for byte.
TEST(PrinterTable, FullDescriptionsOfThreeModels) {
  using namespace std::string_view_literals;
  struct Case {
    int id;
    std::array<std::string_view, 9> strings;
    int colours, dots, pins, h_dpi, v_dpi;
  };
  // An octal escape takes at most three digits, so "\0333\030" is byte 27, the character 3 and
  // byte 24. A literal holding a NUL needs the sv suffix, as in the last check, or it would be cut
  // there.
  const Case cases[] = {
      {51,
       {"\033@\r", "\033@\r", "\0333\030", "\0333$", "\033*'<CL>", "\r\n", "\f",
        "15:\033g\033l<XC>||15:\033A\004<YF>", ""},
       2, 8, 24, 180, 180},
      {65,
       {"\033*t<R>R", "", "\033*r1A", "\033*rB", "\033*b<W>W", "", "\f",
        "300:\033*p<X>x||300:\033*p<Y>Y", "\033E"},
       2, 8, 1, 150, 150},
      {103,
       {"\033*t<R>R\033*r<U1>U<T>", "", "\033*r1A", "\033*rB", "\033*b<W><S>", "", "\f",
        "720:\033&a<X>h||720:<Y>V", "\033E"},
       16, 8, 1, 180, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    const PrinterDescription* d = find_printer_description(c.id);
    ASSERT_NE(d, nullptr);
    for (int s = 0; s < 9; ++s) EXPECT_EQ(d->strings[s], c.strings[s]) << "s" << s;
    EXPECT_EQ(d->colours, c.colours);
    EXPECT_EQ(d->dots_per_byte, c.dots);
    EXPECT_EQ(d->pins, c.pins);
    EXPECT_EQ(d->h_dpi, c.h_dpi);
    EXPECT_EQ(d->v_dpi, c.v_dpi);
    EXPECT_EQ(d->reverse + d->shift + d->or_mask + d->add + d->double_byte, 0);
  }
  // Strings may hold NUL bytes (set 12: ESC * NUL <CL>).
  EXPECT_EQ(find_printer_description(94)->strings[S_ROW_HEAD], "\033*\0<CL>"sv);
}

// A malformed data file stops the generator with its line number.
class PrinterTableGenerator : public print_test::InTempDir {};

// Runs the generator as a separate program, first on bad string sets ahead of good models, then on
// the whole file with one model row spoiled or dropped.
TEST_F(PrinterTableGenerator, AMalformedRowNamesItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::string good_models = [] {
    std::ifstream in(QUILLFIN_SOURCE_DIR "/data/printers.txt");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.substr(all.find("\nmodels\n") + 1);
  }();
  // The bad text heads the input, so its lines count from 1 and the repeated set is reported at
  // ":2:". In the length case the 25 digits alone pass the limit of 24.
  const Case cases[] = {
      {"set 1 s4 ESC K<CL>\nset 1 s6 FF\n", ":2: set 1 is given twice"},
      {"set 1 s5 CR s4 ESC\n", ":1: string s4 out of order"},
      {"set 1 ESC K\n", ":1: \"ESC\" before the first string label"},
      {"set 1 s4 ESC 0123456789012345678901234\n", ":1: string s4 is longer than 24 bytes"},
      {"    s4 FF\n", ":1: continuation line without a set"},
  };
  const std::string dir = dir_.string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string in = dir + "/printers_bad.txt", out = dir + "/printers_bad.cpp",
                err = dir + "/printers_bad.err";
    // The temporary stream is closed at the end of this statement, so the generator sees the
    // complete file.
    std::ofstream(in) << c.text << good_models;
    std::string cmd = std::string(PRINTER_TABLE_GEN) + " " + in + " " + out + " " + out + ".h 2>" + err;
    // A shell that cannot start the program also gives a non-zero result, so the message check
    // below is what shows that the generator itself refused the input.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream e(err);
    std::string message((std::istreambuf_iterator<char>(e)), {});
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }

  // Broken model rows in the real file: the message names the row's line.
  std::ifstream whole(QUILLFIN_SOURCE_DIR "/data/printers.txt");
  std::vector<std::string> lines;
  for (std::string l; std::getline(whole, l);) lines.push_back(l);
  // Finds the index of the first line with this start. With no match the test is marked failed,
  // and 0 keeps the later indexing in range.
  auto line_of = [&](std::string_view start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with(start)) return i;
    ADD_FAILURE() << "no line " << start;
    return std::size_t{0};
  };
  struct RowCase {
    const char* row;       // the row to change, by its start
    std::string replaced;  // its new text ("" drops it)
    const char* message;
  };
  // The row normally reads 52 30 8 8 60 72 after the name. Id 51 counts as used twice because
  // position 45 already has it.
  const RowCase rows[] = {
      {" 46 Epson MX-80", " 46 Epson MX-80                 52  30    9    8     60    72",
       "dots per byte 9 is outside 6..8"},
      {" 46 Epson MX-80", " 46 Epson MX-80                 52  30    8    5     60    72",
       "pins must be 1, 6, 7, 8, 16 or 24"},
      {" 46 Epson MX-80", " 46 Epson MX-80                 52  99    8    8     60    72",
       "set 99 is not defined"},
      {" 46 Epson MX-80", " 46 Epson MX-80                 51  30    8    8     60    72",
       "id 51 is used twice"},
      {" 46 Epson MX-80", " 46 Epson MX-80                 52  30    8    8     60    72  bold 3",
       "unknown transform field \"bold\""},
      {" 46 Epson MX-80", " 46 Epson MX-80                 52  30    8    8     60", "expected id, set"},
      {" 46 Epson MX-80", "", "position 47 where 46 was expected"},
  };
  for (const RowCase& c : rows) {
    SCOPED_TRACE(c.replaced);
    std::vector<std::string> copy = lines;
    std::size_t at = line_of(c.row);
    // Dropping the row moves its successor, position 47, up to the same index, so the expected
    // line is the same whether the row is changed or dropped.
    std::size_t reported = at;
    if (c.replaced.empty()) copy.erase(copy.begin() + static_cast<long>(at));
    else copy[at] = c.replaced;
    std::string in = dir + "/printers_row.txt", out = dir + "/printers_row.cpp",
                err = dir + "/printers_row.err";
    {
      std::ofstream f(in);
      for (const std::string& l : copy) f << l << "\n";
    }
    std::string cmd = std::string(PRINTER_TABLE_GEN) + " " + in + " " + out + " " + out + ".h 2>" + err;
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream e(err);
    std::string message((std::istreambuf_iterator<char>(e)), {});
    // Indexes count from 0, reported lines from 1. The colons on both sides make the whole number
    // match, so 12 is not found in 112.
    EXPECT_NE(message.find(":" + std::to_string(reported + 1) + ": " + c.message), std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace print
