// quill-headless: the program's core on the headless platform, driven by a script.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tools/headless/Driver.h"

// Exit codes: 0 for help or a script that ran through, 1 for a script line that failed, 2 for bad
// arguments or an unreadable script.
int main(int argc, char** argv) {
  std::string dir = ".";
  std::string dataHome;
  bool readOnly = false;
  std::optional<uint32_t> seed;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(quill::kDriverHelp, stdout);
      return 0;
    }
    if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--data-home" && i + 1 < argc) {
      dataHome = argv[++i];
    } else if (a == "--read-only") {
      readOnly = true;
    } else if (a == "--seed" && i + 1 < argc) {
      // Text that does not start with a number parses as 0, which is still a set seed, unlike
      // leaving the option out.
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (scriptPath.empty()) {
      scriptPath = a;
    } else {
      std::fprintf(stderr, "quill-headless: unexpected argument '%s'\n", a.c_str());
      return 2;
    }
  }
  if (scriptPath.empty()) {
    std::fputs(quill::kDriverHelp, stderr);
    return 2;
  }
  quill::Driver driver(dir, seed);
  // Both platform settings go in between construction and Start, so the main window is created
  // with them in place.
  driver.Platform.ProgramDirWritable = !readOnly;
  driver.Platform.DataHome = dataHome;
  driver.Start();
  std::string error;
  if (scriptPath == "-") {
    std::string line;
    int n = 0;
    // Closed is tested before reading, so no further line is taken from the input once the window
    // has closed. Each line runs before the next is read.
    while (!driver.Closed() && std::getline(std::cin, line)) {
      ++n;
      if (!driver.Run(line, error)) {
        std::fprintf(stderr, "quill-headless: line %d: %s\n", n, error.c_str());
        return 1;
      }
    }
    return 0;
  }
  std::ifstream in(scriptPath);
  if (!in) {
    std::fprintf(stderr, "quill-headless: cannot read %s\n", scriptPath.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The error text from RunScript already names the bad line, so no line number is added here as
  // in the loop above.
  if (!driver.RunScript(ss.str(), error)) {
    std::fprintf(stderr, "quill-headless: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
