/*
 * Builds a ToolReference from the CLI11 definitions of the app and its subcommands, then renders
 * it as a bash completion script, a zsh completion script or a roff manual page. describeOption
 * takes each named option's names, description and value name, with any choices pulled out of a
 * validator's type name. describeCommand does the same for positional arguments. The `completion`
 * and `man` commands rebuild the reference from the app each time they run, so their output
 * follows the options defined at that moment.
 */
#include "cli/CommandReference.h"

#include <iostream>
#include <memory>
#include <string_view>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"

namespace vx::cli {
namespace {

// The values a validator such as CLI::IsMember names in its description,
// "TEXT:{jsp,js}" for one of jsp and js; none when it names none.
std::vector<std::string> choicesOf(const std::string& typeName) {
  std::vector<std::string> choices;
  const std::size_t open = typeName.find('{');
  // The closing brace is searched for only after the opening one. A type name without both braces
  // yields no choices.
  const std::size_t close = open == std::string::npos ? std::string::npos : typeName.find('}', open);
  if (close == std::string::npos) return choices;
  // For example, "TEXT:{jsp,js}" has braces at 5 and 12, which gives the list "jsp,js" and the
  // choices jsp and js. "{}" gives none.
  std::string_view list = std::string_view(typeName).substr(open + 1, close - open - 1);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    choices.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return choices;
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) {
    // The separator goes only between words, never first or last.
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

OptionReference describeOption(const CLI::Option& option) {
  OptionReference reference;
  // CLI11 keeps names without dashes, so they are added back here.
  for (const std::string& name : option.get_snames()) reference.names.push_back("-" + name);
  for (const std::string& name : option.get_lnames()) reference.names.push_back("--" + name);
  reference.description = option.get_description();
  // A flag takes no value and keeps an empty valueName. Every renderer tests that emptiness to
  // tell flags apart.
  if (option.get_items_expected_max() == 0) return reference;  // a flag
  const std::string typeName = option.get_type_name();
  reference.choices = choicesOf(typeName);
  reference.valueName =
      reference.choices.empty() ? typeName.substr(0, typeName.find_first_of(": ")) : joined(reference.choices, "|");
  // A type name that is empty, or that begins with a colon or space, shows as VALUE.
  if (reference.valueName.empty()) reference.valueName = "VALUE";
  return reference;
}

std::vector<OptionReference> optionsOf(const CLI::App& app) {
  std::vector<OptionReference> options;
  for (const CLI::Option* option : app.get_options()) {
    // Only named options are kept here; describeCommand lists positional ones as arguments.
    if (option->nonpositional()) options.push_back(describeOption(*option));
  }
  return options;
}

CommandReference describeCommand(const CLI::App& command) {
  CommandReference reference{command.get_name(), command.get_description(), optionsOf(command), {}};
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional()) continue;
    ArgumentReference argument;
    argument.name = option->get_name();
    argument.choices = choicesOf(option->get_type_name());
    argument.description = option->get_description();
    argument.required = option->get_required();
    // An argument counts as repeated when it may take more than one item, and the synopsis then
    // shows "...".
    argument.repeated = option->get_items_expected_max() > 1;
    reference.arguments.push_back(std::move(argument));
  }
  return reference;
}

// A word for a shell script in single quotes.
std::string shellQuoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A quote ends the quoted word, adds an escaped quote and reopens the word. For example,
      // it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The first clause of a description, short enough for a completion menu.
std::string shortDescription(std::string_view text) {
  // It ends at the first "; ", ": ", " (" or line break outside braces ("{"status": ...}" is one piece).
  std::size_t end = 0;
  int braces = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '{') ++braces;
    // Inside braces no separator ends the clause. The closing brace brings the count back to 0
    // before the test below.
    if (c == '}') --braces;
    if (braces > 0) continue;
    // At the last character the next one counts as a space, so a trailing ':' or ';' ends the
    // clause and is dropped.
    const char next = end + 1 < text.size() ? text[end + 1] : ' ';
    if (c == '\n' || ((c == ';' || c == ':') && next == ' ') || (c == ' ' && next == '(')) break;
  }
  std::string_view clause = text.substr(0, end);
  while (!clause.empty() && clause.back() == ' ') clause.remove_suffix(1);
  // A long clause is cut at the last space at or before character 70. With no such space, rfind
  // answers npos and the whole clause stays.
  if (clause.size() > 70) clause = clause.substr(0, clause.rfind(' ', 70));
  return std::string(clause);
}

