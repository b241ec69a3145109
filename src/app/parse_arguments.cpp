#include "parse_arguments.h"

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>

#include "quillfin_version.h"

namespace app {

namespace {

// "quillfin 1.0.0"
std::string version_line(const std::string& program) { return program + " " + QUILLFIN_VERSION; }

// The message in one line, whatever it holds.
std::string one_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The help's width: its lines fit a terminal of 80 columns.
constexpr std::size_t HELP_WIDTH = 79;

// The text in lines of at most width characters, broken between words
// (a longer word stands alone), starting at column indent and the lines
// after the first indented to it; each line of the text is a paragraph of
// its own.
std::string wrap_words(const std::string& text, std::size_t width, std::size_t indent) {
  std::string out;
  std::size_t column = indent;
  bool line_start = true;
  auto new_line = [&] {
    out += '\n';
    out.append(indent, ' ');
    column = indent;
    line_start = true;
  };
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\n') {
      new_line();
      ++at;
      continue;
    }
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::size_t length = end - at;
    if (!line_start && column + 1 + length > width) new_line();
    if (!line_start) {
      out += ' ';
      ++column;
    }
    out.append(text, at, length);
    column += length;
    line_start = false;
    at = end;
  }
  return out;
}

// The help's layout: "-h, --help", an option's value by the name its manual
// page gives it, "(required)" in the words where it is, and every line
// within HELP_WIDTH, broken between words.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() {
    label("SUBCOMMAND", "COMMAND");
    column_width(26);
  }
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    std::string names = CLI::Formatter::make_option_name(option, positional);
    for (std::size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
      names.insert(at + 1, " ");
    return names;
  }
  // The library adds the checks' own descriptions to the value's name
  // after a colon ("FILE:FILE"); the name is what comes before.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size() == 0) return {};
    const std::string type = option->get_type_name();
    return " " + type.substr(0, type.find(':'));
  }
  std::string make_option_desc(const CLI::Option* option) const override {
    return option->get_description() + (option->get_required() ? " (required)" : "");
  }
  std::string make_option(const CLI::Option* option, bool positional) const override {
    return entry(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
  }
  std::string make_subcommand(const CLI::App* command) const override {
    return entry(command->get_display_name(true), command->get_description());
  }
  std::string make_description(const CLI::App* app) const override {
    return wrap_words(CLI::Formatter::make_description(app), HELP_WIDTH, 0);
  }
  std::string make_footer(const CLI::App* app) const override {
    return wrap_words(CLI::Formatter::make_footer(app), HELP_WIDTH, 0);
  }

 private:
  // "  --png FILE   the image file to write", the description in its column.
  std::string entry(const std::string& name, const std::string& description) const {
    const std::size_t column = get_column_width();
    std::string out = "  " + name;
    if (out.size() >= column) {
      out += '\n';
      out.append(column, ' ');
    } else {
      out.append(column - out.size(), ' ');
    }
    return out + wrap_words(description, HELP_WIDTH, column) + "\n";
  }
};

// The option the error is about, by the name that leads its message
// ("--year: ..."), in the app or the command that was given.
const CLI::Option* option_of_error(const CLI::App& app, const std::string& message) {
  std::vector<const CLI::App*> apps{&app};
  for (const CLI::App* command : app.get_subcommands()) apps.push_back(command);
  const CLI::Option* found = nullptr;
  for (const CLI::App* a : apps)
    for (const CLI::Option* option : a->get_options()) {
      const std::string name = option->get_name();
      if (!name.empty() && message.rfind(name, 0) == 0 &&
          (message.size() == name.size() || message[name.size()] == ':' || message[name.size()] == ' ') &&
          (found == nullptr || name.size() > found->get_name().size()))
        found = option;
    }
  return found;
}

// "--png FILE"
std::string option_synopsis(const CLI::Option& option) {
  return option.get_name() + HelpFormatter().make_option_opts(&option);
}

