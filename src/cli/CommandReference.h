#pragma once
// What vxsp's command line is, read from the CLI11 definitions that parse it
// (the same ones `--help` prints), and the texts made from it: the bash and
// zsh completion scripts (`vxsp completion bash|zsh`) and the manual page
// (`vxsp man`). An option added to a command appears in all three unasked.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"

namespace vx::cli {

struct OptionReference {
  std::vector<std::string> names;    // "-o", "--output"
  std::string valueName;             // "TEXT", "jsp|js"; empty for a flag
  std::vector<std::string> choices;  // the values it takes, when it names them
  std::string description;
};

struct ArgumentReference {
  std::string name;  // "PAGE"
  std::vector<std::string> choices;
  std::string description;
  bool required = false;
  bool repeated = false;  // takes any number
};

struct CommandReference {
  std::string name;
  std::string description;
  std::vector<OptionReference> options;
  std::vector<ArgumentReference> arguments;
};

struct ToolReference {
  std::string name;
  std::string description;
  std::string footer;  // what --help prints after the subcommands
  std::vector<OptionReference> options;
  std::vector<CommandReference> commands;
};

// Reads the application's subcommands, options and arguments.
ToolReference describeTool(const CLI::App& app);

std::string bashCompletion(const ToolReference& tool);
std::string zshCompletion(const ToolReference& tool);
// The manual page in roff (man -l reads it), section 1.
std::string manPage(const ToolReference& tool, const std::string& version);

// vxsp completion bash|zsh and vxsp man: both read `app` once it is complete.
Command addCompletionCommand(CLI::App& app);
Command addManCommand(CLI::App& app, std::string version);

}  // namespace vx::cli
