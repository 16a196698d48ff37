// vxsp completion bash|zsh and vxsp man: each is made from the command
// definitions, so each must name every subcommand and every option that
// `vxsp --help` and `vxsp SUBCOMMAND --help` list (read here from that help,
// not from the code that makes the scripts).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

struct Shell {
  int exitCode = -1;
  std::string out;  // standard output and error
};

// Runs a command line through /bin/sh; its output and error are collected.
Shell runShell(const std::string& command) {
  Shell result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool onPath(const std::string& program) { return runShell("command -v " + program + " >/dev/null").exitCode == 0; }

// The first words of the lines of one section of CLI11's help ("Options:",
// "Subcommands:"), each option's names split ("-o,--output" gives two).
std::vector<std::string> helpSection(const std::string& help, const std::string& heading) {
  std::vector<std::string> words;
  std::istringstream lines(help);
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != ' ') {
      inSection = line == heading;
      continue;
    }
    if (!inSection || line.size() < 3 || line[2] == ' ') continue;
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    std::istringstream names(first);
    std::string name;
    while (std::getline(names, name, ',')) words.push_back(name);
  }
  return words;
}

// Every subcommand with its options, as the help lists them.
std::map<std::string, std::vector<std::string>> commandsFromHelp() {
  std::map<std::string, std::vector<std::string>> commands;
  const RunResult top = runVxsp({"--help"});
  for (const std::string& name : helpSection(top.out, "Subcommands:")) {
    commands[name] = helpSection(runVxsp({name, "--help"}).out, "Options:");
  }
  return commands;
}

TEST(CliCompletion, BashCompletesEverySubcommandAndItsOptions) {
  if (!onPath("bash")) GTEST_SKIP() << "no bash";
  const auto commands = commandsFromHelp();
  ASSERT_GE(commands.size(), 12u);  // the help itself was read
  ScratchDir scratch;
  const RunResult script = runVxsp({"completion", "bash"});
  ASSERT_EQ(script.exitCode, 0) << script.err;
  const fs::path file = scratch.path() / "vxsp.bash";
  std::ofstream(file) << script.out;
  const Shell syntax = runShell("bash -n '" + file.string() + "'");
  EXPECT_EQ(syntax.exitCode, 0) << syntax.out;

  // What the completion function offers for the words typed so far.
  const auto offered = [&file](const std::string& words, int current) {
    const Shell r = runShell("bash -c 'source \"" + file.string() + "\"; COMP_WORDS=(" + words + "); COMP_CWORD=" +
                             std::to_string(current) + "; _vxsp; printf \"%s\\n\" \"${COMPREPLY[@]}\"'");
    std::set<std::string> words_;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) words_.insert(line);
    return words_;
  };
  const std::set<std::string> first = offered("vxsp \"\"", 1);
  for (const auto& [name, options] : commands) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(first.contains(name));
    const std::set<std::string> optionWords = offered("vxsp " + name + " -", 2);
    for (const std::string& option : options) EXPECT_TRUE(optionWords.contains(option)) << option;
  }
  EXPECT_EQ(offered("vxsp ch", 1), std::set<std::string>{"check"});
  EXPECT_EQ(offered("vxsp check --target \"\"", 3), (std::set<std::string>{"jsp", "js", "both"}));
  EXPECT_EQ(offered("vxsp completion \"\"", 2), (std::set<std::string>{"bash", "zsh"}));
}

TEST(CliCompletion, ZshScriptNamesEverySubcommandAndOption) {
  const auto commands = commandsFromHelp();
  const RunResult script = runVxsp({"completion", "zsh"});
  ASSERT_EQ(script.exitCode, 0) << script.err;
  EXPECT_EQ(script.out.rfind("#compdef vxsp\n", 0), 0u);
  for (const auto& [name, options] : commands) {
    SCOPED_TRACE(name);
    const std::size_t entry = script.out.find("\n    '" + name + ":");
    const std::size_t branch = script.out.find("\n    " + name + ")\n");
    ASSERT_NE(entry, std::string::npos);
    ASSERT_NE(branch, std::string::npos);
    const std::size_t end = script.out.find(";;", branch);
    const std::string optionLines = script.out.substr(branch, end - branch);
    for (const std::string& option : options) {
      // "--json[" alone, or "{-o,--output}" for an option of two names.
      const bool named = optionLines.find("'" + option + "[") != std::string::npos ||
                         optionLines.find("{" + option + ",") != std::string::npos ||
                         optionLines.find("," + option + "}") != std::string::npos;
      EXPECT_TRUE(named) << option;
    }
  }
  if (onPath("zsh")) {
    ScratchDir scratch;
    std::ofstream(scratch.path() / "_vxsp") << script.out;
    const Shell syntax = runShell("zsh -n '" + (scratch.path() / "_vxsp").string() + "'");
    EXPECT_EQ(syntax.exitCode, 0) << syntax.out;
  }
}

TEST(CliCompletion, ManPageHasEverySubcommandAndOption) {
  const auto commands = commandsFromHelp();
  ScratchDir scratch;
  const fs::path page = scratch.path() / "vxsp.1";
  const RunResult written = runVxsp({"man", "-o", page.string()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const std::string roff = readFile(page);
  EXPECT_EQ(roff.rfind(".TH VXSP 1 ", 0), 0u) << roff.substr(0, 80);
  for (const auto& [name, options] : commands) {
    SCOPED_TRACE(name);
    const std::size_t section = roff.find(".SS \"vxsp " + name + " [OPTIONS]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t next = roff.find(".SS", section + 1);
    const std::string text = roff.substr(section, next - section);
    for (std::string option : options) {
      // roff writes each hyphen as \-.
      for (std::size_t at = 0; (at = option.find('-', at)) != std::string::npos; at += 2) option.insert(at, "\\");
      EXPECT_NE(text.find("\\fB" + option + "\\fR"), std::string::npos) << option;
    }
  }
  EXPECT_NE(roff.find(".SH EXIT STATUS"), std::string::npos);
  if (onPath("groff")) {
    // groff with every warning on: the page has no roff mistakes.
    const Shell check = runShell("groff -man -ww -z '" + page.string() + "'");
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "");
  }
  if (onPath("man")) {
    const Shell shown = runShell("MANWIDTH=100 man -l '" + page.string() + "'");
    EXPECT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_NE(shown.out.find("vxsp check [OPTIONS] PAGE..."), std::string::npos) << shown.out;
  }
}

}  // namespace
