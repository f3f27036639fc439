/* The floor under the desktop's processor figures: a program that does
 * nothing but sleep and wake RATE times a second for SECONDS, on absolute
 * deadlines of the monotonic clock and with the timer slack the game uses, so
 * that whatever the game spends beyond this is its own work.
 *   sleep_floor RATE SECONDS
 * bench/desktop_bench.sh builds and runs it. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 3 || atof(argv[1]) <= 0 || atof(argv[2]) <= 0) {
        fprintf(stderr, "usage: sleep_floor RATE SECONDS\n");
        return 2;
    }
    const long long period = (long long)(1e9 / atof(argv[1]));
    const long long seconds = (long long)(atof(argv[2]) * 1e9);
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long next = t.tv_sec * 1000000000LL + t.tv_nsec;
    const long long end = next + seconds;
    while (next < end) {
        next += period;
        t.tv_sec = next / 1000000000LL;
        t.tv_nsec = next % 1000000000LL;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
        }
    }
    return 0;
}
