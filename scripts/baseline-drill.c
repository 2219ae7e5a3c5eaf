/* The floor the benchmark measures the drill against: the same dialogue,
   the same texts, the same records block and the same answers lines in plain
   C stdio, with stdio's own buffering and fopen's append, and nothing of the
   drill's care for input, locking or syncing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static unsigned state;
/* Unsigned arithmetic wraps modulo 2^32, and the result is bits 16 to 30 of the state, 0 to 32767. */
static int draw(void) { state = state * 1103515245u + 12345u; return (state >> 16) & 0x7fff; }

static void stamp(char *out, time_t t) {
    struct tm tm; localtime_r(&t, &tm);
    /* The 26 bytes hold 25 characters and the terminator. The text brings its own line feed, so
       the formats that print a stamp add none after it. */
    strftime(out, 26, "%a %b %d %H:%M:%S %Y\n", &tm);
}

int main(void) {
    char line[256], name[256], prompt[32], answer[16], start[26], end[26], answers[20 * 640];
    printf("Corvalle -- multiply/divide integers\n\nquorvil.exe -- freeware from www.corvalle.example\n"
           "Dedicated to Torvessa\n\nWhat is your name? ");
    if (!fgets(name, sizeof name, stdin)) return 0;
    name[strcspn(name, "\r\n")] = 0;
    printf("How big do you want the factors to be? ");
    if (!fgets(line, sizeof line, stdin)) return 0;
    /* The sign is dropped and the size is at least 2: -7 gives 7, and text without a number gives
       2. */
    int n = abs(atoi(line)); if (n < 2) n = 2;
    state = (unsigned)time(NULL); state = draw();
    do {
        /* Resetting kept makes each test overwrite the answers of the one before, so the file gets
           no line twice. */
        time_t t0 = time(NULL); int right = 0, kept = 0;
        stamp(start, t0);
        printf("Starting time:  %s\n\nOk, GO!!!   Good luck!!!\n\nMULTIPLY OR DIVIDE AS INDICATED.\n\n", start);
        for (int k = 1; k <= 20; k++) {
            int a, b;
            /* Each factor falls in -n to n; the pair is drawn again until neither is zero, which
               also keeps the division below possible. */
            do { a = -n + draw() % (2 * n + 1); b = -n + draw() % (2 * n + 1); } while (!a || !b);
            if (draw() & 1) { int c = a; a = b; b = c; }
            int mul = draw() & 1;
            /* A division shows the product over a, so its answer is exactly b: 3 and 4 give 12 /
               3, answer 4. */
            snprintf(prompt, sizeof prompt, mul ? "%2d * %2d = " : "%2d / %2d = ", mul ? a : a * b, mul ? b : a);
            snprintf(answer, sizeof answer, "%d", mul ? a * b : b);
            printf("%2i.   %s", k, prompt);
            struct timespec shown, read;
            clock_gettime(CLOCK_MONOTONIC, &shown);
            /* Empty lines are skipped while the time keeps running. End of input here leaves the
               program before anything of this test is written to the files. */
            do { if (!fgets(line, sizeof line, stdin)) return 0; } while (line[0] == '\n');
            clock_gettime(CLOCK_MONOTONIC, &read);
            /* Adding 50 milliseconds before dividing rounds to the nearest tenth: 1260 ms becomes
               13, written as 1.3. */
            long tenths = ((read.tv_sec - shown.tv_sec) * 1000 + (read.tv_nsec - shown.tv_nsec) / 1000000 + 50) / 100;
            /* Each line is appended at offset kept; %.24s leaves out the stamp's line feed, which
               would split the line. */
            kept += snprintf(answers + kept, sizeof answers - kept, "%s\t%.24s\t%d\t%d %c %d\t%s\t%d\t%s\t%ld.%ld\n", name,
                             start, k, mul ? a : a * b, mul ? '*' : '/', mul ? b : a, answer, atoi(line),
                             atoi(line) == atoi(answer) ? "right" : "wrong", tenths / 10, tenths % 10);
            if (atoi(line) == atoi(answer)) printf("That is right, %s!  Now you have %d out of %d\n\n", name, ++right, k);
            else printf("******************* Sorry ... the correct answer is   %s\n\n", answer);
        }
        time_t t1 = time(NULL); double secs = (double)(t1 - t0);
        /* Each of the 20 problems is worth 5 percent. Times under a second count as one, which
           avoids dividing by zero; 18 right in 60 seconds score 18 * 90 / 60 = 27. */
        int percent = right * 5, score = (int)(right * percent / (secs < 1 ? 1 : secs));
        const char *grade = percent >= 90 ? "A" : percent >= 80 ? "B" : percent >= 70 ? "C" : percent >= 60 ? "D" : "F";
        stamp(end, t1);
        printf("-------- quorvil.exe freeware from www.corvalle.example---------\nTest results for %s:\n"
               "Ending time:    %sStarting time:  %sElapsed time:   %lg seconds.\n\n"
               "Test description: 20 problems, multiply integers\nFactor range [%d,%d]\n"
               "You got %d right out of 20.  Grade is %d%% -- %s\nTimed performance score is %d\n",
               name, end, start, secs, -n, n, right, percent, grade, score);
        FILE *records = fopen("records.txt", "a");
        /* A file that cannot be opened is passed over, and the dialogue goes on. */
        if (records) {
            fprintf(records, "-------- quorvil.exe freeware from www.corvalle.example---------\nTest results for %s:\n"
                    "Ending time:    %sStarting time:  %sElapsed time:   %g seconds.\n20 problems, multiply integers\n"
                    "Factor range [%d,%d]\nResults: %d right out of 20, grade %d%% / %s\nTime/performance rating: %d\n",
                    name, end, start, secs, -n, n, right, percent, grade, score);
            fclose(records);
        }
        FILE *answers_file = fopen("answers.txt", "a");
        if (answers_file) {
            fputs(answers, answers_file);
            fclose(answers_file);
        }
        printf("\nDo you want to go again? (y or n) ");
    } while (fgets(line, sizeof line, stdin) && (line[0] == 'y' || line[0] == 'Y'));
    return 0;
}
