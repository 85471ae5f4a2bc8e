// The floor for `parcelot --solve`: a program that only starts and exits,
// linked to the same libraries as parcelot (solve_bench.sh checks that), so
// that loading and relocating them is on both sides.
int main()
{
    return 0;
}
