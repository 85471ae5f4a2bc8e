# Sourced by the start benchmarks, which set a program against its floor.
# The machines are shared and drift: the two are started in turn, which one
# goes first alternating, and each start is set against the one beside it.

# in_turn RUNS A B: runs the caller's shell functions start_A and start_B
# RUNS times each and prints a line "A i OUTPUT" or "B i OUTPUT" a start.
in_turn() {
    local runs=$1 a=$2 b=$3 i
    for i in $(seq "$runs"); do
        if (( i % 2 )); then
            echo "$a $i $("start_$a")"; echo "$b $i $("start_$b")"
        else
            echo "$b $i $("start_$b")"; echo "$a $i $("start_$a")"
        fi
    done
}

# An awk function, for the start of an awk program: median(list, n) of
# list[1..n].
median_awk='
    function median(list, n,    sorted, i, j, t) {
        for (i = 1; i <= n; ++i) sorted[i] = list[i]
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
                t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
            }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }'
