# awk -v tests=N -f make-records.awk: a records file of N blocks as the
# drill writes them, 60 students, one block in ten with CR LF line ends and a
# stray line every 50,000 blocks, for the benchmark.
BEGIN {
    split("Sun Mon Tue Wed Thu Fri Sat", weekday, " ")
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", month, " ")
    split("31 28 31 30 31 30 31 31 30 31 30 31", days_in, " ")
    split("98 A+ 90 A 88 B+ 80 B 78 C+ 70 C 68 D+ 60 D", scale, " ")
    day = 1; mon = 1; year = 2024; wday = 2
    for (t = 0; t < tests; t++) {
        if (t % 2000 == 1999) {
            wday = wday % 7 + 1; day++
            if (day > days_in[mon] + (mon == 2 && year % 4 == 0)) { day = 1; mon++ }
            if (mon > 12) { mon = 1; year++ }
        }
        s = (t * 7) % 86400; hh = int(s / 3600); mm = int(s / 60) % 60; ss = s % 60
        right = (t * 13) % 21; percent = right * 5; elapsed = 60 + (t * 17) % 300
        grade = "F"
        for (g = 1; g < 17; g += 2) if (percent >= scale[g]) { grade = scale[g + 1]; break }
        eol = (t % 10 == 0) ? "\r\n" : "\n"
        stamp = sprintf("%s %s %02d %02d:%02d:%02d %4d", weekday[wday], month[mon], day, hh, mm, ss, year)
        printf "-------- quorvil.exe freeware from www.corvalle.example---------%s", eol
        printf "Test results for Student %02d:%s", t % 60, eol
        printf "Ending time:    %s%s", stamp, eol
        printf "Starting time:  %s%s", stamp, eol
        printf "Elapsed time:   %d seconds.%s", elapsed, eol
        printf "20 problems, multiply integers%s", eol
        printf "Factor range [-%d,%d]%s", 2 + t % 11, 2 + t % 11, eol
        printf "Results: %d right out of 20, grade %d%% / %s%s", right, percent, grade, eol
        printf "Time/performance rating: %d%s", int(right * percent / elapsed), eol
        if (t % 50000 == 49999) print "a stray line"
    }
}
