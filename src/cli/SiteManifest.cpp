/*
 * Keeps the build's record of written outputs as a JSON file in the output folder. read loads it
 * into entries_ and keeps a copy in read_. Callers change entries_ through record and forget, and
 * write puts the record back only when entries_ no longer equals that copy. A record of another
 * format, or one that does not parse, reads as empty with a problem.
 */
#include "cli/SiteManifest.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"

namespace vx::cli {
namespace {

constexpr int kFormat = 1;  // the record's layout; another one is read as no record

std::string pathIn(const std::string& outDir) {
  return (std::filesystem::path(outDir) / std::string(SiteManifest::kFileName)).string();
}

}  // namespace

SiteManifest SiteManifest::read(const std::string& outDir, std::string& problem) {
  SiteManifest manifest;
  const std::string path = pathIn(outDir);
  std::ifstream in(path, std::ios::binary);
  // A missing record, or an output folder path with a non-folder on the way (ENOTDIR), is a first
  // build: an empty record and no problem.
  if (!in) {
    if (errno != ENOENT && errno != ENOTDIR) problem = "cannot read " + quotedPath(path) + ": " + std::strerror(errno);
    return manifest;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json record = nlohmann::json::parse(text.str());
    // Missing keys (at) and wrong types (get) throw too, so one entry that does not fit drops the
    // whole record.
    if (record.at("format").get<int>() != kFormat) throw std::runtime_error("another layout");
    for (const auto& [output, entry] : record.at("outputs").items()) {
      const nlohmann::json& stamp = entry.at("stamp");
      manifest.entries_[output] = Entry{entry.at("source").get<std::string>(), entry.at("key").get<std::string>(),
                                        OutputStamp{stamp.at(0).get<std::uint64_t>(), stamp.at(1).get<std::int64_t>(),
                                                    stamp.at(2).get<std::int64_t>(), stamp.at(3).get<std::uint64_t>()}};
    }
  } catch (const std::exception&) {
    manifest.entries_.clear();
    problem = "the record of built pages " + quotedPath(path) +
              " does not read; every page is written anew and no earlier output is removed";
  }
  // After a failed read this copy is empty, so write sends out any record that has gained an entry
  // since.
  manifest.read_ = manifest.entries_;
  return manifest;
}

const SiteManifest::Entry* SiteManifest::find(const std::string& relative) const {
  const auto found = entries_.find(relative);
  return found == entries_.end() ? nullptr : &found->second;
}

bool SiteManifest::write(const std::string& outDir, std::string& error) {
  if (entries_ == read_) return true;
  nlohmann::json outputs = nlohmann::json::object();
  for (const auto& [output, entry] : entries_) {
    outputs[output] = {{"source", entry.source},
                       {"key", entry.key},
                       {"stamp", {entry.stamp.size, entry.stamp.seconds, entry.stamp.nanoseconds, entry.stamp.inode}}};
  }
  const nlohmann::json record = {{"format", kFormat}, {"outputs", outputs}};
  // A link standing in for the record is replaced, never written through.
  OutputFile out;
  if (!out.open(pathIn(outDir), error, OutputFile::Links::Replace)) return false;
  out.write(record.dump(1) + "\n");
  if (!out.commit(error)) return false;
  // The copy moves on only after a successful commit, so a failed write is tried again on the next
  // call.
  read_ = entries_;
  return true;
}

}  // namespace vx::cli
