/* The floor under the desktop's processor figures: a program that does
 * nothing but sleep and wake RATE times a second for SECONDS, on absolute
 * deadlines of the monotonic clock and with the timer slack the game uses, so
 * that whatever the game spends beyond this is its own work.
 * With WRITES, it also sends that many small messages a second (the size of
 * a redraw's requests) to a second process that sleeps reading them, as a
 * window shown through a display server must: the floor of waking plus
 * telling the server, each message waking the reader as a redraw wakes it.
 *   sleep_floor RATE SECONDS [WRITES]
 * bench/desktop_bench.sh builds and runs it. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 4) || atof(argv[1]) <= 0 || atof(argv[2]) <= 0 || (argc == 4 && atof(argv[3]) < 0)) {
        fprintf(stderr, "usage: sleep_floor RATE SECONDS [WRITES]\n");
        return 2;
    }
    const double rate = atof(argv[1]);
    const double writes = argc == 4 ? atof(argv[3]) : 0;
    const long long period = (long long)(1e9 / rate);
    const long long seconds = (long long)(atof(argv[2]) * 1e9);
    int peer[2] = {-1, -1};
    pid_t reader = -1;
    if (writes > 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, peer) != 0) {
            perror("socketpair");
            return 1;
        }
        reader = fork();
        if (reader < 0) {
            perror("fork");
            return 1;
        }
        if (reader == 0) {
            char buffer[4096];
            close(peer[0]);
            while (read(peer[1], buffer, sizeof buffer) > 0) {
            }
            _exit(0);
        }
        close(peer[1]);
    }
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long next = t.tv_sec * 1000000000LL + t.tv_nsec;
    const long long end = next + seconds;
    double owed = 0; /* messages due, spread evenly over the wake-ups */
    char message[120] = {0};
    while (next < end) {
        next += period;
        t.tv_sec = next / 1000000000LL;
        t.tv_nsec = next % 1000000000LL;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
        }
        owed += writes / rate;
        if (owed >= 1) {
            owed -= 1;
            if (write(peer[0], message, sizeof message) != (ssize_t)sizeof message) {
                perror("write");
                return 1;
            }
        }
    }
    if (reader > 0) {
        close(peer[0]);
        waitpid(reader, NULL, 0);
    }
    return 0;
}