// Text for roff: a backslash written as \e, a line starting with a dot or an
// apostrophe guarded by \&, a hyphen as \- (a minus, as options need).
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    // The \& goes before the character so that roff does not read it as a request. lineStart holds
    // only at the start and after a line feed.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string argumentSynopsis(const ArgumentReference& argument) {
  // For example, an optional, repeated PAGE shows as [PAGE...].
  std::string text = argument.name + (argument.repeated ? "..." : "");
  return argument.required ? text : "[" + text + "]";
}

}  // namespace

ToolReference describeTool(const CLI::App& app) {
  ToolReference tool{app.get_name(), app.get_description(), app.get_footer(), optionsOf(app), {}};
  // This predicate accepts every subcommand, so each gets a reference.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    tool.commands.push_back(describeCommand(*command));
  }
  return tool;
}

// Left as written: the script template reads as the script it writes.
// clang-format off
std::string bashCompletion(const ToolReference& tool) {
  std::vector<std::string> firstWords;
  for (const CommandReference& command : tool.commands) firstWords.push_back(command.name);
  // The first word may be a command name or any of the tool's own options.
  for (const OptionReference& option : tool.options) firstWords.insert(firstWords.end(), option.names.begin(), option.names.end());

  // The script takes the first word before the cursor that does not start with '-' as the command.
  // An empty command means the first word is still being completed.
  std::string out = "# bash completion for " + tool.name + ", made by `" + tool.name +
                    " completion bash` from its command definitions.\n"
                    "# Load it with: source <(" + tool.name + " completion bash)\n"
                    "_" + tool.name + "() {\n"
                    "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                    "  local command=\"\" i\n"
                    "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
                    "    case \"${COMP_WORDS[i]}\" in\n"
                    "      -*) ;;\n"
                    "      *) command=\"${COMP_WORDS[i]}\"; break ;;\n"
                    "    esac\n"
                    "  done\n"
                    "  COMPREPLY=()\n"
                    "  case \"$command\" in\n"
                    "    \"\")\n"
                    "      COMPREPLY=($(compgen -W " + shellQuoted(joined(firstWords, " ")) + " -- \"$cur\"))\n"
                    "      ;;\n";
  for (const CommandReference& command : tool.commands) {
    std::vector<std::string> optionWords;
    std::string valueCases;
    std::vector<std::string> takesFreeValue;
    for (const OptionReference& option : command.options) {
      optionWords.insert(optionWords.end(), option.names.begin(), option.names.end());
      // A flag takes no value, so it only adds its names to the option words.
      if (option.valueName.empty()) continue;
      if (option.choices.empty()) {
        takesFreeValue.insert(takesFreeValue.end(), option.names.begin(), option.names.end());
      } else {
        // When the previous word is this option, its choices are offered and the function returns,
        // so the value does not fall into option completion.
        valueCases += "        " + joined(option.names, "|") + ") COMPREPLY=($(compgen -W " +
                      shellQuoted(joined(option.choices, " ")) + " -- \"$cur\")); return ;;\n";
      }
    }
    // A value that names no choices is a file, a folder or a number: the
    // shell's own completion (complete -o default) offers files.
    if (!takesFreeValue.empty()) valueCases += "        " + joined(takesFreeValue, "|") + ") return ;;\n";
    std::string argumentWords;
    for (const ArgumentReference& argument : command.arguments) {
      // The last argument that lists choices supplies the argument words.
      if (!argument.choices.empty()) argumentWords = joined(argument.choices, " ");
    }
    out += "    " + command.name + ")\n";
    if (!valueCases.empty()) out += "      case \"$prev\" in\n" + valueCases + "      esac\n";
    out += "      if [[ \"$cur\" == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W " + shellQuoted(joined(optionWords, " ")) + " -- \"$cur\"))\n";
    // With no argument choices there is no else branch, and complete -o default then offers file
    // names.
    if (!argumentWords.empty()) {
      out += "      else\n"
             "        COMPREPLY=($(compgen -W " + shellQuoted(argumentWords) + " -- \"$cur\"))\n";
    }
    out += "      fi\n"
           "      ;;\n";
  }
  out += "  esac\n"
         "}\n"
         "complete -o default -F _" + tool.name + " " + tool.name + "\n";
  return out;
}
// clang-format on

