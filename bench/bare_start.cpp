// The floor of the command-line benchmarks: a program that only starts and
// exits, linked to the libraries parcelot is linked to (see CMakeLists.txt),
// so that the dynamic linker loads and relocates the same ones.
int main()
{
    return 0;
}
