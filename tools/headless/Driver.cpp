// Filled in with the script runner.