// Left as written: the script template reads as the script it writes.
// clang-format off
std::string zshCompletion(const ToolReference& tool) {
  // In an _arguments option description the text stands in brackets and the
  // message after a colon: both lose what would end them.
  const auto bracketedText = [](std::string_view text) {
    // Each description is shortened first, then escaped for its place inside the single-quoted
    // _arguments word.
    std::string out;
    for (const char c : shortDescription(text)) {
      if (c == '\'') {
        // The quote leaves the single-quoted word and reopens it.
        out += "'\\''";  // out of the single-quoted word and back
        continue;
      }
      // A backslash keeps these characters from ending the bracketed text or the message.
      if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  };
  // The #compdef line lets zsh autoload the file from $fpath as the completion for the tool.
  std::string out = "#compdef " + tool.name + "\n"
                    "# zsh completion for " + tool.name + ", made by `" + tool.name +
                    " completion zsh` from its command definitions.\n"
                    "# Put it on $fpath as _" + tool.name + ", or load it with: source <(" + tool.name +
                    " completion zsh)\n"
                    "_" + tool.name + "() {\n"
                    "  local -a commands\n"
                    "  commands=(\n";
  for (const CommandReference& command : tool.commands) {
    out += "    " + shellQuoted(command.name + ":" + shortDescription(command.description)) + "\n";
  }
  // CURRENT == 2 is the command word. After that, words is shifted and CURRENT lowered so that
  // _arguments sees the command as the first word.
  out += "  )\n"
         "  if (( CURRENT == 2 )); then\n"
         "    _describe -t commands " + shellQuoted(tool.name + " command") + " commands\n"
         "    return\n"
         "  fi\n"
         "  local command=${words[2]}\n"
         "  shift words\n"
         "  (( CURRENT-- ))\n"
         "  case $command in\n";
  for (const CommandReference& command : tool.commands) {
    out += "    " + command.name + ")\n"
           "      _arguments -s";
    for (const OptionReference& option : command.options) {
      std::string optionLine;
      if (option.names.size() > 1) {
        // The quotes around the braces close and reopen the outer single-quoted word. This leaves
        // {-o,--output} unquoted for brace expansion, while the parenthesised list keeps the names
        // from being offered twice.
        optionLine = "(" + joined(option.names, " ") + ")'{" + joined(option.names, ",") + "}'";
      } else {
        optionLine = option.names.front();
      }
      optionLine += "[" + bracketedText(option.description) + "]";
      if (!option.valueName.empty()) {
        // The form is ":message:action". Values with no choices complete as files; values with
        // choices complete from a parenthesised list.
        optionLine += ":" + bracketedText(option.valueName) + ":" +
                (option.choices.empty() ? std::string("_files") : "(" + joined(option.choices, " ") + ")");
      }
      out += " \\\n        '" + optionLine + "'";
    }
    for (const ArgumentReference& argument : command.arguments) {
      const std::string action =
          argument.choices.empty() ? std::string("_files") : "(" + joined(argument.choices, " ") + ")";
      // A leading "*" lets the argument repeat.
      out += " \\\n        '" + std::string(argument.repeated ? "*" : "") + ":" + bracketedText(argument.name) + ":" +
             action + "'";
    }
    out += "\n      ;;\n";
  }
  out += "  esac\n"
         "}\n"
         "if [[ $zsh_eval_context[-1] == loadautofunc ]]; then\n"
         "  _" + tool.name + " \"$@\"\n"
         "else\n"
         "  compdef _" + tool.name + " " + tool.name + "\n"
         "fi\n";
  return out;
}
// clang-format on

std::string manPage(const ToolReference& tool, const std::string& version) {
  // Each option becomes a .TP paragraph: names in bold (\fB), then the value in italics (\fI),
  // back to roman with \fR.
  const auto optionLine = [](const OptionReference& option) {
    std::string line = ".TP\n";
    for (std::size_t i = 0; i < option.names.size(); ++i) {
      line += (i == 0 ? "\\fB" : ", \\fB") + roff(option.names[i]) + "\\fR";
    }
    if (!option.valueName.empty()) line += " \\fI" + roff(option.valueName) + "\\fR";
    return line + "\n" + roff(option.description) + "\n";
  };
  std::string upper;
  // Only ASCII letters are upper-cased for the .TH title.
  for (const char c : tool.name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // The .TH fields are title, section 1, an empty date, the source (name and version) and the
  // manual's name.
  std::string out = ".TH " + upper + " 1 \"\" \"" + roff(tool.name + " " + version) +
                    "\" \"User Commands\"\n"
                    ".SH NAME\n" +
                    roff(tool.name) + " \\- " + roff(shortDescription(tool.description)) +
                    "\n"
                    ".SH SYNOPSIS\n"
                    ".B " +
                    roff(tool.name) +
                    "\n"
                    ".I COMMAND\n"
                    "[\\fIOPTIONS\\fR] [\\fIARGUMENTS\\fR]\n"
                    ".SH DESCRIPTION\n" +
                    roff(tool.description) +
                    "\n"
                    ".SH OPTIONS\n";
  for (const OptionReference& option : tool.options) out += optionLine(option);
  out += ".SH COMMANDS\n";
  for (const CommandReference& command : tool.commands) {
    std::string synopsis = tool.name + " " + command.name + " [OPTIONS]";
    for (const ArgumentReference& argument : command.arguments) synopsis += " " + argumentSynopsis(argument);
    out += ".SS \"" + roff(synopsis) + "\"\n" + roff(command.description) + "\n";
    for (const ArgumentReference& argument : command.arguments) {
      out += ".TP\n\\fI" + roff(argument.name) + "\\fR\n" + roff(argument.description) + "\n";
    }
    for (const OptionReference& option : command.options) out += optionLine(option);
  }
  // The footer becomes the EXIT STATUS section, but only when it is not empty.
  if (!tool.footer.empty()) out += ".SH EXIT STATUS\n" + roff(tool.footer) + "\n";
  return out;
}

Command addCompletionCommand(CLI::App& app) {
  // CLI11 writes the parsed value into this string after the function returns, so it lives in a
  // shared_ptr that the run lambda holds.
  auto shell = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "completion", "Print the shell completion script for bash or zsh: source <(vxsp completion bash)");
  command->add_option("SHELL", *shell, "The shell: bash or zsh")
      ->required()
      ->transform(CLI::IsMember({"bash", "zsh"}, CLI::ignore_case));
  // The lambda holds `app` by reference, so the app must outlive the returned Command. The
  // reference is built when the command runs.
  return {command, [&app, shell] {
            const ToolReference tool = describeTool(app);
            std::string error;
            // Any shell other than exactly "zsh" gets the bash script.
            if (!writeOutput("", *shell == "zsh" ? zshCompletion(tool) : bashCompletion(tool), error)) {
              return usageError(error);
            }
            return kExitOk;
          }};
}

Command addManCommand(CLI::App& app, std::string version) {
  auto output = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("man",
                                         "Print the manual page in roff, made from the same definitions as --help: "
                                         "vxsp man | man -l -");
  command->add_option("-o,--output", *output,
                      "Write to this file (whole or not at all; '-' is standard output), e.g. vxsp.1");
  // version is moved into the lambda because it is needed only when the command runs.
  return {command, [&app, output, version = std::move(version)] {
            std::string error;
            if (!writeOutput(*output, manPage(describeTool(app), version), error)) return usageError(error);
            return kExitOk;
          }};
}

}  // namespace vx::cli
