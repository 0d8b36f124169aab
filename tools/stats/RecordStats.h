// quill-stats: the player's record files as tables of per-character and
// per-finger accuracy and speed, the stage table and the growth history,
// written as CSV or JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quill::stats {

struct Column {
  const char* Name;
  const char* Meaning;
};

struct Table {
  std::string Name;
  std::vector<Column> Columns;
  std::vector<std::vector<nlohmann::json>> Rows;  // numbers and texts, one per column
};

struct FileStatus {
  std::string Name;
  std::string Status;  // "loaded", "missing", "damaged", "scores cleared"
};

// Reads the record files of `folder` into the program-wide tables the way the
// program does at start (a missing or damaged file leaves its data cleared).
std::vector<FileStatus> LoadRecordFolder(const std::string& folder);

// The four tables from the loaded records: characters, fingers, stages, growth.
std::vector<Table> BuildTables();

// One table as CSV (RFC 4180): a header line of the column names, then one line per row.
std::string ToCsv(const Table& table);
// Every table (or only `only`) as one JSON object, with the folder, the handle
// name and what became of each file.
nlohmann::json ToJson(const std::vector<Table>& tables, const std::vector<FileStatus>& files,
                      const std::string& folder, const std::string& only = "");

// The folder the program beside `programDir` keeps its records in: that folder
// itself for a portable copy, else the user's data folder. Nothing is created.
std::string DefaultRecordFolder(const std::string& programDir);

// The usage text, with every table's columns.
std::string HelpText();

// The whole command line; returns the exit code.
int Main(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace quill::stats
