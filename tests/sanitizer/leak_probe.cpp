// Leaks one block on purpose, from a function that tests/sanitizer/lsan.supp
// names. Under the leak checker it passes only when the suppressions file the
// presets name was found and read; without the file the leak is reported.
#include <cstdlib>

void* volatile kept;

// Keeps its own frame on the leak's stack: not inlined, and the store after
// the call rules out a tail call.
extern "C" __attribute__((noinline)) void ParcelotLeakProbe()
{
    kept = std::malloc(32);
}

int main()
{
    ParcelotLeakProbe();
    kept = nullptr;
    return 0;
}
