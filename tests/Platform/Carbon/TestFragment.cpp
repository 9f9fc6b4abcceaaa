// Loaded by the code-fragment tests.
extern "C" __attribute__((visibility("default"))) int CarbonTestFragmentAnswer() { return 42; }