// The command line's fault in our words, without the hint to --help.
std::string error_text(const CLI::App& app, const CLI::ParseError& error) {
  const std::string message = error.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // The first word not understood, where the library lists them from the
    // last. A command given takes the words after it.
    std::vector<std::string> extras = app.remaining();
    for (const CLI::App* command : app.get_subcommands())
      if (extras.empty()) extras = command->remaining();
    if (extras.empty()) return message;
    const std::string& word = extras.front();
    if (word.size() > 1 && word[0] == '-') return word + " is not an option";
    if (app.get_subcommands().empty() && !app.get_subcommands({}).empty()) return "\"" + word + "\" is not a command";
    return "\"" + word + "\" is neither an option nor the value of one";
  }
  const CLI::Option* option = option_of_error(app, message);
  if (option == nullptr) return message;
  const std::string name = option->get_name();
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    // Our own checks say what the option takes after the colon.
    return name + message.substr(message.find(':') + 1);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return name + " is required: " + option_synopsis(*option);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (option->get_type_size() == 0) return name + " takes no value";
    if (message.find("missing") != std::string::npos) return name + " needs its value: " + option_synopsis(*option);
    return name + " may be given once";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr)
    return name + " cannot take that value: " + option_synopsis(*option);
  return message;
}

}  // namespace

void tell_error(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), one_line(message).c_str());
}

bool parse_number(std::string_view text, bool sign_allowed, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (sign_allowed && first != last && (*first == '+' || *first == '-')) ++first;
  if (first == last) return false;
  for (const char* c = first; c != last; ++c)
    if (*c < '0' || *c > '9') return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last) return false;  // too large
  value = text[0] == '-' ? -v : v;
  return true;
}

std::string word_list(const std::vector<std::string>& words, const char* last_joint, const char* joint) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? last_joint : joint;
    list += words[i];
  }
  return list;
}

CLI::Validator takes(std::string what, std::function<bool(const std::string&)> accepts) {
  return CLI::Validator(
      [what = std::move(what), accepts = std::move(accepts)](std::string& value) {
        if (accepts(value)) return std::string();
        return "takes " + what + ", not " + (value.empty() ? std::string("an empty value") : "\"" + value + "\"");
      },
      "");
}

CLI::Validator takes_number_in(std::string what, int low, int high) {
  return takes(what + " from " + std::to_string(low) + " to " + std::to_string(high), [low, high](const std::string& v) {
    int n = 0;
    return parse_number(v, low < 0, n) && n >= low && n <= high;
  });
}

CLI::Validator takes_one_of(std::vector<std::string> words) {
  return takes(word_list(words), [words](const std::string& v) {
    for (const std::string& w : words)
      if (v == w) return true;
    return false;
  });
}

CLI::Validator takes_not_empty(std::string what) {
  return takes(std::move(what), [](const std::string& v) { return !v.empty(); });
}

void set_up_help(CLI::App& app, bool with_version) {
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_help_flag("-h,--help", "print this help and exit");
  if (with_version) app.set_version_flag("--version", version_line(app.get_name()), "print the version and exit");
  for (CLI::App* command : app.get_subcommands({})) {
    command->group("Commands");
    set_up_help(*command, false);
  }
}

std::optional<int> parse_arguments(CLI::App& app, int argc, char** argv) {
  // The help or the version on standard output; one that cannot be written
  // (a full disk, a closed output, past the file size limit) is told.
  const auto answer = [&](const std::string& text, const char* what) {
    // Past the file size limit (ulimit -f) the write would end the program
    // by SIGXFSZ's default: ignored while it is made, the write fails as on
    // a full disk.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const bool ignored = ::sigaction(SIGXFSZ, &ignore, &before) == 0;
    std::cout << text << std::flush;
    if (ignored) ::sigaction(SIGXFSZ, &before, nullptr);
    if (std::cout) return 0;
    tell_error(app.get_name(), std::string("cannot write the ") + what);
    return 1;
  };
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    return answer(app.help(), "help");
  } catch (const CLI::CallForAllHelp&) {
    return answer(app.help("", CLI::AppFormatMode::All), "help");
  } catch (const CLI::CallForVersion& version) {
    return answer(std::string(version.what()) + "\n", "version");
  } catch (const CLI::ParseError& e) {
    // A command's own options are listed by its own help.
    std::string help = app.get_name();
    for (const CLI::App* command : app.get_subcommands()) help += " " + command->get_name();
    tell_error(app.get_name(), error_text(app, e) + " (" + help + " --help lists the options)");
    return EXIT_BAD_ARGUMENTS;
  }
}

}  // namespace app
