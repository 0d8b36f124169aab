// quill-stats: the player's records as CSV or JSON; --help tells the columns.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/stats/RecordStats.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int code = quill::stats::Main(args, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
