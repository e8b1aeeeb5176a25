/* Start-up probe: how long a Tk program takes from process start until its main
 * window is mapped and idle, and its resident memory then; two programs measured
 * alternately in one run.
 *
 *   startup_probe [--runs N] [--json] -- PROGRAM [ARGS...] -- PROGRAM [ARGS...] [-- ...]
 *
 * Up to four programs; each run starts every one of them once, in an order that
 * rotates from run to run.
 *
 * Per run: the clock starts just before fork(); the probe watches the root window
 * for the MapNotify of the program's top-level window, then sends it two
 * _NET_WM_PING client messages one after the other (Tk answers them from its event
 * loop). The answer to the second ping can only come once the program has handled
 * every event queued before it and, between the two, found its queue empty and run
 * its idle handlers (the first drawing of the window): that moment is "mapped and
 * idle". VmRSS is then read from /proc/PID/status and the program is ended with
 * SIGTERM. Needs an X display without a window manager (Xvfb), so that top-level
 * windows are children of the root window.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_RUNS 1000
#define MAX_PROGRAMS 4

typedef struct {
  char** argv;
  char label[256]; /* base names of the program and its arguments */
  double ms[MAX_RUNS];
  double map_ms[MAX_RUNS];
  long rss_kb[MAX_RUNS];
  int n;
} Program;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long vm_rss_kb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  fclose(f);
  return kb;
}

/* Waits for the next X event until `deadline` (ms); 0 on time-out. */
static int next_event(Display* dpy, XEvent* ev, double deadline) {
  while (!XPending(dpy)) {
    double left = deadline - now_ms();
    if (left <= 0) return 0;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(dpy), &fds);
    struct timeval tv = {(long)(left / 1000), (long)((long)left % 1000) * 1000};
    if (select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv) < 0 && errno != EINTR) return 0;
  }
  XNextEvent(dpy, ev);
  return 1;
}

static void send_ping(Display* dpy, Window win, Atom protocols, Atom ping, long serial) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)ping;
  ev.xclient.data.l[1] = serial; /* stands in for the timestamp; echoed back */
  ev.xclient.data.l[2] = (long)win;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XFlush(dpy);
}

static int measure(Display* dpy, Program* p) {
  Window root = DefaultRootWindow(dpy);
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
  XSync(dpy, True); /* drop events left from an earlier run */

  double t0 = now_ms();
  pid_t pid = fork();
  if (pid < 0) return perror("fork"), -1;
  if (pid == 0) {
    execvp(p->argv[0], p->argv);
    perror(p->argv[0]);
    _exit(127);
  }
  double deadline = t0 + 30000;
  Window top = None;
  double t_map = 0, t_idle = 0;
  long pings_answered = 0;
  XEvent ev;
  while (t_idle == 0 && next_event(dpy, &ev, deadline)) {
    if (ev.type == MapNotify && top == None && ev.xmap.event == root &&
        !ev.xmap.override_redirect) {
      top = ev.xmap.window;
      t_map = now_ms();
      send_ping(dpy, top, protocols, ping, 1);
    } else if (ev.type == ClientMessage && top != None && ev.xclient.message_type == protocols &&
               (Atom)ev.xclient.data.l[0] == ping && (Window)ev.xclient.data.l[2] == top) {
      if (++pings_answered == 1) {
        send_ping(dpy, top, protocols, ping, 2);
      } else {
        t_idle = now_ms();
      }
    }
  }
  long rss = vm_rss_kb(pid);
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
  if (t_idle == 0) {
    fprintf(stderr, "startup_probe: %s: no %s within 30 s\n", p->argv[0],
            top == None ? "window" : "answer to a ping");
    return -1;
  }
  p->ms[p->n] = t_idle - t0;
  p->map_ms[p->n] = t_map - t0;
  p->rss_kb[p->n] = rss;
  p->n++;
  return 0;
}

static int cmp_double(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(const double* v, int n) {
  double tmp[MAX_RUNS];
  memcpy(tmp, v, n * sizeof *v);
  qsort(tmp, n, sizeof *tmp, cmp_double);
  return n % 2 ? tmp[n / 2] : (tmp[n / 2 - 1] + tmp[n / 2]) / 2;
}

static double median_rss(const long* v, int n) {
  double tmp[MAX_RUNS];
  for (int i = 0; i < n; ++i) tmp[i] = (double)v[i];
  return median(tmp, n);
}

static const char* base_name(const char* path) {
  const char* s = strrchr(path, '/');
  return s ? s + 1 : path;
}

int main(int argc, char** argv) {
  int runs = 15, json = 0, i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--json") == 0) {
      json = 1;
    } else {
      fprintf(stderr,
              "usage: %s [--runs N] [--json] -- PROGRAM [ARGS...] -- PROGRAM [ARGS...] [-- ...]\n",
              argv[0]);
      return 2;
    }
  }
  if (runs < 1 || runs > MAX_RUNS)
    return fprintf(stderr, "startup_probe: --runs from 1 to %d\n", MAX_RUNS), 2;
  static Program progs[MAX_PROGRAMS];
  memset(progs, 0, sizeof progs);
  int count = 0;
  while (i < argc && count < MAX_PROGRAMS) {
    ++i; /* past "--" */
    int start = i;
    while (i < argc && strcmp(argv[i], "--") != 0) ++i;
    if (i == start) break;
    progs[count].argv = calloc(i - start + 1, sizeof(char*));
    memcpy(progs[count].argv, argv + start, (i - start) * sizeof(char*));
    for (int a = start; a < i; ++a) {
      size_t used = strlen(progs[count].label);
      snprintf(progs[count].label + used, sizeof progs[count].label - used, "%s%s",
               a > start ? " " : "", base_name(argv[a]));
    }
    ++count;
  }
  if (count < 2)
    return fprintf(stderr, "startup_probe: give two to %d programs, each after \"--\"\n",
                   MAX_PROGRAMS),
           2;

  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) return fprintf(stderr, "startup_probe: cannot open the display\n"), 1;
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

  for (int r = 0; r < runs; ++r) {
    /* Rotate which program goes first, so none always follows the same one. */
    for (int k = 0; k < count; ++k) {
      Program* p = &progs[(r + k) % count];
      if (measure(dpy, p) != 0) return 1;
    }
  }
  for (int k = 0; k < count; ++k) {
    Program* p = &progs[k];
    double t = median(p->ms, p->n), m = median(p->map_ms, p->n), rss = median_rss(p->rss_kb, p->n);
    if (json) {
      printf(
          "%s{\"program\": \"%s\", \"runs\": %d, \"idle_ms\": %.2f, \"map_ms\": %.2f, \"rss_kb\": "
          "%.0f}%s",
          k == 0 ? "[" : "", p->label, p->n, t, m, rss, k + 1 < count ? ", " : "]\n");
    } else {
      printf("%s\n  %d runs: mapped and idle %.1f ms (mapped %.1f ms), VmRSS %.0f kB (medians)\n",
             p->label, p->n, t, m, rss);
    }
  }
  XCloseDisplay(dpy);
  return 0;
}
