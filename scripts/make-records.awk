# awk -v tests=N -f make-records.awk: a records file of N blocks as the
# drill writes them, 60 students, one block in ten with CR LF line ends and a
# stray line every 50,000 blocks, for the benchmark. With -v answers=1, the
# answers file of N tests of 20 problems instead: 30 students, factors up to
# 12, one answer in ten wrong and one in forty a sign slip. With -v
# students=N, that many students instead; with -v bound=N (answers only),
# positive factors up to N drawn at random, so that few answers share a fact;
# with -v per_day=N, N tests a day in place of 2,000.
BEGIN {
    if (!students) students = answers ? 30 : 60
    if (!per_day) per_day = 2000
    split("Sun Mon Tue Wed Thu Fri Sat", weekday, " ")
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", month, " ")
    split("31 28 31 30 31 30 31 31 30 31 30 31", days_in, " ")
    split("98 A+ 90 A 88 B+ 80 B 78 C+ 70 C 68 D+ 60 D", scale, " ")
    day = 1; mon = 1; year = 2024; wday = 2; r = 1
    for (t = 0; t < tests; t++) {
        if (t % per_day == per_day - 1) {
            wday = wday % 7 + 1; day++
            if (day > days_in[mon] + (mon == 2 && year % 4 == 0)) { day = 1; mon++ }
            if (mon > 12) { mon = 1; year++ }
        }
        s = ((t + 1) % per_day) * 43; hh = int(s / 3600); mm = int(s / 60) % 60; ss = s % 60
        if (answers) {
            head = sprintf("Student %02d\t%s %s %02d %02d:%02d:%02d %4d", t % students, weekday[wday], month[mon], day, hh, mm, ss, year)
            for (n = 1; n <= 20; n++) {
                r = (r * 69069 + 1) % 4294967296; k = int(r / 65536)
                a = k % 12 + 1; b = int(k / 12) % 12 + 1
                if (int(k / 144) % 2) a = -a
                if (int(k / 288) % 2) b = -b
                if (int(k / 576) % 2) { question = a " * " b; answer = a * b }
                else { question = a * b " / " b; answer = a }
                if (bound) {
                    r = (r * 69069 + 1) % 4294967296; a = int(r / 1024) % bound + 1
                    r = (r * 69069 + 1) % 4294967296; b = int(r / 1024) % bound + 1
                    question = a " * " b; answer = a * b
                }
                given = answer; verdict = "right"
                w = int(k / 1152) % 40
                if (w < 3) { given = answer + 1; verdict = "wrong" }
                if (w == 3) { given = -answer; verdict = "wrong" }
                tenths = 5 + int(k / 7) % 75
                printf "%s\t%d\t%s\t%d\t%d\t%s\t%d.%d\n", head, n, question, answer, given, verdict, int(tenths / 10), tenths % 10
            }
            continue
        }
        right = (t * 13) % 21; percent = right * 5; elapsed = 60 + (t * 17) % 300
        grade = "F"
        for (g = 1; g < 17; g += 2) if (percent >= scale[g]) { grade = scale[g + 1]; break }
        eol = (t % 10 == 0) ? "\r\n" : "\n"
        stamp = sprintf("%s %s %02d %02d:%02d:%02d %4d", weekday[wday], month[mon], day, hh, mm, ss, year)
        printf "-------- quorvil.exe freeware from www.corvalle.example---------%s", eol
        printf "Test results for Student %02d:%s", t % students, eol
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
